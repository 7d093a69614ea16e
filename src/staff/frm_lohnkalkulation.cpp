#include "staff/frm_lohnkalkulation.h"

#include "core/datum.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/frm_rechner.h"
#include "core/geld.h"
#include "core/uhr.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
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

QStandardItem* zahl(double wert)
{
    auto* i = new QStandardItem(betrag_format(wert, 100, true).trimmed());
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

QStandardItem* zeit(double tage)
{
    return new QStandardItem(tage > 1.0 ? aus_tageszahl(tage).toString(QStringLiteral("dd.MM.yyyy hh:mm")) : QString());
}

QDoubleSpinBox* satzfeld(const QString& name, QWidget* eltern)
{
    auto* f = new QDoubleSpinBox(eltern);
    f->setObjectName(name);
    f->setDecimals(2);
    f->setRange(0.0, satz_hoechstwert);
    return f;
}
}

Tfrm_lohnkalkulation::Tfrm_lohnkalkulation(QWidget* eltern) : QDialog(eltern), m_sprache(sprache_lesen())
{
    setObjectName(QStringLiteral("frm_lohnkalkulation"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Lohnkalkulation"));
    pc_lohn = new QTabWidget(this);
    pc_lohn->setObjectName(QStringLiteral("pc_lohn"));

    // --- wage sums ---
    auto* summe = new QWidget(pc_lohn);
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
    m_summenmodell = new QStandardItemModel(0, 7, this);
    m_summenmodell->setHorizontalHeaderLabels({t("Nachname", "Surname"), t("Vorname", "First name"),
                                               t("Stunden", "Hours"), t("Gehalt", "Wage"),
                                               t("Gesamtumsatz", "Takings"), t("Artikelumsatz", "Articles"),
                                               QStringLiteral("Gesamt_zu_Artikel %")});
    gr_summen = grid(QStringLiteral("gr_summen"), m_summenmodell, summe);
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
    auto* s2 = new QVBoxLayout(alle);
    s2->addWidget(gr_alle, 1);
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

    btn_rechner = new QPushButton(QStringLiteral("&Rechner"), this);
    btn_rechner->setObjectName(QStringLiteral("btn_rechner"));
    btn_close = new QPushButton(t("&Schließen", "&close"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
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
    connect(gr_summen->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { summenzeile_gewaehlt(i.row()); });
    connect(btn_loeschen, &QPushButton::clicked, this, &Tfrm_lohnkalkulation::alte_loeschen);
    connect(gr_mitarbeiter->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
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
    connect(btn_verwerfen, &QPushButton::clicked, this, [this] { mitarbeiter_zeigen(m_mzeile); });
    connect(btn_rechner, &QPushButton::clicked, this, [this] {
        Tfrm_rechner rechner(this, m_sprache);
        rechner.exec();
    });
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);

    schichten_laden();
    mitarbeiter_laden();
    resize(900, 560);
}

QString Tfrm_lohnkalkulation::t(const char* deutsch, const char* englisch) const
{
    return dt_en(m_sprache, QString::fromUtf8(deutsch), QString::fromUtf8(englisch));
}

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
    case zeitgrund::kein_recht:
        dialoge().meldung(t("Dazu fehlt Ihnen das Recht.", "You lack the right to do this."));
        break;
    default:
        dialoge().meldung(e.datum(0));
        break;
    }
}

void Tfrm_lohnkalkulation::berechnen()
{
    m_summenmodell->removeRows(0, m_summenmodell->rowCount());
    m_schichtmodell->removeRows(0, m_schichtmodell->rowCount());
    try {
        m_summen = lohnsummen(ed_von->date(), ed_bis->date());
    } catch (const TDatenbankfehler& f) {
        m_summen.clear();
        dialoge().meldung(f.text());
        return;
    }
    for (const TLohnsumme& s : std::as_const(m_summen))
        m_summenmodell->appendRow({new QStandardItem(s.Nachname), new QStandardItem(s.Vorname), zahl(s.Stunden),
                                   zahl(s.Gehalt), zahl(s.Gesamtumsatz), zahl(s.Artikelumsatz),
                                   zahl(s.Gesamt_zu_Artikel())});
    gr_summen->resizeColumnsToContents();
    if (!m_summen.isEmpty())
        gr_summen->setCurrentIndex(m_summenmodell->index(0, 0));
}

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

void Tfrm_lohnkalkulation::schichten_laden()
{
    m_allemodell->removeRows(0, m_allemodell->rowCount());
    try {
        for (const TSchicht& x : alle_schichten())
            m_allemodell->appendRow({new QStandardItem(x.Nachname), new QStandardItem(x.Vorname), zeit(x.Anmeldung),
                                     zeit(x.Abmeldung), new QStandardItem(x.Abgemeldet ? QStringLiteral("✔") : QString()),
                                     zahl(x.Stunden), zahl(x.Gehalt), zahl(x.Gesamtumsatz)});
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    gr_alle->resizeColumnsToContents();
}

void Tfrm_lohnkalkulation::alte_loeschen()
{
    if (!dialoge().frage(t("Daten wirklich löschen?", "Delete data?")))
        return;
    const TErgebnis e = schichten_loeschen_vor(ed_loeschdatum->date());
    if (!e.ok())
        meldung(e);
    schichten_laden();
}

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

void Tfrm_lohnkalkulation::mitarbeiter_zeigen(int zeile)
{
    m_mneu = false;
    m_mzeile = zeile;
    const bool da = zeile >= 0 && zeile < m_mitarbeiter.size();
    const TMitarbeiter m = da ? m_mitarbeiter.at(zeile) : TMitarbeiter{};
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
    pc_lohn->setCurrentIndex(2);
    ed_nachname->setFocus();
}

bool Tfrm_lohnkalkulation::mitarbeiter_uebernehmen()
{
    TMitarbeiter m{ed_nachname->text(), ed_vorname->text(), ed_stundenlohn->value(), ed_bonus->value(),
                   ed_manko->value(), me_nachricht->toPlainText(), cb_gelesen->isChecked()};
    std::optional<TMitarbeiter> bisher;
    if (!m_mneu && m_mzeile >= 0 && m_mzeile < m_mitarbeiter.size())
        bisher = m_mitarbeiter.at(m_mzeile);
    const TErgebnis e = mitarbeiter_speichern(bisher, m);
    if (!e.ok()) {
        meldung(e);
        return false;
    }
    mitarbeiter_laden(0);
    for (int i = 0; i < m_mitarbeiter.size(); ++i)
        if (m_mitarbeiter.at(i).Nachname == m.Nachname.trimmed() && m_mitarbeiter.at(i).Vorname == m.Vorname.trimmed())
            mitarbeiter_zeigen(i);
    return true;
}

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
