/*
 * Runs the dialog for the card reader settings and for writing member and staff cards. showEvent
 * loads lists and settings, connects the terminal's signals to the status label and progress bar,
 * and switches the terminal on if the program has the reader enabled; done switches it off and
 * removes those connections. m_mitglieder and the member grid are replaced together, so a row
 * number finds its member. The loading steps run inside sicher, which turns exceptions into
 * messages. einstellungen_uebernehmen goes through terminal, database and program values in that
 * order, so a failure leaves the program values untouched.
 */
#include "members/frm_kartenleser.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/datenbank.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/hilfe.h"
#include "core/kartenterminal.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"
#include "members/kartenleser.h"

namespace {
const QString fenstername = QStringLiteral("frm_kartenleser");
// The help topic that F1 opens while the settings page is in front.
constexpr int hilfekontext_einstellungen = 210;

// Indexes into liste_d and liste_e, which have to agree entry by entry. The lists also hold texts
// at 6, 7 and 9 that have no name here; taking those out would shift every later caption. z_anzahl
// is the length of both lists, 24.
enum Zeile {
    z_caption = 0, z_head = 1, z_settings = 2, z_members = 3, z_employees = 4, z_close = 5,
    z_cardreader_alt = 8, z_nachname = 10, z_vorname = 11, z_hinweis_mitglied = 12, z_filter = 13, z_alle = 14,
    z_member = 15, z_benutzer = 16, z_hinweis_angestellter = 17, z_nur_admin = 18, z_employ = 19,
    z_cardreader = 20, z_cb_members = 21, z_cb_employs = 22, z_takeover = 23, z_anzahl = 24
};

const QStringList& liste_d()
{
    static const QStringList l{
        "Karten-Leser", "Chipdrive Karten-Leser/Schreiber", "Einstellungen", "Mitgliedskarten erstellen",
        "Angestelltenkarten erstellen", "&Schließen", "Comport", "Anschluss des Kartenlesgerät angeben",
        "Kartenleser benutzen", "Kartenleser testen", "Nachname", "Vorname",
        "Mitglied auswählen und rechten Knopf klicken", "Filtern", "alle Mitglieder", "Mitgliedskarte erstellen",
        "Angestellter", "Mitglied auswählen und rechten Knopf klicken", "nur für Administrator",
        "Angestelltenkarte erzeugen", "Cardreader verwenden", "Mitgliedskarten erkennen",
        "Angestelltenkarten erkennen", "Einstellungen übernehmen"};
    return l;
}

const QStringList& liste_e()
{
    static const QStringList l{
        "card-reader", "Chipdrive card-reader/writer", "settings", "generate membercard", "generate employecard",
        "&close", "Comport", "select comport where cardreader is plugged in", "use cardreader", "test cardreader",
        "surname", "firstname", "select a member and click the right button", "filter", "all members",
        "generate membercard", "user", "select an employe and click the right button",
        "usage only for administrator", "generate employecard", "use cardreader", "detect membercards",
        "detect employecards", "take over settings"};
    return l;
}

// The parent widget owns the grid. Selecting single whole rows suits the card methods, which write
// one card for the current row.
QTableWidget* liste(QWidget* eltern, const char* name, int spalten)
{
    auto* g = new QTableWidget(0, spalten, eltern);
    g->setObjectName(QLatin1String(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->setMinimumSize(260, 200);
    return g;
}

// Read-only, because it shows the outcome of writing a card and takes no input.
QPlainTextEdit* memo(QWidget* eltern, const char* name)
{
    auto* m = new QPlainTextEdit(eltern);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    m->setMinimumWidth(260);
    return m;
}
}

Tfrm_kartenleser::Tfrm_kartenleser(QWidget* eltern)
    : QDialog(eltern)
    , TSprachfenster(QStringLiteral("Tfrm_kartenleser"), fenstername, QStringLiteral("sh_kartenleser"), z_anzahl)
{
    setObjectName(fenstername);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    texte().captions_setzen(liste_d(), liste_e());

    lbl_head = new QLabel(this);
    lbl_head->setObjectName(QStringLiteral("lbl_head"));
    QFont kopf = lbl_head->font();
    kopf.setBold(true);
    kopf.setPointSizeF(kopf.pointSizeF() * 1.4);
    lbl_head->setFont(kopf);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ts_settings = new QWidget(PageControl1);
    ts_settings->setObjectName(QStringLiteral("ts_settings"));
    ts_members = new QWidget(PageControl1);
    ts_members->setObjectName(QStringLiteral("ts_members"));
    ts_employees = new QWidget(PageControl1);
    ts_employees->setObjectName(QStringLiteral("ts_employees"));
    PageControl1->addTab(ts_settings, QString());
    PageControl1->addTab(ts_members, QString());
    PageControl1->addTab(ts_employees, QString());

    auto knopf = [](QWidget* eltern, const char* name) {
        auto* b = new QPushButton(eltern);
        b->setObjectName(QLatin1String(name));
        // Keeps QDialog from choosing a default button, so Enter in ed_nachname does not press one
        // by that route.
        b->setAutoDefault(false);
        return b;
    };
    auto schalter = [](QWidget* eltern, const char* name) {
        auto* c = new QCheckBox(eltern);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    // settings
    cb_cardreader = schalter(ts_settings, "cb_cardreader");
    cb_members = schalter(ts_settings, "cb_members");
    cb_employs = schalter(ts_settings, "cb_employs");
    btn_takeover = knopf(ts_settings, "btn_takeover");
    auto* einst = new QVBoxLayout(ts_settings);
    einst->addWidget(cb_cardreader);
    einst->addWidget(cb_members);
    einst->addWidget(cb_employs);
    einst->addSpacing(12);
    einst->addWidget(btn_takeover, 0, Qt::AlignLeft);
    einst->addStretch();

    // member cards
    gr_members = liste(ts_members, "gr_members", 2);
    lbl_4 = new QLabel(ts_members);
    lbl_4->setObjectName(QStringLiteral("lbl_4"));
    ed_nachname = new QLineEdit(ts_members);
    ed_nachname->setObjectName(QStringLiteral("ed_nachname"));
    ed_nachname->setMaxLength(laenge_name);
    lbl_4->setBuddy(ed_nachname);
    btn_filter = knopf(ts_members, "btn_filter");
    btn_alle = knopf(ts_members, "btn_alle");
    lbl_3 = new QLabel(ts_members);
    lbl_3->setObjectName(QStringLiteral("lbl_3"));
    lbl_3->setWordWrap(true);
    btn_member = knopf(ts_members, "btn_member");
    me_members = memo(ts_members, "me_members");
    auto* filter = new QHBoxLayout;
    filter->addWidget(lbl_4);
    filter->addWidget(ed_nachname, 1);
    filter->addWidget(btn_filter);
    filter->addWidget(btn_alle);
    auto* links_m = new QVBoxLayout;
    links_m->addLayout(filter);
    links_m->addWidget(gr_members, 1);
    auto* rechts_m = new QVBoxLayout;
    rechts_m->addWidget(lbl_3);
    rechts_m->addWidget(btn_member);
    rechts_m->addWidget(me_members, 1);
    auto* seite_m = new QHBoxLayout(ts_members);
    seite_m->addLayout(links_m, 1);
    seite_m->addLayout(rechts_m, 1);

    // staff cards
    lbl_6 = new QLabel(ts_employees);
    lbl_6->setObjectName(QStringLiteral("lbl_6"));
    gr_users = liste(ts_employees, "gr_users", 1);
    lbl_5 = new QLabel(ts_employees);
    lbl_5->setObjectName(QStringLiteral("lbl_5"));
    lbl_5->setWordWrap(true);
    btn_employ = knopf(ts_employees, "btn_employ");
    me_employees = memo(ts_employees, "me_employees");
    auto* links_a = new QVBoxLayout;
    links_a->addWidget(lbl_6);
    links_a->addWidget(gr_users, 1);
    auto* rechts_a = new QVBoxLayout;
    rechts_a->addWidget(lbl_5);
    rechts_a->addWidget(btn_employ);
    rechts_a->addWidget(me_employees, 1);
    auto* seite_a = new QHBoxLayout(ts_employees);
    seite_a->addLayout(links_a, 1);
    seite_a->addLayout(rechts_a, 1);

    lbl_status = new QLabel(QStringLiteral("Cardreaderstatus"), this);
    lbl_status->setObjectName(QStringLiteral("lbl_status"));
    lbl_status->setFrameShape(QFrame::StyledPanel);
    pb_fortschritt = new QProgressBar(this);
    pb_fortschritt->setObjectName(QStringLiteral("pb_fortschritt"));
    // Matches the percentage that the terminal's fortschritt signal delivers.
    pb_fortschritt->setRange(0, 100);
    pb_fortschritt->setValue(0);
    btn_close = knopf(this, "btn_close");
    auto* unten = new QHBoxLayout;
    unten->addWidget(lbl_status, 1);
    unten->addWidget(pb_fortschritt);
    unten->addWidget(btn_close);

    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_head);
    haupt->addWidget(PageControl1, 1);
    haupt->addLayout(unten);

    connect(btn_takeover, &QPushButton::clicked, this, &Tfrm_kartenleser::einstellungen_uebernehmen);
    connect(btn_filter, &QPushButton::clicked, this, &Tfrm_kartenleser::filtern);
    connect(btn_alle, &QPushButton::clicked, this, &Tfrm_kartenleser::alle_mitglieder);
    connect(btn_member, &QPushButton::clicked, this, &Tfrm_kartenleser::mitgliedskarte_erstellen);
    connect(btn_employ, &QPushButton::clicked, this, &Tfrm_kartenleser::angestelltenkarte_erstellen);
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_kartenleser::reject);
    // Connected after the pages were added, so the change signal from the first addTab does not
    // arrive here; showEvent calls seite_gewechselt itself.
    connect(PageControl1, &QTabWidget::currentChanged, this, &Tfrm_kartenleser::seite_gewechselt);

    // Needs all the widgets above. The dialog is registered for language changes only after this,
    // and then takes on the current language.
    texte_setzen();
    resize(760, 480);
    sprachverwaltung().anmelden(this);
    sprache_anwenden(sprachverwaltung().aktuelle_sprache());
}

// Without this the language manager would keep a pointer to a destroyed dialog.
Tfrm_kartenleser::~Tfrm_kartenleser()
{
    sprachverwaltung().abmelden(this);
}

// The tabs are addressed by position, so 0, 1 and 2 must follow the order of the addTab calls in
// the constructor. One caption can serve several widgets: z_nachname is both a grid heading and
// the label of the search field.
void Tfrm_kartenleser::texte_setzen()
{
    setWindowTitle(tx(z_caption));
    lbl_head->setText(tx(z_head));
    PageControl1->setTabText(0, tx(z_settings));
    PageControl1->setTabText(1, tx(z_members));
    PageControl1->setTabText(2, tx(z_employees));
    btn_close->setText(tx(z_close));
    gr_members->setHorizontalHeaderLabels({tx(z_nachname), tx(z_vorname)});
    gr_members->setAccessibleName(ohne_zugriffstasten(tx(z_members)));
    lbl_4->setText(tx(z_nachname));
    lbl_3->setText(tx(z_hinweis_mitglied));
    btn_filter->setText(tx(z_filter));
    btn_alle->setText(tx(z_alle));
    btn_member->setText(tx(z_member));
    gr_users->setHorizontalHeaderLabels({tx(z_benutzer)});
    gr_users->setAccessibleName(ohne_zugriffstasten(tx(z_employees)));
    lbl_5->setText(tx(z_hinweis_angestellter));
    lbl_6->setText(tx(z_nur_admin));
    btn_employ->setText(tx(z_employ));
    cb_cardreader->setText(tx(z_cardreader));
    cb_members->setText(tx(z_cb_members));
    cb_employs->setText(tx(z_cb_employs));
    btn_takeover->setText(tx(z_takeover));
    me_members->setAccessibleName(tx(z_members));
    me_employees->setAccessibleName(tx(z_employees));
    lbl_status->setAccessibleName(QStringLiteral("Cardreaderstatus"));
    pb_fortschritt->setAccessibleName(QStringLiteral("Cardreaderstatus"));
}

// Runs aktion and shows a message if it throws a database error or a standard exception; the
// result is false then. Nothing is rolled back, so whatever aktion did before the exception stays
// done.
bool Tfrm_kartenleser::sicher(const std::function<void()>& aktion)
{
    try {
        aktion();
        return true;
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    } catch (const std::exception& f) {
        dialoge().meldung(QString::fromLocal8Bit(f.what()));
    }
    return false;
}

// Copies the list and fills the grid in the same order, because mitgliedskarte_erstellen uses the
// current row as an index into m_mitglieder. Showing one without the other, or sorting the grid
// alone, would put the wrong member on a card. The first row is selected so that a member is
// current at once; an empty list leaves no row.
void Tfrm_kartenleser::mitglieder_zeigen(const std::vector<TMitgliedDaten>& liste)
{
    m_mitglieder = liste;
    gr_members->setRowCount(int(liste.size()));
    for (int r = 0; r < int(liste.size()); ++r) {
        gr_members->setItem(r, 0, new QTableWidgetItem(liste[size_t(r)].Nachname));
        gr_members->setItem(r, 1, new QTableWidgetItem(liste[size_t(r)].Vorname));
    }
    if (!liste.empty())
        gr_members->selectRow(0);
}

// Takes the state from kartenleser_lesen and not from the program values, so it also serves to
// undo ticks that could not be taken over. If reading fails, the boxes keep their state.
void Tfrm_kartenleser::einstellungen_zeigen()
{
    sicher([this] {
        const TKartenleserEinstellung e = kartenleser_lesen();
        cb_cardreader->setChecked(e.Aktiv);
        cb_members->setChecked(e.FuerMitglieder);
        cb_employs->setChecked(e.FuerAngestellte);
    });
}

// Wipes what an earlier showing left behind, since the same dialog object can be closed and shown
// again. The lists are loaded before the terminal is connected and switched on.
void Tfrm_kartenleser::showEvent(QShowEvent* e)
{
    fensterposition_laden(this, fenstername);
    ed_nachname->clear();
    me_members->clear();
    me_employees->clear();
    pb_fortschritt->setValue(0);
    // Both lists are read in one action: if the members cannot be read, the users are not tried,
    // and if only the users fail, the members already shown remain.
    sicher([this] {
        mitglieder_zeigen(mitglieder_lesen({}, TMitgliederordnung7::nachname));
        const QStringList benutzer = kartenbenutzer_lesen();
        gr_users->setRowCount(int(benutzer.size()));
        for (int r = 0; r < int(benutzer.size()); ++r)
            gr_users->setItem(r, 0, new QTableWidgetItem(benutzer[r]));
        if (!benutzer.isEmpty())
            gr_users->selectRow(0);
    });
    einstellungen_zeigen();
    PageControl1->setCurrentWidget(ts_settings);
    // Called by hand because setCurrentWidget signals a change only when another page was in
    // front.
    seite_gewechselt();

    TKartenterminal& t = kartenterminal();
    // Connected before the terminal is switched on, so that a status reported during the start
    // reaches the label. The connections are remembered for done; left in place, they would double
    // when the dialog is shown again.
    m_verbindungen << connect(&t, &TKartenterminal::status_geaendert, lbl_status, &QLabel::setText);
    m_verbindungen << connect(&t, &TKartenterminal::fortschritt, pb_fortschritt,
                              [this](int, int prozent) { pb_fortschritt->setValue(prozent); });
    // The program value decides here and not the check box, which may hold a tick that was never
    // taken over. The language is set before activation, as in einstellungen_uebernehmen.
    if (programmwerte().kartenleser_aktiv) {
        t.sprache_setzen(sprache_lesen());
        t.aktiv_setzen(true);
    }
    QDialog::showEvent(e);
}

// Switches the terminal off while the label is still connected, then cuts the connections.
// Emptying m_verbindungen lets the next showEvent start with a new set.
void Tfrm_kartenleser::done(int ergebnis)
{
    kartenterminal().aktiv_setzen(false);
    for (const QMetaObject::Connection& v : std::as_const(m_verbindungen))
        disconnect(v);
    m_verbindungen.clear();
    fensterposition_speichern(this, fenstername);
    QDialog::done(ergebnis);
}

// F1 is handled here only on the settings page; on the other pages it takes the same way as any
// other key, first to eingabetaste and then to QDialog.
void Tfrm_kartenleser::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1 && PageControl1->currentWidget() == ts_settings) {
        hilfe_zeigen(hilfekontext_einstellungen);
        return;
    }
    if (eingabetaste(this, e))
        return;
    QDialog::keyPressEvent(e);
}

// Disabling the page also disables every widget on it. The check runs on each page change and each
// show, so it follows the user logged in at that time. The comparison is exact, including upper
// and lower case.
void Tfrm_kartenleser::seite_gewechselt()
{
    ts_employees->setEnabled(programmwerte().angemeldeter_benutzer == QLatin1String("Administrator"));
}

// Tries the reader first, then saves, and sets the program values last. If the reader does not
// start, nothing is saved and the boxes go back to the stored state.
void Tfrm_kartenleser::einstellungen_uebernehmen()
{
    // The braces fill Aktiv, FuerMitglieder and FuerAngestellte by position, so the order of the
    // three boxes matters.
    const TKartenleserEinstellung neu{cb_cardreader->isChecked(), cb_members->isChecked(), cb_employs->isChecked()};
    TKartenterminal& t = kartenterminal();
    bool ok = true;
    // Only a change from off to on needs the device. Asking aktiv() again afterwards is what shows
    // whether the start worked, as aktiv_setzen is called without looking at a result.
    if (!t.aktiv() && neu.Aktiv) {
        t.sprache_setzen(sprache_lesen());
        t.aktiv_setzen(true);
        ok = t.aktiv();
    }
    if (ok) {
        // Caught here and not through sicher, so that a failed save joins the same way back as a
        // reader that did not start.
        try {
            kartenleser_speichern(neu);
        } catch (const TDatenbankfehler&) {
            ok = false;
        }
    }
    if (!ok) {
        // the changes are dropped; the flags stay as they were
        einstellungen_zeigen();
        dialoge().meldung(kartenleser_hardwaremeldung());
        return;
    }
    // Reached only after a successful save. From here on the program's running values agree with
    // the stored ones, and the next showEvent reads kartenleser_aktiv to decide whether to start
    // the terminal.
    TProgrammwerte& w = programmwerte();
    w.kartenleser_aktiv = neu.Aktiv;
    w.kartenleser_fuermitglieder = neu.FuerMitglieder;
    w.kartenleser_fuerangestellte = neu.FuerAngestellte;
}

// The query runs before mitglieder_zeigen is entered, so if it throws, the previous list and grid
// stay as they were and still match. No match gives an empty grid, and writing a card then does
// nothing.
void Tfrm_kartenleser::filtern()
{
    sicher([this] { mitglieder_zeigen(mitglieder_mit_nachname(ed_nachname->text())); });
}

// Reads the members again in the same order as showEvent. The text in ed_nachname is left standing
// for another search.
void Tfrm_kartenleser::alle_mitglieder()
{
    sicher([this] { mitglieder_zeigen(mitglieder_lesen({}, TMitgliederordnung7::nachname)); });
}

// Writes a card for the member in the current row. Progress comes in through the signal connected
// in showEvent, and the outcome ends up as text in me_members.
void Tfrm_kartenleser::mitgliedskarte_erstellen()
{
    const int zeile = gr_members->currentRow();
    // currentRow is -1 when no row is current. The upper bound guards the access to m_mitglieder
    // below.
    if (m_mitglieder.empty() || zeile < 0 || zeile >= int(m_mitglieder.size()))
        return;
    // Cleared before writing starts, so that the text and progress of the previous card are not
    // taken for this one.
    me_members->clear();
    pb_fortschritt->setValue(0);
    const TKartenschreiben s = mitgliedskarte_schreiben(kartenterminal(), m_mitglieder[size_t(zeile)]);
    // The flag true asks for the member card text, where the staff method passes false. A failure
    // is described from s itself.
    const QStringList zeilen = s.ok ? kartenmemo_erfolg(true, sprache_lesen()) : kartenmemo_fehler(s);
    me_members->setPlainText(zeilen.join(QLatin1Char('\n')));
}

// Works like mitgliedskarte_erstellen, but the user name is taken from the grid cell, as no
// separate list of users is kept.
void Tfrm_kartenleser::angestelltenkarte_erstellen()
{
    // the staff page is the administrator's; a shortcut must not get round that
    if (programmwerte().angemeldeter_benutzer != QLatin1String("Administrator"))
        return;
    // A current row is enough here: showEvent puts an item into column 0 of each row, so item does
    // not return null for it.
    const int zeile = gr_users->currentRow();
    if (gr_users->rowCount() == 0 || zeile < 0)
        return;
    me_employees->clear();
    pb_fortschritt->setValue(0);
    const TKartenschreiben s = angestelltenkarte_schreiben(kartenterminal(), gr_users->item(zeile, 0)->text());
    const QStringList zeilen = s.ok ? kartenmemo_erfolg(false, sprache_lesen()) : kartenmemo_fehler(s);
    me_employees->setPlainText(zeilen.join(QLatin1Char('\n')));
}
