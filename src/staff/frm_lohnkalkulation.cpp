/*
 * Evaluates and maintains the employees' shifts, wages and messages and a list of postcodes, on
 * four tabs of one window. Each tab keeps a list in memory whose order equals the rows of its
 * grid, so a row number selects the record. The load methods fill list and grid and then show a
 * row; the take-over methods save the edited record under its old key and load again. Three flags,
 * m_m_offen, m_s_offen and m_plz_offen, mark input that done() still has to save. Database errors
 * while reading are shown as messages and leave an empty list.
 */
#include "staff/frm_lohnkalkulation.h"

#include "core/datum.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/frm_rechner.h"
#include "core/geld.h"
#include "core/uhr.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Common set-up of the read-only grids. Editing in the cells is off because changes go through the
// fields beside the grid, and single row selection lets the current row stand for one record.
QTableView* grid(const QString& name, QStandardItemModel* modell, QWidget* eltern)
{
    auto* g = new QTableView(eltern);
    g->setObjectName(name);
    g->setModel(modell);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Right-aligned cell for hours, amounts and percentages, so that the digits line up.
QStandardItem* zahl(double wert)
{
    auto* i = new QStandardItem(betrag_format(wert, 100, true).trimmed());
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// A day number up to 1.0 means "no time" and gives an empty cell. A shift that is still open is
// stored with checkout 0.0 and therefore shows no checkout.
QStandardItem* zeit(double tage)
{
    return new QStandardItem(tage > 1.0 ? aus_tageszahl(tage).toString(QStringLiteral("dd.MM.yyyy hh:mm")) : QString());
}

// Amount field with two decimals. With negativ the range is mirrored: a hoechst of 500 allows -500
// to 500, otherwise 0 to 500. Values outside cannot be entered.
QDoubleSpinBox* betragsfeld(const QString& name, QWidget* eltern, double hoechst, bool negativ)
{
    auto* f = new QDoubleSpinBox(eltern);
    f->setObjectName(name);
    f->setDecimals(2);
    f->setRange(negativ ? -hoechst : 0.0, hoechst);
    return f;
}

QDateTimeEdit* zeitfeld(const QString& name, QWidget* eltern)
{
    auto* f = new QDateTimeEdit(eltern);
    f->setObjectName(name);
    f->setDisplayFormat(QStringLiteral("dd.MM.yyyy hh:mm"));
    f->setCalendarPopup(true);
    return f;
}

// Field for an hourly rate, never below 0. A deduction is therefore entered as a positive number,
// like the bonus.
QDoubleSpinBox* satzfeld(const QString& name, QWidget* eltern)
{
    auto* f = new QDoubleSpinBox(eltern);
    f->setObjectName(name);
    f->setDecimals(2);
    f->setRange(0.0, satz_hoechstwert);
    return f;
}
}

// Builds the four tabs, connects them and loads the data. The language is read once into m_sprache
// before t() is used, so the texts keep that language as long as the window exists.
Tfrm_lohnkalkulation::Tfrm_lohnkalkulation(QWidget* eltern) : QDialog(eltern), m_sprache(sprache_lesen())
{
    setObjectName(QStringLiteral("frm_lohnkalkulation"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Lohnkalkulation"));
    pc_lohn = new QTabWidget(this);
    pc_lohn->setObjectName(QStringLiteral("pc_lohn"));

    // --- wage sums ---
    auto* summe = new QWidget(pc_lohn);
    // The period starts out as yesterday and today, which also covers a shift that ran past
    // midnight.
    ed_von = new QDateEdit(jetzt().date().addDays(-1), summe);
    ed_von->setObjectName(QStringLiteral("ed_von"));
    ed_von->setCalendarPopup(true);
    ed_von->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    ed_bis = new QDateEdit(jetzt().date(), summe);
    ed_bis->setObjectName(QStringLiteral("ed_bis"));
    ed_bis->setCalendarPopup(true);
    ed_bis->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    btn_berechnen = new QPushButton(t("         Daten berechnen", "calculate"), summe);
    btn_berechnen->setObjectName(QStringLiteral("btn_berechnen"));
    // The seven columns must match the cells that berechnen() appends, in number and order.
    m_summenmodell = new QStandardItemModel(0, 7, this);
    m_summenmodell->setHorizontalHeaderLabels({t("Nachname", "Surname"), t("Vorname", "First name"),
                                               t("Stunden", "Hours"), t("Gehalt", "Wage"),
                                               t("Gesamtumsatz", "Takings"), t("Artikelumsatz", "Articles"),
                                               QStringLiteral("Gesamt_zu_Artikel %")});
    gr_summen = grid(QStringLiteral("gr_summen"), m_summenmodell, summe);
    // Filled by summenzeile_gewaehlt() with the shifts of the employee selected in the grid above.
    m_schichtmodell = new QStandardItemModel(0, 7, this);
    m_schichtmodell->setHorizontalHeaderLabels({t("Anmeldung", "Checkin"), t("Abmeldung", "Checkout"),
                                                t("Stunden", "Hours"), t("Gehalt", "Wage"),
                                                t("Gesamtumsatz", "Takings"), t("Artikelumsatz", "Articles"),
                                                QStringLiteral("Gesamt_zu_Artikel %")});
    gr_schichten = grid(QStringLiteral("gr_schichten"), m_schichtmodell, summe);
    auto* zeitraum = new QHBoxLayout;
    auto* lbl_von = new QLabel(t("von Datum ", "from date "), summe);
    lbl_von->setBuddy(ed_von);
    auto* lbl_bis = new QLabel(t("bis Datum ", "to date "), summe);
    lbl_bis->setBuddy(ed_bis);
    zeitraum->addWidget(lbl_von);
    zeitraum->addWidget(ed_von);
    zeitraum->addWidget(lbl_bis);
    zeitraum->addWidget(ed_bis);
    zeitraum->addWidget(btn_berechnen);
    zeitraum->addStretch();
    auto* s1 = new QVBoxLayout(summe);
    s1->addLayout(zeitraum);
    s1->addWidget(gr_summen, 1);
    s1->addWidget(gr_schichten, 1);
    pc_lohn->addTab(summe, QStringLiteral("Lohn Summe"));

    // --- all shifts ---
    auto* alle = new QWidget(pc_lohn);
    // The eight columns must match the cells appended in schichten_laden().
    m_allemodell = new QStandardItemModel(0, 8, this);
    m_allemodell->setHorizontalHeaderLabels({t("Nachname", "Surname"), t("Vorname", "First name"),
                                             t("Anmeldung", "Checkin"), t("Abmeldung", "Checkout"),
                                             t("Abgemeldet", "Checked out"), t("Stunden", "Hours"),
                                             t("Gehalt", "Wage"), t("Gesamtumsatz", "Takings")});
    gr_alle = grid(QStringLiteral("gr_alle"), m_allemodell, alle);
    ed_loeschdatum = new QDateEdit(jetzt().date(), alle);
    ed_loeschdatum->setObjectName(QStringLiteral("ed_loeschdatum"));
    ed_loeschdatum->setCalendarPopup(true);
    ed_loeschdatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    btn_loeschen = new QPushButton(t("Löschen", "Delete"), alle);
    btn_loeschen->setObjectName(QStringLiteral("btn_loeschen"));
    auto* loeschen = new QHBoxLayout;
    auto* lbl_loeschen = new QLabel(t("Anmeldung älter als  Datum löschen", "delete checkins older than date"), alle);
    lbl_loeschen->setBuddy(ed_loeschdatum);
    loeschen->addWidget(lbl_loeschen);
    loeschen->addWidget(ed_loeschdatum);
    loeschen->addWidget(btn_loeschen);
    loeschen->addStretch();
    ed_sanmeldung = zeitfeld(QStringLiteral("ed_sanmeldung"), alle);
    ed_sabmeldung = zeitfeld(QStringLiteral("ed_sabmeldung"), alle);
    cb_sabgemeldet = new QCheckBox(t("Abgemeldet", "Checked out"), alle);
    cb_sabgemeldet->setObjectName(QStringLiteral("cb_sabgemeldet"));
    // Hours cannot be negative, while the wage and the two takings fields below may be.
    ed_sstunden = betragsfeld(QStringLiteral("ed_sstunden"), alle, stunden_hoechstwert, false);
    ed_sgehalt = betragsfeld(QStringLiteral("ed_sgehalt"), alle, betrag_hoechstwert, true);
    ed_sgesamt = betragsfeld(QStringLiteral("ed_sgesamt"), alle, betrag_hoechstwert, true);
    ed_sartikel = betragsfeld(QStringLiteral("ed_sartikel"), alle, betrag_hoechstwert, true);
    btn_suebernehmen = new QPushButton(t("Übernehmen", "take over"), alle);
    btn_suebernehmen->setObjectName(QStringLiteral("btn_suebernehmen"));
    btn_sloeschen = new QPushButton(t("Anmeldung löschen", "delete checkin"), alle);
    btn_sloeschen->setObjectName(QStringLiteral("btn_sloeschen"));
    auto* schicht = new QGridLayout;
    const QList<QPair<QString, QWidget*>> schichtfelder{
        {t("Anmeldung", "Checkin"), ed_sanmeldung}, {t("Abmeldung", "Checkout"), ed_sabmeldung},
        {t("Stunden", "Hours"), ed_sstunden},       {t("Gehalt", "Wage"), ed_sgehalt},
        {t("Gesamtumsatz", "Takings"), ed_sgesamt}, {t("Artikelumsatz", "Articles"), ed_sartikel}};
    // Two label and field pairs per row. Entry 3, the wage, goes to row 3 / 2 = 1 with its label
    // in column (3 % 2) * 2 = 2 and its field in column 3. Six entries fill rows 0 to 2, so the
    // check box and buttons below use row 3; a seventh entry would collide with them.
    for (int i = 0; i < schichtfelder.size(); ++i) {
        auto* l = new QLabel(schichtfelder.at(i).first, alle);
        l->setBuddy(schichtfelder.at(i).second);
        schicht->addWidget(l, i / 2, (i % 2) * 2);
        schicht->addWidget(schichtfelder.at(i).second, i / 2, (i % 2) * 2 + 1);
    }
    schicht->addWidget(cb_sabgemeldet, 3, 1);
    schicht->addWidget(btn_suebernehmen, 3, 2);
    schicht->addWidget(btn_sloeschen, 3, 3);
    auto* s2 = new QVBoxLayout(alle);
    s2->addWidget(gr_alle, 1);
    s2->addLayout(schicht);
    s2->addLayout(loeschen);
    pc_lohn->addTab(alle, QStringLiteral("Alle Anmeldungen"));

    // --- employees ---
    auto* daten = new QWidget(pc_lohn);
    m_mitarbeitermodell = new QStandardItemModel(0, 1, this);
    gr_mitarbeiter = grid(QStringLiteral("gr_mitarbeiter"), m_mitarbeitermodell, daten);
    gr_mitarbeiter->horizontalHeader()->hide();
    gr_mitarbeiter->setMaximumWidth(240);
    ed_nachname = new QLineEdit(daten);
    ed_nachname->setObjectName(QStringLiteral("ed_nachname"));
    ed_nachname->setMaxLength(30);
    ed_vorname = new QLineEdit(daten);
    ed_vorname->setObjectName(QStringLiteral("ed_vorname"));
    ed_vorname->setMaxLength(30);
    ed_stundenlohn = satzfeld(QStringLiteral("ed_stundenlohn"), daten);
    ed_bonus = satzfeld(QStringLiteral("ed_bonus"), daten);
    ed_manko = satzfeld(QStringLiteral("ed_manko"), daten);
    me_nachricht = new QPlainTextEdit(daten);
    me_nachricht->setObjectName(QStringLiteral("me_nachricht"));
    // Tab moves on to the next field instead of being typed into the message.
    me_nachricht->setTabChangesFocus(true);
    cb_gelesen = new QCheckBox(t("Nachricht gelesen", "message read"), daten);
    cb_gelesen->setObjectName(QStringLiteral("cb_gelesen"));
    btn_neu = new QPushButton(t("neue Mitarbeiterin", "new employee"), daten);
    btn_neu->setObjectName(QStringLiteral("btn_neu"));
    btn_uebernehmen = new QPushButton(t("Übernehmen", "take over"), daten);
    btn_uebernehmen->setObjectName(QStringLiteral("btn_uebernehmen"));
    btn_mloeschen = new QPushButton(t("Mitarbeiter löschen", "delete employee"), daten);
    btn_mloeschen->setObjectName(QStringLiteral("btn_mloeschen"));
    btn_verwerfen = new QPushButton(t("Änderung verwerfen", "discard change"), daten);
    btn_verwerfen->setObjectName(QStringLiteral("btn_verwerfen"));
    auto* form = new QFormLayout;
    form->addRow(t("Nachname", "Surname"), ed_nachname);
    form->addRow(t("Vorname", "First name"), ed_vorname);
    form->addRow(t("Stundenlohn", "Hourly wage"), ed_stundenlohn);
    form->addRow(t("Bonus pro Std.", "Bonus per hour"), ed_bonus);
    form->addRow(t("Manko pro Std.", "Deduction per hour"), ed_manko);
    form->addRow(t("Nachricht", "Message"), me_nachricht);
    form->addRow(QString(), cb_gelesen);
    auto* knoepfe = new QVBoxLayout;
    for (QPushButton* b : {btn_neu, btn_uebernehmen, btn_mloeschen, btn_verwerfen})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    auto* s3 = new QHBoxLayout(daten);
    s3->addWidget(gr_mitarbeiter);
    s3->addLayout(form, 1);
    s3->addLayout(knoepfe);
    pc_lohn->addTab(daten, QStringLiteral("Mitarbeiterdaten"));

    // --- postcodes ---
    auto* plz = new QWidget(pc_lohn);
    m_plzmodell = new QStandardItemModel(0, 2, this);
    m_plzmodell->setHorizontalHeaderLabels({QStringLiteral("Postleitzahl"), QStringLiteral("Anzahl")});
    gr_plz = grid(QStringLiteral("gr_plz"), m_plzmodell, plz);
    ed_plz = new QLineEdit(plz);
    ed_plz->setObjectName(QStringLiteral("ed_plz"));
    ed_plz->setMaxLength(100);
    ed_anzahl = new QSpinBox(plz);
    ed_anzahl->setObjectName(QStringLiteral("ed_anzahl"));
    // The lower limit keeps negative counts out; the upper one still fits into an int.
    ed_anzahl->setRange(0, 1000000000);
    btn_plzuebernehmen = new QPushButton(t("Übernehmen", "take over"), plz);
    btn_plzuebernehmen->setObjectName(QStringLiteral("btn_plzuebernehmen"));
    auto* plzfelder = new QFormLayout;
    plzfelder->addRow(QStringLiteral("Postleitzahl"), ed_plz);
    plzfelder->addRow(QStringLiteral("Anzahl"), ed_anzahl);
    plzfelder->addRow(QString(), btn_plzuebernehmen);
    auto* s4 = new QHBoxLayout(plz);
    s4->addWidget(gr_plz, 1);
    s4->addLayout(plzfelder);
    pc_lohn->addTab(plz, QStringLiteral("Postleitzahlen"));

    btn_rechner = new QPushButton(QStringLiteral("&Rechner"), this);
    btn_rechner->setObjectName(QStringLiteral("btn_rechner"));
    btn_close = new QPushButton(t("&Schließen", "&close"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    for (QPushButton* b : {btn_suebernehmen, btn_sloeschen, btn_plzuebernehmen})
        b->setAutoDefault(false);
    // With these and the three buttons above no button reacts to Enter by default, so Enter in a
    // field cannot start a deletion.
    for (QPushButton* b : {btn_berechnen, btn_loeschen, btn_neu, btn_uebernehmen, btn_mloeschen, btn_verwerfen,
                           btn_rechner, btn_close})
        b->setAutoDefault(false);
    auto* unten = new QHBoxLayout;
    unten->addWidget(btn_rechner);
    unten->addStretch();
    unten->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(pc_lohn, 1);
    haupt->addLayout(unten);

    connect(btn_berechnen, &QPushButton::clicked, this, &Tfrm_lohnkalkulation::berechnen);
    // Also runs when berechnen() selects the first row, which is how the lower grid gets its first
    // content.
    connect(gr_summen->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { summenzeile_gewaehlt(i.row()); });
    connect(btn_loeschen, &QPushButton::clicked, this, &Tfrm_lohnkalkulation::alte_loeschen);
    connect(gr_mitarbeiter->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                // mitarbeiter_zeigen() stores the row in m_mzeile before it moves the grid's
                // current row. The signal this raises finds both equal and does not show the
                // record a second time.
                if (i.row() != m_mzeile)
                    mitarbeiter_zeigen(i.row());
            });
    connect(me_nachricht, &QPlainTextEdit::textChanged, this, [this] {
        // an edited message is unread again
        if (me_nachricht->hasFocus())
            cb_gelesen->setChecked(false);
    });
    connect(btn_neu, &QPushButton::clicked, this, &Tfrm_lohnkalkulation::mitarbeiter_neu);
    connect(btn_uebernehmen, &QPushButton::clicked, this, &Tfrm_lohnkalkulation::mitarbeiter_uebernehmen);
    connect(btn_mloeschen, &QPushButton::clicked, this, &Tfrm_lohnkalkulation::mitarbeiter_loeschen_fragen);
    // Showing the current row again restores the stored values. After mitarbeiter_neu(), which
    // leaves m_mzeile as it was, this returns to the employee shown before.
    connect(btn_verwerfen, &QPushButton::clicked, this, [this] { mitarbeiter_zeigen(m_mzeile); });
    connect(gr_alle->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                // Same guard as for the employees: schicht_zeigen() sets m_szeile first and then
                // moves the current row.
                if (i.row() != m_szeile)
                    schicht_zeigen(i.row());
            });
    connect(btn_suebernehmen, &QPushButton::clicked, this, &Tfrm_lohnkalkulation::schicht_uebernehmen);
    connect(btn_sloeschen, &QPushButton::clicked, this, &Tfrm_lohnkalkulation::schicht_loeschen_fragen);
    // Unlike the other two grids, this handler alone fills the fields. When no row is current the
    // row is -1, and value() then returns an empty record that clears them.
    connect(gr_plz->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        m_plzzeile = i.row();
        m_plz_offen = false;
        ed_plz->setText(m_plz.value(i.row()).Postleitzahl);
        ed_anzahl->setValue(m_plz.value(i.row()).Anzahl);
    });
    connect(btn_plzuebernehmen, &QPushButton::clicked, this, &Tfrm_lohnkalkulation::postleitzahl_uebernehmen);
    // edits waiting to be saved when the window closes
    for (QLineEdit* e : {ed_nachname, ed_vorname})
        connect(e, &QLineEdit::textEdited, this, [this] { m_m_offen = true; });
    // valueChanged is also raised by setValue(), so a change counts as input only while the field
    // has the focus. Once set, the flag stays set until a record is shown.
    for (QDoubleSpinBox* f : {ed_stundenlohn, ed_bonus, ed_manko})
        connect(f, &QDoubleSpinBox::valueChanged, this, [this, f] { m_m_offen = m_m_offen || f->hasFocus(); });
    connect(me_nachricht, &QPlainTextEdit::textChanged, this, [this] { m_m_offen = m_m_offen || me_nachricht->hasFocus(); });
    // clicked is not raised by setChecked(), so no focus test is needed here.
    connect(cb_gelesen, &QCheckBox::clicked, this, [this] { m_m_offen = true; });
    for (QDoubleSpinBox* f : {ed_sstunden, ed_sgehalt, ed_sgesamt, ed_sartikel})
        connect(f, &QDoubleSpinBox::valueChanged, this, [this, f] { m_s_offen = m_s_offen || f->hasFocus(); });
    for (QDateTimeEdit* f : {ed_sanmeldung, ed_sabmeldung})
        connect(f, &QDateTimeEdit::dateTimeChanged, this, [this, f] { m_s_offen = m_s_offen || f->hasFocus(); });
    connect(cb_sabgemeldet, &QCheckBox::clicked, this, [this] { m_s_offen = true; });
    connect(ed_plz, &QLineEdit::textEdited, this, [this] { m_plz_offen = true; });
    connect(ed_anzahl, &QSpinBox::valueChanged, this, [this] { m_plz_offen = m_plz_offen || ed_anzahl->hasFocus(); });
    connect(btn_rechner, &QPushButton::clicked, this, [this] {
        // The calculator runs modally on top of this window and is destroyed when it closes.
        Tfrm_rechner rechner(this, m_sprache);
        rechner.exec();
    });
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);

    // Loading follows the connections because postleitzahlen_laden() selects the first row and
    // relies on the handler above to fill the fields.
    schichten_laden();
    mitarbeiter_laden();
    postleitzahlen_laden();
    resize(900, 600);
}

// Picks the German or English text for this window. The literals are taken as UTF-8, which the
// umlauts need.
QString Tfrm_lohnkalkulation::t(const char* deutsch, const char* englisch) const
{
    return dt_en(m_sprache, QString::fromUtf8(deutsch), QString::fromUtf8(englisch));
}

// Message for a refused or failed save or deletion. Reasons without a text of their own show
// datum(0). The caller handles a checkout before the checkin itself, and the postcodes have their
// own numbers for reasons and do not come here.
void Tfrm_lohnkalkulation::meldung(const TErgebnis& e)
{
    switch (e.grund) {
    case zeitgrund::zahl_ungueltig:
        dialoge().meldung(t("Ungültige Zahl: ", "Invalid number: ") + e.datum(0));
        break;
    case zeitgrund::name_leer:
        dialoge().meldung(t("Nachname und Vorname angeben.", "Give surname and first name."));
        break;
    case zeitgrund::name_doppelt:
        dialoge().meldung(t("Diesen Mitarbeiter gibt es schon: ", "This employee exists already: ") + e.datum(0));
        break;
    case zeitgrund::schon_angemeldet:
        dialoge().meldung(t("Der Mitarbeiter ist noch angemeldet.", "The employee is still checked in."));
        break;
    case zeitgrund::kein_recht:
        dialoge().meldung(t("Dazu fehlt Ihnen das Recht.", "You lack the right to do this."));
        break;
    default:
        dialoge().meldung(e.datum(0));
        break;
    }
}

// Calculates the wage sums per employee for the chosen period. Both grids are emptied first, so no
// old figures remain beside a new period or after an error.
void Tfrm_lohnkalkulation::berechnen()
{
    m_summenmodell->removeRows(0, m_summenmodell->rowCount());
    m_schichtmodell->removeRows(0, m_schichtmodell->rowCount());
    try {
        m_summen = lohnsummen(ed_von->date(), ed_bis->date());
    } catch (const TDatenbankfehler& f) {
        // The grid is already empty; an old list would no longer match its rows.
        m_summen.clear();
        dialoge().meldung(f.text());
        return;
    }
    for (const TLohnsumme& s : std::as_const(m_summen))
        m_summenmodell->appendRow({new QStandardItem(s.Nachname), new QStandardItem(s.Vorname), zahl(s.Stunden),
                                   zahl(s.Gehalt), zahl(s.Gesamtumsatz), zahl(s.Artikelumsatz),
                                   zahl(s.Gesamt_zu_Artikel())});
    gr_summen->resizeColumnsToContents();
    // The grid had no current row after it was emptied, so selecting row 0 raises the signal that
    // makes summenzeile_gewaehlt() load this employee's shifts.
    if (!m_summen.isEmpty())
        gr_summen->setCurrentIndex(m_summenmodell->index(0, 0));
}

// Lists the single shifts behind a sum. Emptying the grid comes before the range check, so a row
// of -1, sent when no row is current any more, leaves the lower grid empty.
void Tfrm_lohnkalkulation::summenzeile_gewaehlt(int zeile)
{
    m_schichtmodell->removeRows(0, m_schichtmodell->rowCount());
    if (zeile < 0 || zeile >= m_summen.size())
        return;
    try {
        const TLohnsumme& s = m_summen.at(zeile);
        for (const TSchicht& x : schichten_im_zeitraum(s.Nachname, s.Vorname, ed_von->date(), ed_bis->date()))
            m_schichtmodell->appendRow({zeit(x.Anmeldung), zeit(x.Abmeldung), zahl(x.Stunden), zahl(x.Gehalt),
                                        zahl(x.Gesamtumsatz), zahl(x.Artikelumsatz), zahl(x.Gesamt_zu_Artikel())});
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    gr_schichten->resizeColumnsToContents();
}

// Reads all shifts again and shows the first. Grid and list are emptied before reading, so after
// an error both are empty and schicht_zeigen(-1) disables the fields.
void Tfrm_lohnkalkulation::schichten_laden()
{
    m_allemodell->removeRows(0, m_allemodell->rowCount());
    m_schichten.clear();
    try {
        m_schichten = alle_schichten();
        for (const TSchicht& x : std::as_const(m_schichten))
            m_allemodell->appendRow({new QStandardItem(x.Nachname), new QStandardItem(x.Vorname), zeit(x.Anmeldung),
                                     zeit(x.Abmeldung), new QStandardItem(x.Abgemeldet ? QStringLiteral("✔") : QString()),
                                     zahl(x.Stunden), zahl(x.Gehalt), zahl(x.Gesamtumsatz)});
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    gr_alle->resizeColumnsToContents();
    m_szeile = -2;
    schicht_zeigen(m_schichten.isEmpty() ? -1 : 0);
}

// Puts a shift into the edit fields and makes it the one that saving and deleting refer to. Input
// not yet taken over is dropped. For a row outside the list the fields get an empty record and are
// disabled together with both buttons.
void Tfrm_lohnkalkulation::schicht_zeigen(int zeile)
{
    m_szeile = zeile;
    m_s_offen = false;
    const bool da = zeile >= 0 && zeile < m_schichten.size();
    const TSchicht x = da ? m_schichten.at(zeile) : TSchicht{};
    ed_sanmeldung->setDateTime(aus_tageszahl(x.Anmeldung));
    // An open shift has no checkout, so the field starts at the checkin. Someone who ticks the box
    // then only has to move the time forward from there.
    ed_sabmeldung->setDateTime(aus_tageszahl(x.Abmeldung > 1.0 ? x.Abmeldung : x.Anmeldung));
    cb_sabgemeldet->setChecked(x.Abgemeldet);
    ed_sstunden->setValue(x.Stunden);
    ed_sgehalt->setValue(x.Gehalt);
    ed_sgesamt->setValue(x.Gesamtumsatz);
    ed_sartikel->setValue(x.Artikelumsatz);
    for (QWidget* w : std::initializer_list<QWidget*>{ed_sanmeldung, ed_sabmeldung, cb_sabgemeldet, ed_sstunden,
                                                      ed_sgehalt, ed_sgesamt, ed_sartikel, btn_suebernehmen,
                                                      btn_sloeschen})
        w->setEnabled(da);
    if (da)
        gr_alle->setCurrentIndex(m_allemodell->index(zeile, 0));
}

// Saves the edited shift and returns false if it was refused; with no shift selected there is
// nothing to save and it returns true. Surname, first name and the old checkin form the key, so
// the record is found even when the checkin itself was changed.
bool Tfrm_lohnkalkulation::schicht_uebernehmen()
{
    if (m_szeile < 0 || m_szeile >= m_schichten.size())
        return true;
    const TSchicht alt = m_schichten.at(m_szeile);
    // Starts from the stored shift, because the tab has no fields for the names and they must be
    // carried over.
    TSchicht x = alt;
    x.Anmeldung = zu_tageszahl(ed_sanmeldung->dateTime());
    x.Abgemeldet = cb_sabgemeldet->isChecked();
    // Without the tick the checkout field is ignored and 0.0 is stored. A shift with a checkout of
    // 18:00 that is unticked becomes open again and loses that time.
    x.Abmeldung = x.Abgemeldet ? zu_tageszahl(ed_sabmeldung->dateTime()) : 0.0;
    x.Stunden = ed_sstunden->value();
    x.Gehalt = ed_sgehalt->value();
    x.Gesamtumsatz = ed_sgesamt->value();
    x.Artikelumsatz = ed_sartikel->value();
    const TErgebnis e = schicht_speichern(TSchichtschluessel{alt.Nachname, alt.Vorname, alt.Anmeldung}, x);
    if (!e.ok()) {
        // Reported here since meldung() has no text for this reason and would show only datum(0).
        if (e.grund == zeitgrund::zeit_ungueltig)
            dialoge().meldung(t("Die Abmeldung liegt vor der Anmeldung.", "The checkout lies before the checkin."));
        else
            meldung(e);
        return false;
    }
    // Kept because schichten_laden() goes back to the first row. qMin() limits it to the new list:
    // with 4 shifts left, row 5 becomes 3, and with none it becomes -1. The row number is kept,
    // not the record, so a different shift can be shown if the order has changed.
    const int zeile = m_szeile;
    schichten_laden();
    schicht_zeigen(qMin(zeile, int(m_schichten.size()) - 1));
    return true;
}

// Deletes the selected shift after a question. The list is loaded again even after a refusal, so
// the grid shows what is really stored.
void Tfrm_lohnkalkulation::schicht_loeschen_fragen()
{
    if (m_szeile < 0 || m_szeile >= m_schichten.size())
        return;
    const TSchicht x = m_schichten.at(m_szeile);
    if (!dialoge().frage(t("Datensatz löschen?", "Delete record?")))
        return;
    const TErgebnis e = schicht_loeschen(TSchichtschluessel{x.Nachname, x.Vorname, x.Anmeldung});
    if (!e.ok())
        meldung(e);
    schichten_laden();
}

// Reads the postcodes again and selects the first one. After an error the list is empty and so is
// the grid.
void Tfrm_lohnkalkulation::postleitzahlen_laden()
{
    m_plzmodell->removeRows(0, m_plzmodell->rowCount());
    try {
        m_plz = postleitzahlen_lesen();
    } catch (const TDatenbankfehler& f) {
        m_plz.clear();
        dialoge().meldung(f.text());
    }
    for (const TPostleitzahl& p : std::as_const(m_plz)) {
        auto* anzahl = new QStandardItem(QString::number(p.Anzahl));
        anzahl->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_plzmodell->appendRow({new QStandardItem(p.Postleitzahl), anzahl});
    }
    // Emptying the grid can run the selection handler with the old list, so row, flag and fields
    // are reset here. Selecting row 0 then lets the handler set them; with an empty list the row
    // stays -1 and postleitzahl_uebernehmen() does nothing.
    m_plzzeile = -1;
    m_plz_offen = false;
    ed_plz->clear();
    ed_anzahl->setValue(0);
    if (!m_plz.isEmpty())
        gr_plz->setCurrentIndex(m_plzmodell->index(0, 0));
}

// Changes the selected entry; the old postcode is the key, so the postcode itself may be edited.
// Returns true when no row is selected and false after a refusal.
bool Tfrm_lohnkalkulation::postleitzahl_uebernehmen()
{
    if (m_plzzeile < 0 || m_plzzeile >= m_plz.size())
        return true;
    const TErgebnis e = postleitzahl_aendern(m_plz.at(m_plzzeile).Postleitzahl, {ed_plz->text(), ed_anzahl->value()});
    if (!e.ok()) {
        // Reason 2 is a postcode that exists already, 1 an invalid count. For other reasons
        // datum(0) is the whole message.
        if (e.grund == 2)
            dialoge().meldung(t("Diese Postleitzahl gibt es schon: ", "This postcode exists already: ") + e.datum(0));
        else if (e.grund == 1)
            dialoge().meldung(t("Ungültige Zahl: ", "Invalid number: ") + QStringLiteral("Anzahl"));
        else
            dialoge().meldung(e.datum(0));
        return false;
    }
    postleitzahlen_laden();
    return true;
}

// Closing by button or by the window frame ends here. The three flags are checked independently,
// so a refusal on one tab does not keep the others from being saved.
void Tfrm_lohnkalkulation::done(int r)
{
    // pending edits are saved on closing; one that is refused is dropped after its message
    if (m_m_offen)
        mitarbeiter_uebernehmen();
    if (m_s_offen)
        schicht_uebernehmen();
    if (m_plz_offen)
        postleitzahl_uebernehmen();
    QDialog::done(r);
}

// Deletes the shifts before the chosen date after a question and loads the list again, also after
// a refusal.
void Tfrm_lohnkalkulation::alte_loeschen()
{
    if (!dialoge().frage(t("Daten wirklich löschen?", "Delete data?")))
        return;
    const TErgebnis e = schichten_loeschen_vor(ed_loeschdatum->date());
    if (!e.ok())
        meldung(e);
    schichten_laden();
}

// Reads the employees again and shows the given row, limited to the list: after deleting row 4 of
// five employees, qBound(0, 4, 3) gives 3, the new last one. zeile is a copy on purpose, since
// emptying the grid can change m_mzeile, which mitarbeiter_loeschen_fragen() passes in.
void Tfrm_lohnkalkulation::mitarbeiter_laden(int zeile)
{
    m_mitarbeitermodell->removeRows(0, m_mitarbeitermodell->rowCount());
    try {
        m_mitarbeiter = mitarbeiter_lesen();
    } catch (const TDatenbankfehler& f) {
        m_mitarbeiter.clear();
        dialoge().meldung(f.text());
    }
    for (const TMitarbeiter& m : std::as_const(m_mitarbeiter))
        m_mitarbeitermodell->appendRow(new QStandardItem(m.anzeigename()));
    m_mzeile = -2;
    mitarbeiter_zeigen(m_mitarbeiter.isEmpty() ? -1 : qBound(0, zeile, int(m_mitarbeiter.size()) - 1));
}

// Puts an employee into the fields, ends the entry of a new one and drops unsaved input. A row
// outside the list clears the fields but leaves them enabled, so a first employee can be typed in
// directly.
void Tfrm_lohnkalkulation::mitarbeiter_zeigen(int zeile)
{
    m_mneu = false;
    m_m_offen = false;
    m_mzeile = zeile;
    const bool da = zeile >= 0 && zeile < m_mitarbeiter.size();
    const TMitarbeiter m = da ? m_mitarbeiter.at(zeile) : TMitarbeiter{};
    // Loading a text is not an edit. If the message field had the focus, textChanged would
    // otherwise set m_m_offen again right after it was reset.
    const QSignalBlocker sperre(me_nachricht);
    ed_nachname->setText(m.Nachname);
    ed_vorname->setText(m.Vorname);
    ed_stundenlohn->setValue(m.Stundenlohn);
    ed_bonus->setValue(m.Bonus);
    ed_manko->setValue(m.Manko);
    me_nachricht->setPlainText(m.Nachricht);
    cb_gelesen->setChecked(m.Nachricht_gelesen);
    if (da)
        gr_mitarbeiter->setCurrentIndex(m_mitarbeitermodell->index(zeile, 0));
}

// Clears the fields for a new employee. m_mneu makes mitarbeiter_uebernehmen() create a record
// instead of overwriting the one in m_mzeile, which stays selected in the grid.
void Tfrm_lohnkalkulation::mitarbeiter_neu()
{
    m_mneu = true;
    const QSignalBlocker sperre(me_nachricht);
    for (QLineEdit* e : {ed_nachname, ed_vorname})
        e->clear();
    for (QDoubleSpinBox* f : {ed_stundenlohn, ed_bonus, ed_manko})
        f->setValue(0.0);
    me_nachricht->clear();
    cb_gelesen->setChecked(false);
    // Index 2 is the employees tab; it depends on the order of the addTab() calls in the
    // constructor.
    pc_lohn->setCurrentIndex(2);
    ed_nachname->setFocus();
    // A started entry counts as pending, so done() tries to save it even if nothing was typed.
    m_m_offen = true;
}

bool Tfrm_lohnkalkulation::mitarbeiter_uebernehmen()
{
    // The values follow the member order of TMitarbeiter. Hourly wage, bonus and deduction are all
    // double, so swapping two of them would still compile.
    TMitarbeiter m{ed_nachname->text(), ed_vorname->text(), ed_stundenlohn->value(), ed_bonus->value(),
                   ed_manko->value(), me_nachricht->toPlainText(), cb_gelesen->isChecked()};
    // Stays empty for a new employee and also when no row is selected; both are saved as a new
    // record. Otherwise the old record goes along, so that a changed name still finds it.
    std::optional<TMitarbeiter> bisher;
    if (!m_mneu && m_mzeile >= 0 && m_mzeile < m_mitarbeiter.size())
        bisher = m_mitarbeiter.at(m_mzeile);
    const TErgebnis e = mitarbeiter_speichern(bisher, m);
    if (!e.ok()) {
        meldung(e);
        return false;
    }
    // The new list may hold the employee at another row, so the saved one is searched by name. The
    // typed names are trimmed for the comparison: " Huber" has to find "Huber". Without a match
    // the first employee stays shown.
    mitarbeiter_laden(0);
    for (int i = 0; i < m_mitarbeiter.size(); ++i)
        if (m_mitarbeiter.at(i).Nachname == m.Nachname.trimmed() && m_mitarbeiter.at(i).Vorname == m.Vorname.trimmed())
            mitarbeiter_zeigen(i);
    return true;
}

// Deletes the selected employee after a question that names them. While a new one is being entered
// nothing happens, because m_mzeile still points to the employee shown before.
void Tfrm_lohnkalkulation::mitarbeiter_loeschen_fragen()
{
    if (m_mneu || m_mzeile < 0 || m_mzeile >= m_mitarbeiter.size())
        return;
    const TMitarbeiter m = m_mitarbeiter.at(m_mzeile);
    if (!dialoge().frage(t("Datensatz löschen?", "Delete record?") + QLatin1Char('\n') + m.anzeigename()))
        return;
    const TErgebnis e = mitarbeiter_loeschen(m.Nachname, m.Vorname);
    if (!e.ok())
        meldung(e);
    mitarbeiter_laden(m_mzeile);
}
