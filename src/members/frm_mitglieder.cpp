/*
 * Shows the members in a grid with an edit form and a search page below it, and handles adding,
 * changing, deleting, searching, export and photos. TDatenfenster supplies the editing states; the
 * overrides here load the list, copy a row into the form, read the form back and find the row
 * again after saving. Grid row r and m_liste[r] are the same member, and the methods that take a
 * row number rely on it. Code that puts a new value into a text field must call geaendert()
 * itself. Searching and closing settle a pending edit first.
 */
#include "members/frm_mitglieder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/datum.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/hilfe.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"
#include "core/texte.h"
#include "core/uhr.h"

namespace {
constexpr int hilfekontext = 280;
// Settings key of this window: the automatic-number checkbox and the window position are both
// stored under it. Changing the string makes users lose what was saved.
const QString fenstername = QStringLiteral("frm_mitglieder");
const QString reg_mitohne = QStringLiteral("cb_mitohne");
const QString datumsformat = QStringLiteral("dd.MM.yyyy");

// Positions in the two caption lists below, which tx() is called with. The numbers are fixed by
// hand: 1 and 5 have no name here but still occupy a place in both lists, so inserting or removing
// a caption shifts everything after it. z_anzahl is the list length, 41 for the positions 0 to 40,
// and is handed to the base class.
enum Zeile {
    z_caption = 0,
    z_mitohne = 2,
    z_persoenlich = 3,
    z_suchen = 4,
    z_mitnummer = 6,
    z_vorname = 7,
    z_nachname = 8,
    z_strasse = 9,
    z_adresse = 10,
    z_datum = 11,
    z_telefon = 12,
    z_eintritt = 13,
    z_austritt = 14,
    z_pool = 15,
    z_monat = 16,
    z_mitnummers = 17,
    z_vornames = 18,
    z_nachnames = 19,
    z_plzs = 20,
    z_orts = 21,
    z_suche_start = 22,
    z_suche_ende = 23,
    z_spalte_erste = 24, // 24..37 grid columns Mitgliedsnummer .. Sonstiges
    z_sonstiges = 37,
    z_aboaktiv = 38,
    z_abopreis = 39,
    z_spalte_abopreis = 40,
    z_anzahl = 41,
};

// German captions, in the order of Zeile. An & marks the access key. The list is built on the
// first call and then shared, so callers get a reference that stays valid.
const QStringList& liste_d()
{
    static const QStringList l{
        "Mitglieder", "Aktueller Kunde", "Mitgliedernummer automatisch anlegen", "&Persönliche Daten", "&Suchen",
        "&Überblick", "Mitglieder Nr.:", "Vorname :", "Nachname :", "Strasse :", "Plz/Ort/Hausnr.:",
        "Geburtsdatum :", "Telefon :", "Eintritt :", "Austritt :", "Rabatt :", "Monatsrabatt", "Mitglieder Nr.:",
        "Vorname :", "Nachname :", "Plz.:", "Ort :", "Suche starten", "Suche beenden", "MitgliedsNr.", "Nachname",
        "Vorname", "Ort", "PLZ", "Strasse", "HausNr.", "Telefon", "Eintritt", "Austritt", "Geburtsdatum",
        "Monatsrabatt", "Rabatt", "Sonstiges", "ABO aktiv", "Stundenpreis für ABO Mitglieder", "ABO Stundenpreis"};
    return l;
}

// English captions; entry n must mean the same as entry n of liste_d, because one index serves
// both languages.
const QStringList& liste_e()
{
    static const QStringList l{
        "Members", "actual member", "serve number of new member automatically", "&personal dates", "&search",
        "&an overlook", "member nr.:", "first name :", "surname :", "street :", "zip/city/housenr.:",
        "date of birth:", "telefon :", "entrance:", "discharge :", "discount :", "monthly discount", "member nr.:",
        "firstname :", "surname :", "zip.:", "city :", "start searching", "end searching", "membernr.", "surname",
        "firstname", "city", "zip", "street", "housenr.", "telefon", "entrance", "discharge", "date of birth",
        "monthly discount", "discount", "others", "use ABO", "use this hourly rate for abonnement-members",
        "ABO rate"};
    return l;
}

// Grid columns from left to right. The first fourteen, s_nummer to s_sonstiges, follow the caption
// rows 24 to 37 one for one. The values in liste_laden and the header titles in texte_setzen are
// written in this order too, so a new column has to be added in all three places. s_anzahl comes
// last and is the column count, 20.
enum Spalte {
    s_nummer, s_nachname, s_vorname, s_ort, s_plz, s_strasse, s_hausnummer, s_telefon, s_eintritt, s_austritt,
    s_geburtsdatum, s_monatsrabatt, s_rabatt, s_sonstiges, s_aboaktiv, s_abopreis, s_rabatt1, s_rabatt2,
    s_umsatz1, s_umsatz2, s_anzahl
};

// A day number of 0 stands for "no date" and becomes an empty string; datum_lesen turns the empty
// string back into 0, so an unset date survives showing and saving.
QString datum_text(double tage)
{
    return tage == 0 ? QString() : datum_aus_tageszahl(tage).toString(datumsformat);
}

// "" is no date (0); anything else must be a date.
std::optional<double> datum_lesen(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    // The formats are tried in order. With yyyy Qt wants four year digits, so "1.2.24" fails the
    // first format and is read by the second; "2024-02-01" gets through to the third.
    for (const QString& format : {QStringLiteral("d.M.yyyy"), QStringLiteral("d.M.yy"), QStringLiteral("yyyy-MM-dd")}) {
        QDate d = QDate::fromString(t, format);
        // Qt reads a two-digit year as 19yy. Years before 1950 are moved on a century: "1.2.24"
        // gives 1924 and becomes 2024, "1.2.49" becomes 2049, while "1.2.50" stays 1950.
        if (format == QLatin1String("d.M.yy") && d.isValid() && d.year() < 1950)
            d = d.addYears(100);
        // A date outside the years 1900 to 2998 counts as no match; the loop goes on with the next
        // format and ends in nullopt if none fits.
        if (d.isValid() && d.year() >= 1900 && d.year() <= 2998)
            return zu_tageszahl(d);
    }
    return std::nullopt;
}

// Number field from 0 to hoechst with two decimals, used for the amounts and percentages. The
// lower limit of 0 means that a negative value cannot be entered.
QDoubleSpinBox* zahlenfeld(QWidget* eltern, const QString& name, double hoechst, const QString& einheit = {})
{
    auto* f = new QDoubleSpinBox(eltern);
    f->setObjectName(name);
    f->setRange(0, hoechst);
    f->setDecimals(2);
    f->setSuffix(einheit);
    f->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Without keyboard tracking valueChanged waits until the input is finished. Typing 12.50 then
    // reports one change, not one for each intermediate number.
    f->setKeyboardTracking(false);
    return f;
}

// Formats one value for a semicolon-separated line. Dates take the same dd.MM.yyyy form as the
// grid; other values use their plain text.
QString csv_feld(const QVariant& v)
{
    QString t = v.typeId() == QMetaType::QDate ? v.toDate().toString(datumsformat) : v.toString();
    // A semicolon, quote or line feed inside the text would break the columns or rows, so such a
    // field is put in quotes and its own quotes are doubled: a;"b" is written as "a;""b""". Other
    // text goes out unquoted.
    if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n')))
        t = QLatin1Char('"') + t.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return t;
}
}

// Builds the widgets first, then wires the signals, and sets the texts last, because texte_setzen
// writes to nearly all of the widgets made here. The four navigator buttons handed to the base
// class move between records; adding and deleting have their own buttons below.
Tfrm_mitglieder::Tfrm_mitglieder(QWidget* eltern)
    : TDatenfenster(QStringLiteral("Tfrm_mitglieder"), fenstername, QStringLiteral("sh_mitglieder"), z_anzahl, eltern,
                    {TDatensatznavigator::erster, TDatensatznavigator::vorheriger, TDatensatznavigator::naechster,
                     TDatensatznavigator::letzter})
{
    // Has to come before the first tx() call, which looks up its captions in these lists.
    texte().captions_setzen(liste_d(), liste_e());
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

    // The choosers are function members that can be given another implementation. Such a
    // replacement must return an empty string when the user cancels; bild_waehlen then changes
    // nothing and exportieren returns false.
    datei_oeffnen = [this](const QString& titel, const QString& start, const QString& filter) {
        return QFileDialog::getOpenFileName(this, titel, start, filter);
    };
    datei_speichern = [this](const QString& titel, const QString& start, const QString& filter) {
        return QFileDialog::getSaveFileName(this, titel, start, filter);
    };
    // Returns the index into geraete, or nullopt on cancel. The device name in brackets keeps two
    // devices with the same description apart, which matters because the choice comes back as text
    // and is looked up again with indexOf.
    geraet_waehlen = [this](const std::vector<TFotogeraet>& geraete) -> std::optional<int> {
        QStringList namen;
        for (const TFotogeraet& g : geraete)
            namen << g.beschreibung + QStringLiteral("  [") + g.name + QLatin1Char(']');
        bool ok = false;
        const QString wahl = QInputDialog::getItem(this, QStringLiteral("SANE"), QString(), namen, 0, false, &ok);
        if (!ok)
            return std::nullopt;
        return int(namen.indexOf(wahl));
    };

    // ---- grid ----
    m_modell = new QStandardItemModel(0, s_anzahl, this);
    dgr_ueberblick = new QTableView(this);
    dgr_ueberblick->setObjectName(QStringLiteral("dgr_ueberblick"));
    dgr_ueberblick->setModel(m_modell);
    // The grid is for display and selection. Changes go through the form, where they are checked
    // before saving.
    dgr_ueberblick->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgr_ueberblick->verticalHeader()->hide();
    dgr_ueberblick->verticalHeader()->setDefaultSectionSize(dgr_ueberblick->fontMetrics().height() + 6);
    dgr_ueberblick->setMinimumHeight(180);
    grid_verbinden(dgr_ueberblick);

    // ---- personal data ----
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabSheetPersoenlich = new QWidget(PageControl);
    TabSheetPersoenlich->setObjectName(QStringLiteral("TabSheetPersoenlich"));
    TabSheetFilter = new QWidget(PageControl);
    TabSheetFilter->setObjectName(QStringLiteral("TabSheetFilter"));
    PageControl->addTab(TabSheetPersoenlich, QString());
    PageControl->addTab(TabSheetFilter, QString());

    // Creates a caption and appends it to m_labels. texte_setzen assigns texts by position in that
    // list, so the order of the label() calls below is part of the contract: moving, adding or
    // dropping one means changing the table there as well. The buddy makes the caption's access
    // key jump to its field.
    auto label = [this](QWidget* eltern, const char* name, QWidget* buddy) {
        auto* l = new QLabel(eltern);
        l->setObjectName(QLatin1String(name));
        l->setBuddy(buddy);
        m_labels << l;
        return l;
    };
    // Text field with a length limit. textEdited is raised by typing but not by setText, so
    // filling the form in satz_zeigen does not mark the record as changed.
    auto textfeld = [this](QWidget* eltern, const char* name, int laenge) {
        auto* e = new QLineEdit(eltern);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(laenge);
        connect(e, &QLineEdit::textEdited, this, &TDatenfenster::geaendert);
        return e;
    };
    QWidget* p = TabSheetPersoenlich;
    ed_mitnummer = textfeld(p, "ed_mitnummer", 7);
    // The validator blocks letters and numbers above the limit while typing. An empty field or a 0
    // can still stand there as unfinished input, which is why daten_aus_feldern looks at the
    // number again.
    ed_mitnummer->setValidator(new QIntValidator(1, mitgliedsnummer_hoechst, ed_mitnummer));
    ed_vorname = textfeld(p, "ed_vorname", laenge_name);
    ed_nachname = textfeld(p, "ed_nachname", laenge_name);
    ed_strasse = textfeld(p, "ed_strasse", laenge_name);
    ed_plz = textfeld(p, "ed_plz", laenge_name);
    ed_ort = textfeld(p, "ed_ort", laenge_name);
    ed_hausnummer = textfeld(p, "ed_hausnummer", laenge_hausnummer);
    // Ten characters are just enough for dd.MM.yyyy, the form datum_text writes. setMaxLength also
    // cuts text that is set from code.
    ed_geburtsdatum = textfeld(p, "ed_geburtsdatum", 10);
    ed_telefon = textfeld(p, "ed_telefon", laenge_telefon);
    ed_eintritt = textfeld(p, "ed_eintritt", 10);
    ed_austritt = textfeld(p, "ed_austritt", 10);
    for (QLineEdit* d : {ed_geburtsdatum, ed_eintritt, ed_austritt})
        d->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    ed_rabatt = zahlenfeld(p, QStringLiteral("ed_rabatt"), prozent_hoechst, QStringLiteral(" %"));
    cb_monatsrabatt = new QComboBox(p);
    cb_monatsrabatt->setObjectName(QStringLiteral("cb_monatsrabatt"));
    // These two words are data as well as display: the chosen text is stored in
    // Monatsrabattjanein, and satz_zeigen compares the stored text with "Ja". They are therefore
    // left out of texte_setzen and must not be translated.
    cb_monatsrabatt->addItems({QStringLiteral("Ja"), QStringLiteral("Nein")});
    cb_aboaktiv = new QCheckBox(p);
    cb_aboaktiv->setObjectName(QStringLiteral("cb_aboaktiv"));
    ed_abopreis = zahlenfeld(p, QStringLiteral("ed_abopreis"), betrag_hoechst);
    ed_sonstiges = textfeld(p, "ed_sonstiges", laenge_sonstiges);
    ed_bild = textfeld(p, "ed_bild", laenge_bildpfad);
    btn_bild = new QToolButton(p);
    btn_bild->setObjectName(QStringLiteral("btn_bild"));
    btn_bild->setText(QStringLiteral("..."));
    im_bild = new QLabel(p);
    im_bild->setObjectName(QStringLiteral("im_bild"));
    im_bild->setFixedSize(foto_breite, foto_hoehe);
    im_bild->setAlignment(Qt::AlignCenter);
    im_bild->setFrameShape(QFrame::StyledPanel);
    btn_camera = new QPushButton(p);
    btn_camera->setObjectName(QStringLiteral("btn_camera"));
    btn_camera->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    // Unlike textEdited, valueChanged is also raised when setValue puts a different number into
    // the box, so geaendert can be reached while satz_zeigen fills the form.
    for (QDoubleSpinBox* z : {ed_rabatt, ed_abopreis})
        connect(z, &QDoubleSpinBox::valueChanged, this, &TDatenfenster::geaendert);
    // activated and clicked report user actions; setCurrentIndex and setChecked in satz_zeigen do
    // not raise them.
    connect(cb_monatsrabatt, &QComboBox::activated, this, &TDatenfenster::geaendert);
    connect(cb_aboaktiv, &QCheckBox::clicked, this, &TDatenfenster::geaendert);
    cb_mitohne = new QCheckBox(p);
    cb_mitohne->setObjectName(QStringLiteral("cb_mitohne"));
    // Switched on when nothing has been stored yet. The value is loaded before the connect below,
    // so reading the setting does not write it straight back.
    cb_mitohne->setChecked(registry()->value(fenstergruppe(fenstername) + QLatin1Char('/') + reg_mitohne, true).toBool());
    connect(cb_mitohne, &QCheckBox::toggled, this, [](bool an) {
        registry()->setValue(fenstergruppe(fenstername) + QLatin1Char('/') + reg_mitohne, an);
    });

    // r is the current grid row and is raised after each line of the form. A new line can be
    // inserted without renumbering the fields after it, but the picture and the camera button use
    // fixed rows.
    auto* raster = new QGridLayout(p);
    int r = 0;
    raster->addWidget(label(p, "lbl_mitnummer", ed_mitnummer), r, 0);
    raster->addWidget(ed_mitnummer, r, 1);
    raster->addWidget(cb_mitohne, r, 2, 1, 3);
    ++r;
    raster->addWidget(label(p, "lbl_vorname", ed_vorname), r, 0);
    raster->addWidget(ed_vorname, r, 1);
    raster->addWidget(label(p, "lbl_nachname", ed_nachname), r, 2);
    raster->addWidget(ed_nachname, r, 3, 1, 2);
    ++r;
    raster->addWidget(label(p, "lbl_strasse", ed_strasse), r, 0);
    raster->addWidget(ed_strasse, r, 1, 1, 4);
    ++r;
    raster->addWidget(label(p, "lbl_adresse", ed_plz), r, 0);
    raster->addWidget(ed_plz, r, 1);
    raster->addWidget(ed_ort, r, 2, 1, 2);
    raster->addWidget(ed_hausnummer, r, 4);
    ++r;
    raster->addWidget(label(p, "lbl_datum", ed_geburtsdatum), r, 0);
    raster->addWidget(ed_geburtsdatum, r, 1);
    raster->addWidget(label(p, "lbl_telefon", ed_telefon), r, 2);
    raster->addWidget(ed_telefon, r, 3, 1, 2);
    ++r;
    raster->addWidget(label(p, "lbl_eintritt", ed_eintritt), r, 0);
    raster->addWidget(ed_eintritt, r, 1);
    raster->addWidget(label(p, "lbl_austritt", ed_austritt), r, 2);
    raster->addWidget(ed_austritt, r, 3, 1, 2);
    ++r;
    raster->addWidget(label(p, "lbl_pool", ed_rabatt), r, 0);
    raster->addWidget(ed_rabatt, r, 1);
    raster->addWidget(label(p, "lbl_monat", cb_monatsrabatt), r, 2);
    raster->addWidget(cb_monatsrabatt, r, 3, 1, 2);
    ++r;
    raster->addWidget(label(p, "lbl_aboaktiv", cb_aboaktiv), r, 0);
    raster->addWidget(cb_aboaktiv, r, 1);
    raster->addWidget(label(p, "lbl_abopreis", ed_abopreis), r, 2);
    raster->addWidget(ed_abopreis, r, 3, 1, 2);
    ++r;
    raster->addWidget(label(p, "lbl_sonstiges", ed_sonstiges), r, 0);
    raster->addWidget(ed_sonstiges, r, 1, 1, 4);
    ++r;
    // Made without label(), because its text comes from dt_en and not from the caption lists.
    // Adding it to m_labels would shift the search captions that follow.
    lbl_bild = new QLabel(p);
    lbl_bild->setObjectName(QStringLiteral("lbl_bild"));
    lbl_bild->setBuddy(ed_bild);
    raster->addWidget(lbl_bild, r, 0);
    auto* bildzeile = new QHBoxLayout;
    bildzeile->addWidget(ed_bild, 1);
    bildzeile->addWidget(btn_bild);
    raster->addLayout(bildzeile, r, 1, 1, 4);
    // The picture sits in column 5 beside the rows 0 to 7, from the number down to the hourly
    // rate; the camera button takes row 8, next to the notes. Another form line above the notes
    // means moving both.
    raster->addWidget(im_bild, 0, 5, 8, 1, Qt::AlignTop);
    raster->addWidget(btn_camera, 8, 5, 1, 1);
    raster->setColumnStretch(3, 1);

    // ---- search and turnover steps ----
    QWidget* f = TabSheetFilter;
    EditNr = new QLineEdit(f);
    EditNr->setObjectName(QStringLiteral("EditNr"));
    EditNr->setMaxLength(7);
    EditVNam = new QLineEdit(f);
    EditVNam->setObjectName(QStringLiteral("EditVNam"));
    EditNNam = new QLineEdit(f);
    EditNNam->setObjectName(QStringLiteral("EditNNam"));
    EditPlz = new QLineEdit(f);
    EditPlz->setObjectName(QStringLiteral("EditPlz"));
    EditOrt = new QLineEdit(f);
    EditOrt->setObjectName(QStringLiteral("EditOrt"));
    SpeedButton1 = new QPushButton(f);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(f);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    // These label() calls continue m_labels after the fourteen captions of the first page, so they
    // fill the places 14 to 18.
    auto* suche = new QFormLayout;
    suche->addRow(label(f, "lbl_mitnummers", EditNr), EditNr);
    suche->addRow(label(f, "lbl_vornames", EditVNam), EditVNam);
    suche->addRow(label(f, "lbl_nachnames", EditNNam), EditNNam);
    suche->addRow(label(f, "lbl_plzs", EditPlz), EditPlz);
    suche->addRow(label(f, "lbl_orts", EditOrt), EditOrt);
    auto* suchknoepfe = new QHBoxLayout;
    suchknoepfe->addWidget(SpeedButton1);
    suchknoepfe->addWidget(SpeedButton2);
    suche->addRow(suchknoepfe);

    // Two steps, each a turnover limit with its discount. They belong to the member shown in the
    // form although they stand on the search page: satz_zeigen fills them and daten_aus_feldern
    // saves them.
    gb_stufenrabatt = new QGroupBox(f);
    gb_stufenrabatt->setObjectName(QStringLiteral("gb_stufenrabatt"));
    ed_umsatz1 = zahlenfeld(gb_stufenrabatt, QStringLiteral("ed_umsatz1"), betrag_hoechst);
    ed_rabatt1 = zahlenfeld(gb_stufenrabatt, QStringLiteral("ed_rabatt1"), prozent_hoechst, QStringLiteral(" %"));
    ed_umsatz2 = zahlenfeld(gb_stufenrabatt, QStringLiteral("ed_umsatz2"), betrag_hoechst);
    ed_rabatt2 = zahlenfeld(gb_stufenrabatt, QStringLiteral("ed_rabatt2"), prozent_hoechst, QStringLiteral(" %"));
    for (QDoubleSpinBox* z : {ed_umsatz1, ed_rabatt1, ed_umsatz2, ed_rabatt2})
        connect(z, &QDoubleSpinBox::valueChanged, this, &TDatenfenster::geaendert);
    // Keeps these captions out of m_labels, for their texts are set one by one in texte_setzen.
    auto stufenlabel = [this](const char* name, QWidget* buddy) {
        auto* l = new QLabel(gb_stufenrabatt);
        l->setObjectName(QLatin1String(name));
        l->setBuddy(buddy);
        return l;
    };
    lbl_umsatz1 = stufenlabel("lbl_umsatz1", ed_umsatz1);
    lbl_rabatt1 = stufenlabel("lbl_rabatt1", ed_rabatt1);
    lbl_umsatz2 = stufenlabel("lbl_umsatz2", ed_umsatz2);
    lbl_rabatt2 = stufenlabel("lbl_rabatt2", ed_rabatt2);
    auto* stufen = new QGridLayout(gb_stufenrabatt);
    stufen->addWidget(lbl_umsatz1, 0, 0);
    stufen->addWidget(ed_umsatz1, 0, 1);
    stufen->addWidget(lbl_rabatt1, 0, 2);
    stufen->addWidget(ed_rabatt1, 0, 3);
    stufen->addWidget(lbl_umsatz2, 1, 0);
    stufen->addWidget(ed_umsatz2, 1, 1);
    stufen->addWidget(lbl_rabatt2, 1, 2);
    stufen->addWidget(ed_rabatt2, 1, 3);
    auto* filterseite = new QHBoxLayout(f);
    filterseite->addLayout(suche, 1);
    filterseite->addWidget(gb_stufenrabatt, 1, Qt::AlignTop);

    // ---- buttons ----
    auto knopf = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog take the Enter key by default. Switching that off keeps Enter
        // in an input field from pressing one of these.
        b->setAutoDefault(false);
        return b;
    };
    btn_neu = knopf("btn_neu");
    btn_uebernehmen = knopf("btn_uebernehmen");
    btn_cancel = knopf("btn_cancel");
    btn_loeschen = knopf("btn_loeschen");
    btn_export = knopf("btn_export");
    btn_close = knopf("btn_close");
    btn_help = knopf("btn_help");
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(navigator());
    for (QPushButton* b : {btn_neu, btn_uebernehmen, btn_cancel, btn_loeschen, btn_export})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    knoepfe->addWidget(btn_help);
    knoepfe->addWidget(btn_close);

    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(dgr_ueberblick, 1);
    haupt->addLayout(knoepfe);
    haupt->addWidget(PageControl);

    connect(btn_neu, &QPushButton::clicked, this, [this] { neu(); });
    // The focus moves on to the add button after a successful save. When saving is refused it
    // stays put, so the user can correct the input.
    connect(btn_uebernehmen, &QPushButton::clicked, this, [this] {
        if (anwenden())
            btn_neu->setFocus();
    });
    connect(btn_cancel, &QPushButton::clicked, this, [this] { abbrechen(); });
    connect(btn_loeschen, &QPushButton::clicked, this, [this] {
        if (satzanzahl() > 0)
            loeschen();
    });
    connect(btn_export, &QPushButton::clicked, this, [this] { exportieren(); });
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_mitglieder::reject);
    connect(btn_help, &QPushButton::clicked, this, [] { hilfe_zeigen(hilfekontext); });
    connect(btn_bild, &QToolButton::clicked, this, &Tfrm_mitglieder::bild_waehlen);
    connect(btn_camera, &QPushButton::clicked, this, &Tfrm_mitglieder::foto_aufnehmen_klick);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tfrm_mitglieder::suche_starten);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tfrm_mitglieder::suche_beenden);
    // leaving the notes goes on to the apply button
    connect(ed_sonstiges, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes both on Enter and when the field loses the focus. In the second
        // case the focus already belongs to the widget the user chose, and without this check it
        // would be pulled away to the apply button.
        if (ed_sonstiges->hasFocus())
            btn_uebernehmen->setFocus();
    });
    setTabOrder(ed_sonstiges, btn_uebernehmen);

    enter_als_tab(this);
    texte_setzen();
    resize(980, 720);
    // From here on the language manager knows the window, so registration waits until the widgets
    // exist. The next line then brings the window to the language in use.
    sprachverwaltung().anmelden(this);
    sprache_anwenden(sprachverwaltung().aktuelle_sprache());
}

Tfrm_mitglieder::~Tfrm_mitglieder()
{
    // Ends the registration made in the constructor; otherwise the language manager would keep a
    // pointer to a destroyed window.
    sprachverwaltung().abmelden(this);
}

// Writes all visible texts in the current language. It can run again at a language change, so it
// sets texts and creates nothing.
void Tfrm_mitglieder::texte_setzen()
{
    const int sprache = sprache_lesen();
    setWindowTitle(tx(z_caption));
    cb_mitohne->setText(tx(z_mitohne));
    PageControl->setTabText(0, tx(z_persoenlich));
    PageControl->setTabText(1, tx(z_suchen));
    // Captions in the order in which the constructor called label(): fourteen for the form, then
    // five for the search page. Entry i belongs to m_labels[i]; for example, entry 4 is z_adresse
    // and meets lbl_adresse.
    const int zeilen[] = {z_mitnummer, z_vorname, z_nachname, z_strasse, z_adresse, z_datum,    z_telefon,
                          z_eintritt,  z_austritt, z_pool,     z_monat,   z_aboaktiv, z_abopreis, z_sonstiges,
                          z_mitnummers, z_vornames, z_nachnames, z_plzs, z_orts};
    // The double limit keeps the loop inside both lists, but it does not notice a wrong order.
    for (int i = 0; i < m_labels.size() && i < int(std::size(zeilen)); ++i)
        m_labels[i]->setText(tx(zeilen[i]));
    SpeedButton1->setText(tx(z_suche_start));
    SpeedButton2->setText(tx(z_suche_ende));
    QStringList titel;
    // Fourteen titles for the columns 0 to 13. The access-key marks are removed because a grid
    // header would show the & as a character.
    for (int z = z_spalte_erste; z <= z_sonstiges; ++z)
        titel << ohne_zugriffstasten(tx(z));
    // Titles for the columns 14 to 19, which makes 20 in all, the same as s_anzahl. The export
    // takes its headings from here as well.
    titel << tx(z_aboaktiv) << tx(z_spalte_abopreis) << QStringLiteral("Rab1") << QStringLiteral("Rab2")
          << QStringLiteral("Umsatz1") << QStringLiteral("Umsatz2");
    m_modell->setHorizontalHeaderLabels(titel);
    dgr_ueberblick->setAccessibleName(ohne_zugriffstasten(tx(z_caption)));
    gb_stufenrabatt->setTitle(dt_en(sprache, QStringLiteral("Rabatt-Vergabe"), QStringLiteral("Discount")));
    lbl_umsatz1->setText(dt_en(sprache, QStringLiteral("Umsatz >="), QStringLiteral("turnover >=")));
    lbl_umsatz2->setText(lbl_umsatz1->text());
    lbl_rabatt1->setText(dt_en(sprache, QStringLiteral("Rabatt1"), QStringLiteral("Discount 1")));
    lbl_rabatt2->setText(dt_en(sprache, QStringLiteral("Rabatt2"), QStringLiteral("Discount 2")));
    lbl_bild->setText(dt_en(sprache, QStringLiteral("Pfad der Bilddatei des Mitglieds"),
                            QStringLiteral("Path of the memberpicture")));
    btn_bild->setToolTip(dt_en(sprache, QStringLiteral("Bilddatei auswählen"), QStringLiteral("Choose picture file")));
    btn_bild->setAccessibleName(btn_bild->toolTip());
    im_bild->setAccessibleName(dt_en(sprache, QStringLiteral("Bild des Mitglieds"), QStringLiteral("Member picture")));
    const TGemeinsameWoerter& w = gemeinsame_woerter();
    btn_neu->setText(w.add);
    btn_uebernehmen->setText(w.apply);
    btn_cancel->setText(w.cancel);
    btn_loeschen->setText(w.loeschen);
    btn_export->setText(QStringLiteral("Export "));
    btn_close->setText(dt_en(sprache, QStringLiteral("&Schließen"), QStringLiteral("&close")));
    btn_help->setText(dt_en(sprache, QStringLiteral("&Hilfe"), QStringLiteral("&Help")));
    btn_camera->setText(dt_en(sprache, QStringLiteral("Foto aufnehmen"), QStringLiteral("Take photo")));
    navigator()->hinweise_setzen(sprache == 0 ? navigator_hinweise_d() : navigator_hinweise_e());
}

// Reads the members that match m_suche and rebuilds the grid from them. m_liste and the model are
// refilled together in the same order, which keeps the row numbers of both in step.
void Tfrm_mitglieder::liste_laden()
{
    m_liste = mitglieder_lesen(m_suche);
    // Going down to 0 rows first throws away the old cells with their colours; otherwise a row
    // could keep the background of the member that stood there before.
    m_modell->setRowCount(0);
    m_modell->setRowCount(int(m_liste.size()));
    for (int r = 0; r < int(m_liste.size()); ++r) {
        const TMitgliedDaten& m = m_liste[size_t(r)];
        // One value per column in the order of Spalte. Too many values would not compile, but a
        // missing one goes unnoticed: the later values move one column to the left and the last
        // cell stays empty.
        const QVariant werte[s_anzahl] = {
            m.Mitgliedsnummer, m.Nachname, m.Vorname, m.Ort, m.PLZ, m.Strasse, m.Hausnummer, m.Telefon,
            datum_text(m.Eintritt), datum_text(m.Austritt), datum_text(m.Geburtsdatum), m.Monatsrabattjanein,
            QString::number(m.Rabatt, 'f', 2), m.Sonstiges, m.ABOaktiv ? QStringLiteral("Ja") : QStringLiteral("Nein"),
            QString::number(m.ABOpreisprostunde, 'f', 2), QString::number(m.Rabatt1, 'f', 2), QString::number(m.Rabatt2, 'f', 2),
            QString::number(m.Umsatz1, 'f', 2), QString::number(m.Umsatz2, 'f', 2)};
        for (int s = 0; s < s_anzahl; ++s)
            m_modell->setItem(r, s, new QStandardItem(werte[s].toString()));
    }
    // Needs the finished cells, since it colours the items that the loop above has put into the
    // model.
    farben_setzen();
    dgr_ueberblick->resizeColumnsToContents();
}

// Marks rows by leaving date as judged by austrittsfarbe against the current time: red or yellow
// for the whole row, nothing for normal. Now is read once before the loop, so all rows are
// measured against the same moment.
void Tfrm_mitglieder::farben_setzen()
{
    const double heute = jetzt_tageszahl();
    for (int r = 0; r < int(m_liste.size()); ++r) {
        const TAustrittsfarbe f = austrittsfarbe(m_liste[size_t(r)].Austritt, heute);
        if (f == TAustrittsfarbe::normal)
            continue;
        const QBrush grund(f == TAustrittsfarbe::rot ? QColor(Qt::red) : QColor(Qt::yellow));
        for (int s = 0; s < s_anzahl; ++s) {
            m_modell->item(r, s)->setBackground(grund);
            // The text colour is set along with the background, because a light text colour from
            // the desktop theme would be hard to read on yellow.
            m_modell->item(r, s)->setForeground(QBrush(Qt::black));
        }
    }
}

// The member of the selected row as loaded, not as typed in the form. Returns nullopt when no row
// is selected or the row lies outside the list.
std::optional<TMitgliedDaten> Tfrm_mitglieder::aktuelles_mitglied() const
{
    const int z = aktuelle_zeile();
    if (z < 0 || z >= int(m_liste.size()))
        return std::nullopt;
    return m_liste[size_t(z)];
}

// Copies a row into the form. A row outside the list shows the defaults of an empty
// TMitgliedDaten, so a negative row clears the fields.
void Tfrm_mitglieder::satz_zeigen(int zeile)
{
    const TMitgliedDaten m = (zeile >= 0 && zeile < int(m_liste.size())) ? m_liste[size_t(zeile)] : TMitgliedDaten{};
    const bool da = zeile >= 0;
    // The number is left blank when there is no row; the default record would otherwise put a
    // number into the field.
    ed_mitnummer->setText(da ? QString::number(m.Mitgliedsnummer) : QString());
    ed_vorname->setText(m.Vorname);
    ed_nachname->setText(m.Nachname);
    ed_strasse->setText(m.Strasse);
    ed_plz->setText(m.PLZ);
    ed_ort->setText(m.Ort);
    ed_hausnummer->setText(m.Hausnummer);
    ed_geburtsdatum->setText(datum_text(m.Geburtsdatum));
    ed_telefon->setText(m.Telefon);
    ed_eintritt->setText(datum_text(m.Eintritt));
    ed_austritt->setText(datum_text(m.Austritt));
    ed_rabatt->setValue(m.Rabatt);
    // Text other than exactly "Ja", an empty one included, is shown as the second entry, "Nein".
    cb_monatsrabatt->setCurrentIndex(m.Monatsrabattjanein == QLatin1String("Ja") ? 0 : 1);
    cb_aboaktiv->setChecked(m.ABOaktiv);
    ed_abopreis->setValue(m.ABOpreisprostunde);
    ed_sonstiges->setText(m.Sonstiges);
    ed_bild->setText(m.Bildpfad);
    ed_umsatz1->setValue(m.Umsatz1);
    ed_rabatt1->setValue(m.Rabatt1);
    ed_umsatz2->setValue(m.Umsatz2);
    ed_rabatt2->setValue(m.Rabatt2);
    if (da)
        bild_zeigen(m.Bildpfad);
}

// A stored path may be relative to the picture folder, so it is resolved against bilderordner()
// before loading.
void Tfrm_mitglieder::bild_zeigen(const QString& bildpfad)
{
    // a missing or unreadable file leaves the picture as it is
    bild_laden(bildpfad_aufloesen(bildpfad, bilderordner()), im_bild, foto_breite, foto_hoehe);
}

// Fills the form for a new member. The checkbox decides whether neues_mitglied provides the number
// or the user types it.
bool Tfrm_mitglieder::neu_vorbereiten()
{
    const TMitgliedDaten m = neues_mitglied(jetzt_tageszahl(), cb_mitohne->isChecked());
    m_liste.push_back(m); // shown like a row until it is saved or cancelled
    // satz_zeigen takes its data from m_liste by index, so the new record is in the list just for
    // this call. With 5 members it is row 5; after pop_back the list again has 5 entries and
    // matches the grid.
    satz_zeigen(int(m_liste.size()) - 1);
    m_liste.pop_back();
    // In manual mode the number field has to start empty and gets the focus. In automatic mode the
    // number is already there and the focus goes to the surname.
    if (!cb_mitohne->isChecked())
        ed_mitnummer->clear();
    PageControl->setCurrentWidget(TabSheetPersoenlich);
    (cb_mitohne->isChecked() ? ed_nachname : ed_mitnummer)->setFocus();
    return true;
}

// Reads the form into m and stops at the first bad value. On false, fehler holds the reason with
// the rejected text and m is filled in part, so it must not be used.
bool Tfrm_mitglieder::daten_aus_feldern(TMitgliedDaten& m, TErgebnis& fehler) const
{
    const auto ungueltig = [&fehler](const QString& feld, const QString& wert) {
        fehler = TErgebnis::fehler(grund_wert_ungueltig, {feld, wert});
        return false;
    };
    bool ok = false;
    // toInt clears ok for an empty field, so a record without a number is turned down here before
    // anything is saved.
    m.Mitgliedsnummer = ed_mitnummer->text().trimmed().toInt(&ok);
    if (!ok) {
        fehler = TErgebnis::fehler(grund_nummer_ungueltig, {ed_mitnummer->text()});
        return false;
    }
    m.Vorname = ed_vorname->text();
    m.Nachname = ed_nachname->text();
    m.Strasse = ed_strasse->text();
    m.PLZ = ed_plz->text();
    m.Ort = ed_ort->text();
    m.Hausnummer = ed_hausnummer->text();
    m.Telefon = ed_telefon->text();
    // Pairs each date field with its target and with the name used in the error message. The order
    // of the table decides which bad date is reported first.
    const struct { QLineEdit* feld; const char* name; double* ziel; } daten[] = {
        {ed_geburtsdatum, "Geburtsdatum", &m.Geburtsdatum},
        {ed_eintritt, "Eintritt", &m.Eintritt},
        {ed_austritt, "Austritt", &m.Austritt}};
    for (const auto& d : daten) {
        // An empty field passes as 0, meaning no date. Text that matches none of the formats stops
        // the save and is quoted in the message.
        const std::optional<double> tage = datum_lesen(d.feld->text());
        if (!tage)
            return ungueltig(QString::fromLatin1(d.name), d.feld->text());
        *d.ziel = *tage;
    }
    m.Rabatt = ed_rabatt->value();
    m.Monatsrabattjanein = cb_monatsrabatt->currentText();
    m.ABOaktiv = cb_aboaktiv->isChecked();
    m.ABOpreisprostunde = ed_abopreis->value();
    m.Sonstiges = ed_sonstiges->text();
    m.Bildpfad = ed_bild->text();
    m.Umsatz1 = ed_umsatz1->value();
    m.Rabatt1 = ed_rabatt1->value();
    m.Umsatz2 = ed_umsatz2->value();
    m.Rabatt2 = ed_rabatt2->value();
    return true;
}

// Saves the form as a new or changed member. Errors come back as a TErgebnis and are not shown
// here; grund_text turns them into a message.
TErgebnis Tfrm_mitglieder::satz_speichern(bool neu)
{
    TMitgliedDaten m;
    TErgebnis fehler;
    if (!daten_aus_feldern(m, fehler))
        return fehler;
    // The number under which the member was loaded. The user may have typed a different one, so
    // the old number has to be passed along to say which record is meant. It stays empty for a new
    // member.
    std::optional<int> alt;
    if (!neu) {
        const auto a = aktuelles_mitglied();
        if (!a)
            return TErgebnis::fehler(grund_nicht_gefunden, {ed_mitnummer->text()});
        alt = a->Mitgliedsnummer;
    }
    TMitgliedDaten gespeichert;
    // The record as stored comes back in gespeichert, and its number is remembered so that
    // zeile_nach_speichern can find the member in the list.
    const TErgebnis e = mitglied_speichern(m, alt, jetzt_tageszahl(), &gespeichert);
    if (e.ok())
        m_gespeichert = gespeichert.Mitgliedsnummer;
    return e;
}

// Looks for the member just saved by its number, since a new name or number can put it in another
// row. If it is not in the list, for instance because it does not match the active search, the
// base class chooses the row.
int Tfrm_mitglieder::zeile_nach_speichern(bool neu) const
{
    for (int r = 0; r < int(m_liste.size()); ++r)
        if (m_liste[size_t(r)].Mitgliedsnummer == m_gespeichert)
            return r;
    return TDatenfenster::zeile_nach_speichern(neu);
}

TErgebnis Tfrm_mitglieder::satz_loeschen(int zeile)
{
    // A row outside the list has nothing to delete and is reported as success, so no error message
    // follows.
    if (zeile < 0 || zeile >= int(m_liste.size()))
        return TErgebnis::erfolg();
    return mitglied_loeschen(m_liste[size_t(zeile)].Mitgliedsnummer);
}

QString Tfrm_mitglieder::loeschfrage(int) const
{
    return gemeinsame_woerter().loeschen;
}

// Turns an error reason into a sentence in the current language. The values in e.datum() are
// positional: their order is fixed where the error is made, such as field name first and text
// second in daten_aus_feldern.
QString Tfrm_mitglieder::grund_text(const TErgebnis& e) const
{
    const int sprache = sprache_lesen();
    switch (e.grund) {
    case grund_abo_rabatt: return abo_meldung(sprache);
    case grund_nummer_vergeben:
        return dt_en(sprache, QStringLiteral("Die Mitgliedsnummer %1 ist schon vergeben."),
                     QStringLiteral("The member number %1 is taken already."))
            .arg(e.datum(0));
    case grund_nummer_ungueltig:
        return dt_en(sprache, QStringLiteral("Die Mitgliedsnummer muss eine Zahl von 1 bis %1 sein."),
                     QStringLiteral("The member number must be a number from 1 to %1."))
            .arg(mitgliedsnummer_hoechst);
    // Both values go into one arg() call. With two calls in a row, a "%2" typed by the user would
    // be replaced inside the first value.
    case grund_wert_ungueltig:
        return dt_en(sprache, QStringLiteral("Ungültiger Wert im Feld %1: \"%2\""),
                     QStringLiteral("Invalid value in the field %1: \"%2\""))
            .arg(e.datum(0), e.datum(1));
    case grund_nummer_verwendet:
        return dt_en(sprache,
                     QStringLiteral("Das Mitglied %1 hat Spielzeiten, spielt oder wartet; seine Nummer bleibt."),
                     QStringLiteral("Member %1 has played minutes, plays or waits; its number stays."))
            .arg(e.datum(0));
    case grund_mitglied_spielt:
        return dt_en(sprache,
                     QStringLiteral("Das Mitglied %1 spielt an einem Tisch oder steht auf der Warteliste und "
                                    "kann jetzt nicht gelöscht werden."),
                     QStringLiteral("Member %1 plays at a table or waits on the waiting list and cannot be "
                                    "deleted now."))
            .arg(e.datum(0));
    case grund_nicht_gefunden:
        return dt_en(sprache, QStringLiteral("Das Mitglied %1 gibt es nicht mehr."),
                     QStringLiteral("Member %1 does not exist any more."))
            .arg(e.datum(0));
    // Reasons not known here are left to the base class.
    default: return TDatenfenster::grund_text(e);
    }
}

// Sets the buttons to fit the editing state: apply and cancel need an edit or insert in progress,
// while the camera button needs a row or an open edit.
void Tfrm_mitglieder::zustand_geaendert()
{
    const bool lesen = zustand() == Zustand::lesen;
    btn_uebernehmen->setEnabled(!lesen);
    btn_cancel->setEnabled(!lesen);
    btn_loeschen->setEnabled(satzanzahl() > 0 || zustand() == Zustand::einfuegen);
    btn_camera->setEnabled(satzanzahl() > 0 || !lesen);
}

// Takes the search fields over into m_suche and reloads from the first row. The grid keeps showing
// this result until the next start or suche_beenden.
void Tfrm_mitglieder::suche_starten()
{
    // A pending edit is saved before the list changes under it. If saving is refused, the search
    // does not start and the input stays in the form.
    if (!anwenden())
        return;
    m_suche.nummer = EditNr->text();
    m_suche.vorname = EditVNam->text();
    m_suche.nachname = EditNNam->text();
    m_suche.plz = EditPlz->text();
    m_suche.ort = EditOrt->text();
    starten(0);
}

void Tfrm_mitglieder::suche_beenden()
{
    if (!anwenden())
        return;
    // Resets the filter but not the search fields, so their text is still there for another
    // search.
    m_suche = {};
    starten(0);
}

// Writes the members in m_liste, which is the search result while a search is active. Returns
// false when the user cancels or writing fails; a message appears just for the failure.
bool Tfrm_mitglieder::exportieren()
{
    const int sprache = sprache_lesen();
    const QString datei = datei_speichern(QStringLiteral("Export"), QDir::homePath(),
                                          QStringLiteral("Excel (*.xlsx);;CSV (*.csv)"));
    if (datei.isEmpty())
        return false;
    QStringList titel;
    for (int s = 0; s < s_anzahl; ++s)
        titel << m_modell->headerData(s, Qt::Horizontal).toString();
    const TTabelle tabelle = mitglieder_tabelle(m_liste, titel);
    QString fehler;
    bool ok = false;
    // The ending of the file name decides the format, not the filter picked in the dialog.
    // "liste.CSV" is written as CSV; "liste" becomes "liste.xlsx".
    if (datei.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
        // QSaveFile writes to a temporary file and puts it in place with commit(). If opening,
        // writing or committing fails, an existing file of that name keeps its old content.
        QSaveFile f(datei);
        if (f.open(QIODevice::WriteOnly)) {
            QStringList zeilen{titel.join(QLatin1Char(';'))};
            for (const QVariantList& z : tabelle.zeilen) {
                QStringList felder;
                for (const QVariant& v : z)
                    felder << csv_feld(v);
                zeilen << felder.join(QLatin1Char(';'));
            }
            // Lines end with CR LF, the last one too, and the text is encoded as UTF-8.
            f.write((zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
            ok = f.commit();
        }
        if (!ok)
            fehler = f.errorString();
    } else {
        QString ziel = datei;
        if (!ziel.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
            ziel += QStringLiteral(".xlsx");
        ok = tabelle_exportieren(ziel, tabelle, &fehler);
    }
    if (!ok)
        dialoge().meldung(dt_en(sprache, QStringLiteral("Der Export ist fehlgeschlagen:\n%1"),
                                QStringLiteral("The export failed:\n%1"))
                              .arg(fehler));
    return ok;
}

// Lets the user pick a picture for the member in the form. The path becomes part of the record
// when the edit is applied.
void Tfrm_mitglieder::bild_waehlen()
{
    const int sprache = sprache_lesen();
    // Makes sure the folder exists, because the file dialog is to open in it.
    QDir().mkpath(bilderordner());
    const QString datei = datei_oeffnen(
        dt_en(sprache, QStringLiteral("Bilddatei auswählen"), QStringLiteral("Choose picture file")), bilderordner(),
        dt_en(sprache, QStringLiteral("Bilddateien (*.jpg *.jpeg *.gif *.bmp);;Alle Dateien (*)"),
              QStringLiteral("Picture files (*.jpg *.jpeg *.gif *.bmp);;All files (*)")));
    if (datei.isEmpty())
        return;
    // With no member in the list and no insert running there is no record that could take the
    // path.
    if (zustand() == Zustand::lesen && satzanzahl() == 0)
        return;
    ed_bild->setText(bildpfad_fuer(datei, bilderordner()));
    // setText does not raise textEdited, so the change has to be reported by hand; without this
    // call the new path would not count as an edit.
    geaendert();
    bild_zeigen(ed_bild->text());
}

// Takes a photo from a device, fits it to size, stores it in the picture folder and saves the
// member with it. Each step that fails or is cancelled ends the method before the form is touched.
void Tfrm_mitglieder::foto_aufnehmen_klick()
{
    const int sprache = sprache_lesen();
    if (satzanzahl() == 0 && zustand() != Zustand::einfuegen)
        return;
    // The file name is built from surname and first name, so the surname has to be there before
    // the photo is taken.
    if (ed_nachname->text().isEmpty()) {
        dialoge().meldung(dt_en(sprache, QStringLiteral("Zuerst Name des Mitglieds vergeben!"),
                                QStringLiteral("You must set the membername before!")));
        return;
    }
    QString fehler;
    std::vector<TFotogeraet> geraete;
    {
        // Override cursors form a stack: each set needs its own restore. Both restores in this
        // method come before the result is tested, so the messages and the device choice appear
        // with the normal cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        geraete = fotogeraete_suchen(&fehler);
        QApplication::restoreOverrideCursor();
    }
    if (geraete.empty()) {
        dialoge().meldung(QStringLiteral("Twain is not installed."));
        return;
    }
    const std::optional<int> wahl = geraet_waehlen(geraete);
    // geraet_waehlen can be replaced, so its index is checked against the list before it is used.
    if (!wahl || *wahl < 0 || *wahl >= int(geraete.size()))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QImage> bild = foto_aufnehmen(geraete[size_t(*wahl)].name, &fehler);
    QApplication::restoreOverrideCursor();
    if (!bild) {
        dialoge().meldung(dt_en(sprache, QStringLiteral("Kein Bild vom Gerät:\n%1"),
                                QStringLiteral("No picture from the device:\n%1"))
                              .arg(fehler));
        return;
    }
    const QImage klein = foto_einpassen(*bild);
    const QString name = fotodatei_bmp(ed_nachname->text(), ed_vorname->text());
    // The file is written before the record is changed. If that fails, the member keeps the old
    // picture path.
    if (!foto_speichern(klein, bilderordner(), name, &fehler)) {
        dialoge().meldung(dt_en(sprache, QStringLiteral("Das Bild kann nicht gespeichert werden:\n%1"),
                                QStringLiteral("The picture cannot be saved:\n%1"))
                              .arg(fehler));
        return;
    }
    im_bild->setPixmap(QPixmap::fromImage(klein));
    // The bare file name is enough, as bild_zeigen resolves it against the same folder the photo
    // was saved in.
    ed_bild->setText(name);
    geaendert();
    // The photo is saved with the member at once, together with other pending input in the form.
    anwenden();
}

void Tfrm_mitglieder::showEvent(QShowEvent* e)
{
    fensterposition_laden(this, fenstername);
    // Starts again on each showing, so a window that is reopened reads current data. The row
    // selected before is kept; without one it begins at row 0.
    starten(aktuelle_zeile() < 0 ? 0 : aktuelle_zeile());
    TDatenfenster::showEvent(e);
}

// Shared by both ways of closing. It does not hold the window open, as it returns true in either
// case.
bool Tfrm_mitglieder::schliessen_vorbereiten()
{
    // a pending edit is saved; when that is refused it is dropped
    if (zustand() != Zustand::lesen && !anwenden())
        abbrechen();
    fensterposition_speichern(this, fenstername);
    return true;
}

// Reached by the close button and by Esc, which QDialog turns into reject().
void Tfrm_mitglieder::reject()
{
    schliessen_vorbereiten();
    QDialog::reject();
}

// QDialog::closeEvent calls reject() on a visible dialog, so the preparation can run twice. That
// must stay harmless: with the edit settled by the first pass, the second one just stores the
// position again.
void Tfrm_mitglieder::closeEvent(QCloseEvent* e)
{
    schliessen_vorbereiten();
    QDialog::closeEvent(e);
}
