/*
 * Edits the receipt printer settings held in a TBelegeinstellungen. Showing the window labels it
 * in the current language and fills the fields from the stored settings; closing it gathers the
 * fields again, has the printer name checked and writes them back. A refused printer keeps the
 * window open, which is why Escape and the close button both go through closeEvent. While the
 * lists are being filled, m_fuellt holds off the reaction to a changed printer, which would
 * otherwise throw away the stored paper and bin.
 */
#include "sales/frm_bondruck.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QDoubleValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/berichtdruck.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "sales/druckziel.h"

namespace {
// Hands back the same pointer, so a widget can be made, named and assigned in one expression. The
// name is read as Latin-1, so keep it to plain ASCII.
template <typename T> T* benannt(T* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Selects a stored text by exact match. If the list lacks it, an editable box keeps it as typed
// text, so a device path or a printer not installed at the moment is not lost; a fixed list falls
// back to its first entry, and an empty fixed list stays as it is.
void auswaehlen(QComboBox* cb, const QString& text)
{
    const int i = cb->findText(text);
    if (i >= 0)
        cb->setCurrentIndex(i);
    else if (cb->isEditable())
        cb->setEditText(text);
    else if (cb->count() > 0)
        cb->setCurrentIndex(0);
}

// Writes with the default locale, and lies_zahl reads with the same one, so the two must stay a
// pair: under a German locale 2.5 becomes "2,5" and is read back as 2.5. The 'g' format drops
// trailing zeros, so 5.0 shows as "5".
QString zahl(double d)
{
    return QLocale().toString(d, 'g', 10);
}
// An empty or unreadable field gives the fallback instead of an error; the margins pass 0.
double lies_zahl(const QLineEdit* ed, double vorgabe)
{
    bool ok = false;
    const double d = QLocale().toDouble(ed->text(), &ok);
    return ok ? d : vorgabe;
}
} // namespace

Tfrm_bondruck::Tfrm_bondruck(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_bondruck"));
    auto* haupt = new QHBoxLayout(this);

    // Left: the lines of the receipt, each with its print box.
    auto* kopf = new QGridLayout;
    int zeile = 0;
    // Adds one grid row: label, field and print box. Label, field and box come in by reference or
    // pointer because the lambda makes the widgets and stores them in the members; a null cb
    // leaves the third column empty.
    auto feld = [&](QLabel*& lbl, const char* lname, QLineEdit*& ed, const char* ename, QCheckBox** cb, const char* cname) {
        lbl = benannt(new QLabel(this), lname);
        ed = benannt(new QLineEdit(this), ename);
        lbl->setBuddy(ed);
        kopf->addWidget(lbl, zeile, 0);
        kopf->addWidget(ed, zeile, 1);
        if (cb) {
            *cb = benannt(new QCheckBox(this), cname);
            kopf->addWidget(*cb, zeile, 2);
        }
        // Counted up only after the row is complete, as all its cells use the same number. The
        // rows placed by hand further down continue this count with zeile++.
        ++zeile;
    };
    feld(lbl_firma, "lbl_firma", ed_firma, "ed_firma", &cb_firma, "cb_firma");
    feld(lbl_street, "lbl_street", ed_strasse, "ed_strasse", &cb_strasse, "cb_strasse");
    feld(lbl_zip, "lbl_zip", ed_ort, "ed_ort", &cb_ort, "cb_ort");
    // The one label of these rows without a member, so beschriften cannot reach it; its text is
    // fixed here and is the same in both languages.
    QLabel* lbl_telefon = nullptr;
    feld(lbl_telefon, "lbl_telefon", ed_telefon, "ed_telefon", &cb_telefon, "cb_telefon");
    lbl_telefon->setText(QStringLiteral("Tel."));
    feld(lbl_company, "lbl_company", ed_firmennummer, "ed_firmennummer", &cb_firmennummer, "cb_firmennummer");
    feld(lbl_employe, "lbl_employe", ed_angestellter, "ed_angestellter", &cb_angestellter, "cb_angestellter");
    feld(lbl_words, "lbl_words", ed_floskel1, "ed_floskel1", &cb_floskel, "cb_floskel");
    // The second line of nice words has no label or box of its own. The accessible name stands in
    // for the missing label.
    ed_floskel2 = benannt(new QLineEdit(this), "ed_floskel2");
    ed_floskel2->setAccessibleName(QStringLiteral("ed_floskel2"));
    kopf->addWidget(ed_floskel2, zeile++, 1);
    feld(lbl_id, "lbl_id", ed_rechnung, "ed_rechnung", &cb_renummer, "cb_renummer");
    ed_renummer = benannt(new QLineEdit(this), "ed_renummer");
    // The validator only restrains typing. An empty field can still be left behind, so
    // einstellungen clamps the number to the same range again.
    ed_renummer->setValidator(new QIntValidator(1, static_cast<int>(renummer_hoechste), ed_renummer));
    ed_renummer->setAccessibleName(QStringLiteral("ed_renummer"));
    kopf->addWidget(ed_renummer, zeile++, 1);
    feld(lbl_taxword, "lbl_taxword", ed_taxname, "ed_taxname", &cb_mwst, "cb_mwst");
    lbl_taxhint = benannt(new QLabel(this), "lbl_taxhint");
    kopf->addWidget(lbl_taxhint, zeile++, 1, 1, 2);
    cb_datum = benannt(new QCheckBox(this), "cb_datum");
    kopf->addWidget(cb_datum, zeile++, 1, 1, 2);
    kopf->setColumnStretch(1, 1);
    kopf->setRowStretch(zeile, 1);
    // room for a whole line of the receipt (its 40 characters), so every text shows in full
    const int textbreite = fontMetrics().horizontalAdvance(QString(32, QLatin1Char('M')));
    for (QLineEdit* ed : {ed_firma, ed_strasse, ed_ort, ed_telefon, ed_firmennummer, ed_angestellter, ed_floskel1,
                          ed_floskel2, ed_rechnung, ed_taxname})
        ed->setMinimumWidth(textbreite);
    haupt->addLayout(kopf, 3);

    // Right: printer and Epson settings.
    auto* rechts = new QVBoxLayout;
    gb_printer = benannt(new QGroupBox(this), "gb_printer");
    auto* pf = new QFormLayout(gb_printer);
    lbl_printer = benannt(new QLabel(gb_printer), "lbl_printer");
    cb_drucker = benannt(new QComboBox(gb_printer), "cb_drucker");
    // Editable: a network receipt printer (socket://host:9100) or a device (/dev/usb/lp0) can be typed in.
    cb_drucker->setEditable(true);
    // A typed printer stays in the edit line and is not added to the list, which is rebuilt at
    // every showing anyway.
    cb_drucker->setInsertPolicy(QComboBox::NoInsert);
    lbl_paper = benannt(new QLabel(gb_printer), "lbl_paper");
    cb_papier = benannt(new QComboBox(gb_printer), "cb_papier");
    lbl_papierzufuhr = benannt(new QLabel(gb_printer), "lbl_papierzufuhr");
    cb_zufuhr = benannt(new QComboBox(gb_printer), "cb_zufuhr");
    lbl_top = benannt(new QLabel(gb_printer), "lbl_top");
    ed_kopf = benannt(new QLineEdit(gb_printer), "ed_kopf");
    lbl_fuss = benannt(new QLabel(gb_printer), "lbl_fuss");
    ed_fuss = benannt(new QLineEdit(gb_printer), "ed_fuss");
    lbl_left = benannt(new QLabel(gb_printer), "lbl_left");
    ed_links = benannt(new QLineEdit(gb_printer), "ed_links");
    lbl_copies = benannt(new QLabel(gb_printer), "lbl_copies");
    lbl_copies->setText(QStringLiteral("Copies"));
    ed_copies = benannt(new QLineEdit(gb_printer), "ed_copies");
    // The same bounds as the qBound in einstellungen; change both together.
    ed_copies->setValidator(new QIntValidator(1, 99, ed_copies));
    // Margins run from 0 to 500 with one decimal place: 2.5 can be typed, 2.55 cannot.
    for (QLineEdit* ed : {ed_kopf, ed_fuss, ed_links})
        ed->setValidator(new QDoubleValidator(0, 500, 1, ed));
    pf->addRow(lbl_printer, cb_drucker);
    pf->addRow(lbl_paper, cb_papier);
    pf->addRow(lbl_papierzufuhr, cb_zufuhr);
    pf->addRow(lbl_top, ed_kopf);
    pf->addRow(lbl_fuss, ed_fuss);
    pf->addRow(lbl_left, ed_links);
    pf->addRow(lbl_copies, ed_copies);
    rechts->addWidget(gb_printer);

    gb_epson = benannt(new QGroupBox(this), "gb_epson");
    auto* ef = new QGridLayout(gb_epson);
    cb_epsondrucker = benannt(new QCheckBox(gb_epson), "cb_epsondrucker");
    cb_abschneiden = benannt(new QCheckBox(gb_epson), "cb_abschneiden");
    cb_registrierkassa = benannt(new QCheckBox(gb_epson), "cb_registrierkassa");
    ed_cutter = benannt(new QLineEdit(gb_epson), "ed_cutter");
    ed_kassa = benannt(new QLineEdit(gb_epson), "ed_kassa");
    ed_cutter->setAccessibleName(QStringLiteral("ed_cutter"));
    ed_kassa->setAccessibleName(QStringLiteral("ed_kassa"));
    // Cutter and drawer characters are locked against accidental typing until zeichen_freigeben
    // opens them. Choosing an impulse still changes the drawer character, since read-only does not
    // stop setText.
    ed_cutter->setReadOnly(true);
    ed_kassa->setReadOnly(true);
    ed_cutter->setMaxLength(1);
    ed_kassa->setMaxLength(1);
    ef->addWidget(cb_epsondrucker, 0, 0, 1, 2);
    ef->addWidget(cb_abschneiden, 1, 0);
    ef->addWidget(ed_cutter, 1, 1);
    ef->addWidget(cb_registrierkassa, 2, 0);
    ef->addWidget(ed_kassa, 2, 1);
    rg_impuls = benannt(new QGroupBox(gb_epson), "rg_impuls");
    auto* il = new QGridLayout(rg_impuls);
    // The id of each button is its position in impuls_texte, and that id is what rg_impuls stores.
    // Reordering the texts would therefore give stored settings another impulse.
    m_impulse = new QButtonGroup(this);
    const QStringList texte = impuls_texte();
    for (int i = 0; i < texte.size(); ++i) {
        auto* rb = new QRadioButton(texte.at(i), rg_impuls);
        rb->setObjectName(QStringLiteral("rg_impuls_%1").arg(i));
        m_impulse->addButton(rb, i);
        // Fills downwards in columns of five: button 7 lands in row 2, column 1, counted from 0.
        il->addWidget(rb, i % 5, i / 5);
    }
    ef->addWidget(rg_impuls, 3, 0, 1, 2);
    rechts->addWidget(gb_epson);
    btn_close = benannt(new QPushButton(this), "btn_close");
    rechts->addStretch(1);
    rechts->addWidget(btn_close);
    cb_drucker->setMinimumWidth(fontMetrics().horizontalAdvance(QString(24, QLatin1Char('M'))));
    haupt->addLayout(rechts, 2);

    // idClicked comes from the user's click, not from setChecked. That lets einstellungen_zeigen
    // tick the stored impulse without overwriting a drawer character that was edited by hand.
    connect(m_impulse, &QButtonGroup::idClicked, this, [this](int id) { ed_kassa->setText(QString(kassazeichen(id))); });
    // On an editable box this fires at every typed character as well as on a choice from the list,
    // so paper and bin are refilled while a name is being typed.
    connect(cb_drucker, &QComboBox::currentTextChanged, this, &Tfrm_bondruck::drucker_gewaehlt);
    // Connected to close, not accept: accept would hide the dialog without calling closeEvent, and
    // nothing would be saved.
    connect(btn_close, &QPushButton::clicked, this, &QDialog::close);
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_F2), QKeySequence(Qt::SHIFT | Qt::Key_F4)}) {
        auto* s = new QShortcut(k, this);
        connect(s, &QShortcut::activated, this, &Tfrm_bondruck::zeichen_freigeben);
    }
}

// Runs at each showing and reads the language afresh, so a window kept between showings follows a
// change of language. Texts set in the constructor, such as "Copies", are replaced here.
void Tfrm_bondruck::beschriften()
{
    const int s = sprache_lesen();
    auto t = [s](const char* de, const char* en) { return dt_en(s, QString::fromUtf8(de), QString::fromUtf8(en)); };
    setWindowTitle(t("Bondrucker", "Receipt printer"));
    lbl_firma->setText(t("Firma", "Company"));
    lbl_street->setText(t("Strasse", "Street"));
    lbl_zip->setText(t("PLZ/Ort", "ZIP/City"));
    lbl_company->setText(t("Firmennummer", "Company ID"));
    lbl_words->setText(t("nette Worte", "nice words"));
    lbl_id->setText(t("Rechnungnr.", "Bill ID"));
    lbl_employe->setText(t("Angestellter", "Employe"));
    lbl_taxword->setText(t("Kurzbez. für Mwst", "Short for tax"));
    lbl_taxhint->setText(QStringLiteral("\u2192 ") + t("Werte definiert in KENNGROESSEN", "taxvalues  defined on PARAMETERS"));
    gb_printer->setTitle(t("Druckereinstellungen", "Printer Specifications"));
    lbl_printer->setText(t("Drucker", "Printer"));
    lbl_paper->setText(t("Papier", "Paper"));
    lbl_papierzufuhr->setText(t("Papierzufuhr", "Bin Name"));
    lbl_top->setText(t("Rand von Oben", "Margin top"));
    lbl_fuss->setText(t("Rand von Unten", "Margin bottom"));
    lbl_left->setText(t("Rand von Links", "Margin left"));
    lbl_copies->setText(t("Kopien", "Copies"));
    gb_epson->setTitle(t("Einstellungen für Epson Bondrucker", "Specifications for epson POS printers"));
    cb_epsondrucker->setText(t("Epson Bonformular verwenden", "use Epson POS-Printer"));
    cb_abschneiden->setText(t("Papier abschneiden nach Druck", "cut paper after print"));
    cb_registrierkassa->setText(t("bei Ausdruck Kassa öffnen", "open casdrawer"));
    rg_impuls->setTitle(t("Kassaimpulse", "impulses for the cashdrawer"));
    for (QCheckBox* cb : {cb_firma, cb_strasse, cb_ort, cb_telefon, cb_firmennummer, cb_angestellter, cb_floskel})
        cb->setText(t("andrucken", "print"));
    cb_renummer->setText(t("Rechnungsnummer andrucken", "print Bill-ID"));
    cb_mwst->setText(t("Mwst andrucken", "print tax"));
    cb_datum->setText(t("Rechnungsdatum andrucken", "print Bill-timestamp"));
    btn_close->setText(t("Schliessen", "Close"));
    ed_cutter->setToolTip(t("Schneidezeichen (Strg+F2 zum Ändern)", "cut character (Ctrl+F2 to change)"));
    ed_kassa->setToolTip(t("Kassazeichen (Strg+F2 zum Ändern)", "drawer character (Ctrl+F2 to change)"));
}

void Tfrm_bondruck::einstellungen_zeigen(const TBelegeinstellungen& e)
{
    // Clearing and filling the printer box emits currentTextChanged several times. Without the
    // flag drucker_gewaehlt would refill paper and bin on each of them.
    m_fuellt = true;
    cb_drucker->clear();
    cb_drucker->addItem(drucker_standard);
    cb_drucker->addItems(QPrinterInfo::availablePrinterNames());
    auswaehlen(cb_drucker, e.cb_drucker);
    cb_papier->clear();
    // The paper list depends on the printer, so it must be filled for the stored printer before
    // the stored paper can be looked up in it.
    cb_papier->addItems(papier_namen(e.cb_drucker));
    auswaehlen(cb_papier, e.cb_papier);
    cb_zufuhr->clear();
    cb_zufuhr->addItems(schacht_namen());
    auswaehlen(cb_zufuhr, e.cb_zufuhr);
    m_fuellt = false;
    ed_kopf->setText(zahl(e.ed_kopf));
    ed_fuss->setText(zahl(e.ed_fuss));
    ed_links->setText(zahl(e.ed_links));
    ed_copies->setText(QString::number(e.ed_copies));
    ed_firma->setText(e.ed_firma);
    cb_firma->setChecked(e.cb_firma);
    ed_strasse->setText(e.ed_strasse);
    cb_strasse->setChecked(e.cb_strasse);
    ed_ort->setText(e.ed_ort);
    cb_ort->setChecked(e.cb_ort);
    ed_telefon->setText(e.ed_telefon);
    cb_telefon->setChecked(e.cb_telefon);
    ed_firmennummer->setText(e.ed_firmennummer);
    cb_firmennummer->setChecked(e.cb_firmennummer);
    ed_angestellter->setText(e.ed_angestellter);
    cb_angestellter->setChecked(e.cb_angestellter);
    ed_floskel1->setText(e.ed_floskel1);
    ed_floskel2->setText(e.ed_floskel2);
    cb_floskel->setChecked(e.cb_floskel);
    cb_datum->setChecked(e.cb_datum);
    cb_renummer->setChecked(e.cb_renummer);
    ed_renummer->setText(QString::number(e.ed_renummer));
    ed_rechnung->setText(e.ed_rechnung);
    cb_mwst->setChecked(e.cb_mwst);
    ed_taxname->setText(e.ed_taxname);
    cb_epsondrucker->setChecked(e.cb_epsondrucker);
    cb_abschneiden->setChecked(e.cb_abschneiden);
    cb_registrierkassa->setChecked(e.cb_registrierkassa);
    // An id outside the present list finds no button; the selection then stays as it was.
    if (QAbstractButton* b = m_impulse->button(e.rg_impuls))
        b->setChecked(true);
    ed_cutter->setText(e.ed_cutter);
    ed_kassa->setText(e.ed_kassa);
}

// The reverse of einstellungen_zeigen: a new setting needs a line in both, or it is shown but not
// kept. It starts from a fresh TBelegeinstellungen, so a field left out here would fall back to
// that type's default when saved.
TBelegeinstellungen Tfrm_bondruck::einstellungen() const
{
    TBelegeinstellungen e;
    // Only the printer is trimmed, since it can be typed; a stray blank would make it another
    // name.
    e.cb_drucker = cb_drucker->currentText().trimmed();
    e.cb_papier = cb_papier->currentText();
    e.cb_zufuhr = cb_zufuhr->currentText();
    e.ed_kopf = lies_zahl(ed_kopf, 0);
    e.ed_fuss = lies_zahl(ed_fuss, 0);
    e.ed_links = lies_zahl(ed_links, 0);
    // An empty field reads as 0 and becomes 1 copy; a value set past the validator, such as 250,
    // becomes 99.
    e.ed_copies = qBound(1, ed_copies->text().toInt(), 99);
    e.ed_firma = ed_firma->text();
    e.cb_firma = cb_firma->isChecked();
    e.ed_strasse = ed_strasse->text();
    e.cb_strasse = cb_strasse->isChecked();
    e.ed_ort = ed_ort->text();
    e.cb_ort = cb_ort->isChecked();
    e.ed_telefon = ed_telefon->text();
    e.cb_telefon = cb_telefon->isChecked();
    e.ed_firmennummer = ed_firmennummer->text();
    e.cb_firmennummer = cb_firmennummer->isChecked();
    e.ed_angestellter = ed_angestellter->text();
    e.cb_angestellter = cb_angestellter->isChecked();
    e.ed_floskel1 = ed_floskel1->text();
    e.ed_floskel2 = ed_floskel2->text();
    e.cb_floskel = cb_floskel->isChecked();
    e.cb_datum = cb_datum->isChecked();
    e.cb_renummer = cb_renummer->isChecked();
    e.ed_renummer = qBound<qint64>(1, ed_renummer->text().toLongLong(), renummer_hoechste);
    e.ed_rechnung = ed_rechnung->text();
    e.cb_mwst = cb_mwst->isChecked();
    e.ed_taxname = ed_taxname->text();
    e.cb_epsondrucker = cb_epsondrucker->isChecked();
    e.cb_abschneiden = cb_abschneiden->isChecked();
    e.cb_registrierkassa = cb_registrierkassa->isChecked();
    // checkedId is -1 while no impulse is chosen; this stores the first one instead.
    e.rg_impuls = qMax(0, m_impulse->checkedId());
    e.ed_cutter = ed_cutter->text();
    e.ed_kassa = ed_kassa->text();
    return e;
}

bool Tfrm_bondruck::speichern()
{
    // A path that is no printer (the database file, say) would be overwritten by the next receipt.
    const TBelegeinstellungen e = einstellungen();
    // An empty answer means the name can be used; otherwise it holds the reason, which is shown
    // under the message.
    const QString grund = druckername_pruefen(e.cb_drucker);
    if (!grund.isEmpty()) {
        dialoge().meldung(dt_en(sprache_lesen(), QStringLiteral("Dieser Drucker kann nicht verwendet werden."),
                                QStringLiteral("This printer cannot be used."))
                          + QLatin1Char('\n') + grund);
        // Puts the cursor on the field that has to be corrected, as closeEvent leaves the window
        // open after this false.
        cb_drucker->setFocus();
        return false;
    }
    try {
        belegeinstellungen_schreiben(e);
    } catch (...) {
    }
    return true;
}

// Another printer has other paper names, so the earlier choice of paper and bin no longer holds
// and both go back to their first entry.
void Tfrm_bondruck::drucker_gewaehlt()
{
    if (m_fuellt)
        return;
    cb_papier->clear();
    cb_papier->addItems(papier_namen(cb_drucker->currentText()));
    cb_papier->setCurrentIndex(0);
    cb_zufuhr->clear();
    cb_zufuhr->addItems(schacht_namen());
    cb_zufuhr->setCurrentIndex(0);
}

// Opens both character fields together. Showing the window again does not lock them; they stay
// open as long as this window object lives.
void Tfrm_bondruck::zeichen_freigeben()
{
    ed_cutter->setReadOnly(false);
    ed_kassa->setReadOnly(false);
}

void Tfrm_bondruck::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    beschriften();
    // Comes after beschriften and discards whatever the fields held, so the window starts from the
    // stored settings when shown.
    einstellungen_zeigen(belegeinstellungen_lesen());
    ed_angestellter->setFocus();
    ed_angestellter->selectAll();
}

void Tfrm_bondruck::closeEvent(QCloseEvent* e)
{
    if (!speichern()) {
        e->ignore(); // stays open until the printer is one that can be used
        return;
    }
    QDialog::closeEvent(e);
}

// Plain Enter moves to the next field like Tab instead of pressing a default button. With a
// modifier held, the key goes on to QDialog.
void Tfrm_bondruck::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        focusNextChild();
        return;
    }
    // QDialog would answer Escape with reject, which hides the window without calling closeEvent.
    // Going through close makes Escape save and check the printer like the button does.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}
