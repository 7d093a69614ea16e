/*
 * Edits the users' rights, one check box per right, and in a separate group the administrator's
 * password and start-up login. The user part runs on TDatenfenster: the overrides load the list,
 * show or clear a record, save it, delete it and put a refusal into words. Two static tables
 * describe the check boxes. The number of a right is both the key in m_boxen and the index into a
 * record's recht array, so showing and saving are the same loop in opposite directions. The
 * administrator group stands outside this cycle with its own flag, m_admin_geaendert, and done()
 * saves what is pending in both parts.
 */
#include "staff/frm_benutzerrechte.h"

#include "core/dialoge.h"
#include "core/hilfe.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The position is the caption number used in texte_setzen() and in the zeile field of the box
// tables, so inserting in the middle would shift the captions behind it. Entry 9, "Starten", for
// example, labels the box of TRecht::Starten. The 41 entries match the number passed to
// TDatenfenster. A double && shows one ampersand, since a single one marks an access key.
const QStringList liste_d{
    "Benutzerrechte", "Administrator Passwort", "Passwort ändern", "Login bei Programmstart", "&Übernehmen",
    "Benutzerrechte", "Benutzer ändern", "Passwort ändern", "Popup-Menü Tischeverwaltung", "Starten",
    "Schnellabrechnung", "Abrechnung", "Löschen", "Neutralisieren", "Stoppen", "Licht ein/aus", "Drinks && Snacks",
    "Menüpunkte im Hauptfenster", "Mitglieder", "Kenngrössen", "Stundensätze", "Monatsrabatt", "Artikelstammdaten",
    "Tischeverwaltung", "Tagesabschluss", "Abschlüsse", "Tischlichtsteuerung", "Gruppenschaltung", "Schalttafel",
    "Etiketten", "Tischfarben", "Länderwahl", "Tischstatistik", "Statistik löschen", "&Übernehmen", "&Schließen",
    "Wichtig : vergessen sie nicht ihr Administratorpasswort !!", "Schnellabrechnung %", "Archiv", "Inventar",
    "Chipkarte"};
// Must keep the order and the 41 entries of liste_d, because both are read with the same numbers.
const QStringList liste_e{
    "Userrights", "administrator password", "change password", "login before start application", "&take over",
    "userrights", "change user", "change password", "popup-menü tableadministration", "start table",
    "fast calculation", "calculation", "delete table", "neutralize", "stop table", "bulbon/off", "drinks && snacks",
    "menüpoints on mainwindow", "members", "parameters", "hourly rates", "game-duration", "articledatas",
    "tableadministration", "daily accounting", "all accounts", "switch tablelights", "switch groups", "switchpanel",
    "club tickets", "tablecolors", "national choice", "tablestatistic", "delete statistic", "&take over", "&close",
    "important : don't forget your administratorpassword !!", "fast calculation %", "archive", "inventory",
    "chip card"};
// Entries 0 to 6 are the refusals named by grund_text(), 7 is the delete question and 8 heads a
// failed save. Entry 9 is the placeholder of an empty password field and tells that a password is
// stored, without showing it.
const QStringList meldungen_d{
    "Der Benutzer braucht einen Namen.", "Diesen Benutzer gibt es schon:", "Der Name ist zu lang (höchstens 30 Zeichen).",
    "Das Passwort ist zu lang (höchstens 30 Zeichen).",
    "Für die Anmeldung bei Programmstart braucht der Administrator ein Passwort.",
    "Der Benutzer wurde nicht gefunden.", "Dazu fehlt Ihnen das Recht.", "Benutzer löschen?",
    "Das Speichern ist fehlgeschlagen:", "gesetzt - zum Ändern neu eingeben"};
const QStringList meldungen_e{
    "The user needs a name.", "This user exists already:", "The name is too long (30 characters at most).",
    "The password is too long (30 characters at most).",
    "The login at program start needs an administrator password.", "The user was not found.",
    "You lack the right to do this.", "Delete user?", "Saving failed:", "set - type a new one to change it"};

// A right's check box: its caption line (-1 fixed caption) and whether it is shown.
struct TRechtbox
{
    // Its number links the box to the field name, to the key in m_boxen and to the place in the
    // recht array.
    TRecht recht;
    int zeile;
    // Used when zeile is -1. Such a text is set once when the box is built and is the same in both
    // languages.
    const char* fest;
    // A hidden box is still created and kept in m_boxen, so its right is loaded and written back
    // unchanged when a user is saved.
    bool sichtbar;
};
// Shown in one column in this order. A right may stand only once in the two tables together:
// m_boxen holds one box per right, and a second entry would replace the first, which would then no
// longer be loaded or saved.
const TRechtbox tischboxen[] = {
    {TRecht::Starten, 9, nullptr, true},          {TRecht::Schnellabrechnung, 10, nullptr, false},
    {TRecht::Schnellabrechnungprozent, 37, nullptr, false},
    {TRecht::Abrechnung, 11, nullptr, true},      {TRecht::Loeschen, 12, nullptr, true},
    {TRecht::Neutralisieren, 13, nullptr, true},  {TRecht::Stoppen, 14, nullptr, true},
    {TRecht::Lichteinundaus, 15, nullptr, true},  {TRecht::DrinksundSnacks, 16, nullptr, true},
};
// Fills two columns row by row. The last five entries use fixed texts instead of caption numbers.
const TRechtbox menueboxen[] = {
    {TRecht::Mitglieder, 18, nullptr, true},        {TRecht::Kenngroessen, 19, nullptr, true},
    {TRecht::Stundensaetze, 20, nullptr, true},     {TRecht::Spieldauer, 21, nullptr, true},
    {TRecht::Artikelstamm, 22, nullptr, true},      {TRecht::Tischverwaltung, 23, nullptr, true},
    {TRecht::Tagesabschluss, 24, nullptr, true},    {TRecht::Abschluesse, 25, nullptr, true},
    {TRecht::Tischlichtsteuerung, 26, nullptr, true}, {TRecht::Gruppenschaltung, 27, nullptr, true},
    {TRecht::Schalttafel, 28, nullptr, true},       {TRecht::Etiketten, 29, nullptr, true},
    {TRecht::Tischfarben, 30, nullptr, false},      {TRecht::Laenderwahl, 31, nullptr, true},
    {TRecht::Tischstatistik, 32, nullptr, true},    {TRecht::Statistikloeschen, 33, nullptr, true},
    {TRecht::Archiv, 38, nullptr, true},            {TRecht::Inventar, 39, nullptr, true},
    {TRecht::Chipkarte, 40, nullptr, true},         {TRecht::Button1, -1, "Button 1", true},
    {TRecht::Button2, -1, "Button 2", true},        {TRecht::Button3, -1, "Button 3", true},
    {TRecht::Lohnkalkulation, -1, "Lohnakalkulation", true}, {TRecht::Protokoll, -1, "Protocol", true},
};
}

Tfrm_benutzerrechte::Tfrm_benutzerrechte(QWidget* eltern)
    : TDatenfenster(QStringLiteral("Tfrm_benutzerrechte"), QStringLiteral("frm_benutzerrechte"),
                    QStringLiteral("sh_rechte"), 41, eltern)
{
    texte().captions_setzen(liste_d, liste_e);
    texte().meldungen_setzen(meldungen_d, meldungen_e);

    gb_administrator = new QGroupBox(this);
    gb_administrator->setObjectName(QStringLiteral("gb_administrator"));
    lbl_1 = new QLabel(gb_administrator);
    lbl_1->setObjectName(QStringLiteral("lbl_1"));
    ed_adminpasswort = new QLineEdit(gb_administrator);
    ed_adminpasswort->setObjectName(QStringLiteral("ed_adminpasswort"));
    ed_adminpasswort->setEchoMode(QLineEdit::Password);
    ed_adminpasswort->setMaxLength(passwort_hoechstlaenge);
    lbl_1->setBuddy(ed_adminpasswort);
    DBCheckBox1 = new QCheckBox(gb_administrator);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    btn_takeover1 = new QPushButton(gb_administrator);
    btn_takeover1->setObjectName(QStringLiteral("btn_takeover1"));
    lbl_vergessen = new QLabel(this);
    lbl_vergessen->setObjectName(QStringLiteral("lbl_vergessen"));
    lbl_vergessen->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    auto* admin = new QGridLayout(gb_administrator);
    admin->addWidget(lbl_1, 0, 0);
    admin->addWidget(ed_adminpasswort, 0, 1);
    admin->addWidget(DBCheckBox1, 1, 0, 1, 2);
    admin->addWidget(btn_takeover1, 2, 1, Qt::AlignRight);

    gb_users = new QGroupBox(this);
    gb_users->setObjectName(QStringLiteral("gb_users"));
    // One column with the user name. Row n of the model belongs to entry n of m_liste;
    // liste_laden() fills both together.
    m_modell = new QStandardItemModel(0, 1, this);
    gr_users = new QTableView(gb_users);
    gr_users->setObjectName(QStringLiteral("gr_users"));
    gr_users->setModel(m_modell);
    gr_users->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr_users->setSelectionBehavior(QAbstractItemView::SelectRows);
    gr_users->setSelectionMode(QAbstractItemView::SingleSelection);
    gr_users->horizontalHeader()->setStretchLastSection(true);
    gr_users->horizontalHeader()->hide();
    gr_users->verticalHeader()->hide();
    gr_users->setMinimumHeight(110);
    lbl_2 = new QLabel(gb_users);
    lbl_2->setObjectName(QStringLiteral("lbl_2"));
    ed_benutzer = new QLineEdit(gb_users);
    ed_benutzer->setObjectName(QStringLiteral("ed_benutzer"));
    ed_benutzer->setMaxLength(benutzer_hoechstlaenge);
    lbl_2->setBuddy(ed_benutzer);
    lbl_3 = new QLabel(gb_users);
    lbl_3->setObjectName(QStringLiteral("lbl_3"));
    ed_passwort = new QLineEdit(gb_users);
    ed_passwort->setObjectName(QStringLiteral("ed_passwort"));
    ed_passwort->setEchoMode(QLineEdit::Password);
    ed_passwort->setMaxLength(passwort_hoechstlaenge);
    lbl_3->setBuddy(ed_passwort);
    btn_takeover2 = new QPushButton(gb_users);
    btn_takeover2->setObjectName(QStringLiteral("btn_takeover2"));
    auto* users = new QGridLayout(gb_users);
    users->addWidget(gr_users, 0, 0, 1, 2);
    users->addWidget(navigator(), 1, 0, 1, 2);
    users->addWidget(lbl_2, 2, 0);
    users->addWidget(ed_benutzer, 2, 1);
    users->addWidget(lbl_3, 3, 0);
    users->addWidget(ed_passwort, 3, 1);
    users->addWidget(btn_takeover2, 4, 1, Qt::AlignRight);

    // Builds the boxes of one table into a group. n counts only visible boxes, so a hidden one
    // leaves no gap: in the menu group Tischfarben is the 13th entry but hidden, so Laenderwahl
    // gets n = 12 and lands in row 12 / 2 = 6, column 12 % 2 = 0.
    auto boxen_bauen = [this](QGroupBox* gruppe, const TRechtbox* von, const TRechtbox* bis, int spalten) {
        auto* raster = new QGridLayout(gruppe);
        int n = 0;
        for (const TRechtbox* b = von; b != bis; ++b) {
            auto* box = new QCheckBox(gruppe);
            box->setObjectName(QStringLiteral("cb_") + rechtefeldnamen().at(int(b->recht)));
            if (b->fest)
                box->setText(QString::fromLatin1(b->fest));
            box->setVisible(b->sichtbar);
            m_boxen.insert(int(b->recht), box);
            // clicked comes from the user only, while setChecked() in satz_zeigen() and
            // neu_vorbereiten() does not raise it. With toggled, merely showing another user would
            // count as a change.
            connect(box, &QCheckBox::clicked, this, &TDatenfenster::geaendert);
            if (b->sichtbar) {
                raster->addWidget(box, n / spalten, n % spalten);
                ++n;
            }
        }
    };
    gb_tische = new QGroupBox(this);
    gb_tische->setObjectName(QStringLiteral("gb_tische"));
    boxen_bauen(gb_tische, std::begin(tischboxen), std::end(tischboxen), 1);
    gb_menue = new QGroupBox(this);
    gb_menue->setObjectName(QStringLiteral("gb_menue"));
    boxen_bauen(gb_menue, std::begin(menueboxen), std::end(menueboxen), 2);

    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    auto* btn_hilfe = new QPushButton(QStringLiteral("?"), this);
    btn_hilfe->setObjectName(QStringLiteral("btn_hilfe"));
    btn_hilfe->setAccessibleName(QStringLiteral("Hilfe"));
    btn_hilfe->setToolTip(QStringLiteral("F1"));
    // Keeps Enter in a text field from pressing one of these buttons through QDialog's default
    // button.
    for (QPushButton* b : {btn_takeover1, btn_takeover2, btn_close, btn_hilfe})
        b->setAutoDefault(false);

    auto* links = new QVBoxLayout;
    links->addWidget(gb_administrator);
    links->addWidget(lbl_vergessen);
    links->addWidget(gb_users, 1);
    auto* rechts = new QVBoxLayout;
    auto* boxen = new QHBoxLayout;
    boxen->addWidget(gb_tische, 0, Qt::AlignTop);
    boxen->addWidget(gb_menue, 1);
    rechts->addLayout(boxen, 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(btn_hilfe);
    unten->addStretch();
    unten->addWidget(btn_close);
    rechts->addLayout(unten);
    auto* haupt = new QHBoxLayout(this);
    haupt->addLayout(links, 2);
    haupt->addLayout(rechts, 3);

    grid_verbinden(gr_users);
    // textEdited, unlike textChanged, is not raised by setText() or clear(), so filling the fields
    // from a record does not mark it as changed.
    connect(ed_benutzer, &QLineEdit::textEdited, this, &TDatenfenster::geaendert);
    connect(ed_passwort, &QLineEdit::textEdited, this, &TDatenfenster::geaendert);
    // The administrator fields do not go through geaendert(), which is about the user record.
    // Their flag is read by done() and reset by administrator_zeigen().
    connect(ed_adminpasswort, &QLineEdit::textEdited, this, [this] { m_admin_geaendert = true; });
    connect(DBCheckBox1, &QCheckBox::clicked, this, [this] { m_admin_geaendert = true; });
    connect(btn_takeover1, &QPushButton::clicked, this, &Tfrm_benutzerrechte::administrator_uebernehmen);
    connect(btn_takeover2, &QPushButton::clicked, this, &TDatenfenster::anwenden);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_hilfe, &QPushButton::clicked, this, [] { hilfe_zeigen(290); });
    // Has to follow the widgets and boxen_bauen(), since it writes to all labels and looks the
    // boxes up in m_boxen.
    texte_setzen();
    resize(900, 560);
}

void Tfrm_benutzerrechte::texte_setzen()
{
    setWindowTitle(tx(0));
    gb_administrator->setTitle(tx(1));
    lbl_1->setText(tx(2));
    DBCheckBox1->setText(tx(3));
    btn_takeover1->setText(tx(4));
    gb_users->setTitle(tx(5));
    lbl_2->setText(tx(6));
    lbl_3->setText(tx(7));
    gb_tische->setTitle(tx(8));
    gb_menue->setTitle(tx(17));
    btn_takeover2->setText(tx(34));
    btn_close->setText(tx(35));
    lbl_vergessen->setText(tx(36));
    gr_users->setAccessibleName(ohne_zugriffstasten(tx(5)));
    // Walks both tables. The end pointer is chosen by comparing the start, because the two arrays
    // differ in length. Hidden boxes get their caption too; entries with -1 keep their fixed text.
    for (const auto* liste : {std::begin(tischboxen), std::begin(menueboxen)}) {
        const TRechtbox* ende = liste == std::begin(tischboxen) ? std::end(tischboxen) : std::end(menueboxen);
        for (const TRechtbox* b = liste; b != ende; ++b)
            if (b->zeile >= 0)
                m_boxen.value(int(b->recht))->setText(tx(b->zeile));
    }
    ed_adminpasswort->setPlaceholderText(msg(9));
}

// Fills the administrator group from the stored data and drops unsaved input. The flag is reset
// before reading, so it is cleared even if the read throws. Without an administrator record the
// group is disabled and the box unchecked. The password field stays empty; its placeholder tells
// whether one is set.
void Tfrm_benutzerrechte::administrator_zeigen()
{
    m_admin_geaendert = false;
    ed_adminpasswort->clear();
    const auto admin = administrator_lesen();
    gb_administrator->setEnabled(admin.has_value());
    DBCheckBox1->setChecked(admin && admin->Login);
    ed_adminpasswort->setPlaceholderText(admin && admin->passwort_gesetzt ? msg(9) : QString());
}

// Saves the administrator group and returns false if it was refused or failed, which makes done()
// keep the window open. A message has been shown for a missing right or a refusal by then.
bool Tfrm_benutzerrechte::administrator_uebernehmen()
{
    if (!hat_recht(TRecht::Benutzerrechte)) {
        dialoge().meldung(msg(6));
        return false;
    }
    // The password is passed on exactly as typed, without trimming. Because an empty field means
    // "keep", this window cannot remove a stored password.
    const QString eingabe = ed_adminpasswort->text();
    // an empty entry keeps the stored password
    const std::optional<QString> passwort = eingabe.isEmpty() ? std::nullopt : std::optional<QString>(eingabe);
    TErgebnis e;
    // sicher() returning false means the call itself failed, with msg(8) as its heading. A refusal
    // by the rules is a normal return and arrives in e, so both have to be checked.
    if (!sicher(msg(8), [&] { e = administrator_speichern(passwort, DBCheckBox1->isChecked()); }))
        return false;
    if (!e.ok()) {
        dialoge().meldung(grund_text(e));
        return false;
    }
    // Shows the stored state again, which also clears the typed password and the flag. Saving has
    // already succeeded at this point, so a failure here does not change the result.
    sicher(QString(), [this] { administrator_zeigen(); });
    return true;
}

// benutzer_lesen() runs before the rows are removed: if it throws, m_liste and the grid both keep
// their old content and still match row by row.
void Tfrm_benutzerrechte::liste_laden()
{
    m_liste = benutzer_lesen();
    m_modell->removeRows(0, m_modell->rowCount());
    for (const TBenutzerzeile& z : std::as_const(m_liste))
        m_modell->appendRow(new QStandardItem(z.Benutzer));
}

// Shows the user of a row. For a row outside the list, such as -1 with no users, an empty record
// clears the fields and they are disabled. The password field stays empty and only its placeholder
// tells whether a password is set.
void Tfrm_benutzerrechte::satz_zeigen(int zeile)
{
    const bool da = zeile >= 0 && zeile < m_liste.size();
    const TBenutzerzeile z = da ? m_liste.at(zeile) : TBenutzerzeile{};
    ed_benutzer->setText(z.Benutzer);
    ed_passwort->clear();
    ed_passwort->setPlaceholderText(z.passwort_gesetzt ? msg(9) : QString());
    // Covers the hidden boxes as well, which satz_speichern() relies on when it reads the rights
    // back from the boxes.
    for (auto it = m_boxen.constBegin(); it != m_boxen.constEnd(); ++it)
        it.value()->setChecked(z.recht[size_t(it.key())]);
    for (QWidget* w : std::initializer_list<QWidget*>{ed_benutzer, ed_passwort, gb_tische, gb_menue})
        w->setEnabled(da);
}

// Clears the fields for a new user, who starts with every box off, the hidden ones included. The
// fields are enabled here because satz_zeigen() may have disabled them when the list was empty.
bool Tfrm_benutzerrechte::neu_vorbereiten()
{
    ed_benutzer->clear();
    ed_passwort->clear();
    ed_passwort->setPlaceholderText(QString());
    for (QCheckBox* b : std::as_const(m_boxen))
        b->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*>{ed_benutzer, ed_passwort, gb_tische, gb_menue})
        w->setEnabled(true);
    ed_benutzer->setFocus();
    return true;
}

// Collects the record from the fields and saves it. For a changed user the old name goes along as
// bisher, so that a rename finds its record; for a new user bisher stays empty. Renaming "Anna" to
// "Anne" with no password typed passes "Anna", a record named "Anne" and no password.
TErgebnis Tfrm_benutzerrechte::satz_speichern(bool neu)
{
    TBenutzerzeile z;
    z.Benutzer = ed_benutzer->text();
    for (auto it = m_boxen.constBegin(); it != m_boxen.constEnd(); ++it)
        z.recht[size_t(it.key())] = it.value()->isChecked();
    QString bisher;
    if (!neu) {
        const TBenutzerzeile alt = m_liste.value(aktuelle_zeile());
        bisher = alt.Benutzer;
        // The window has no field for Type, so it is carried over; otherwise saving would replace
        // it with the default.
        z.Type = alt.Type;
        // rights the window does not offer stay as they are
        z.recht[size_t(TRecht::Benutzerrechte)] = alt.recht[size_t(TRecht::Benutzerrechte)];
    }
    const QString eingabe = ed_passwort->text();
    // a new user gets the typed password (empty allowed); a changed one keeps it unless one is typed
    std::optional<QString> passwort;
    // For a changed user nullopt means "keep the password", so an empty field must not be passed
    // on as an empty password.
    if (neu || !eingabe.isEmpty())
        passwort = eingabe;
    // On a refusal the typed password stays in the field, so the user can correct the name and
    // save again without retyping it.
    const TErgebnis e = benutzer_speichern(bisher, z, passwort);
    if (e.ok())
        ed_passwort->clear();
    return e;
}

TErgebnis Tfrm_benutzerrechte::satz_loeschen(int zeile)
{
    return benutzer_loeschen(m_liste.value(zeile).Benutzer);
}

QString Tfrm_benutzerrechte::loeschfrage(int zeile) const
{
    return msg(7) + QLatin1Char('\n') + m_liste.value(zeile).Benutzer;
}

// Turns a refusal into the message of the current language. A doubled name is appended from
// datum(0); reasons without a text of their own are shown as a failed save with datum(0) as
// detail.
QString Tfrm_benutzerrechte::grund_text(const TErgebnis& e) const
{
    switch (e.grund) {
    case benutzergrund::name_leer: return msg(0);
    case benutzergrund::name_doppelt: return msg(1) + QLatin1Char(' ') + e.datum(0);
    case benutzergrund::name_zu_lang: return msg(2);
    case benutzergrund::passwort_zu_lang: return msg(3);
    case benutzergrund::passwort_fuer_login: return msg(4);
    case benutzergrund::nicht_gefunden: return msg(5);
    case benutzergrund::kein_recht: return msg(6);
    default: return msg(8) + QLatin1Char('\n') + e.datum(0);
    }
}

// The button of the user group can be pressed only while the record has unsaved changes.
void Tfrm_benutzerrechte::zustand_geaendert()
{
    btn_takeover2->setEnabled(geaendert_offen());
}

void Tfrm_benutzerrechte::showEvent(QShowEvent* e)
{
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Reloading then would wipe input that is not saved yet.
    if (!e->spontaneous()) {
        sicher(QString(), [this] { administrator_zeigen(); });
        starten(0);
    }
    TDatenfenster::showEvent(e);
}

// The close button ends here too, through reject(). The administrator group goes first; if it is
// refused, the user record is not tried and stays marked as changed.
void Tfrm_benutzerrechte::done(int r)
{
    // pending edits of both groups are saved on closing; a refused save keeps the window open
    if (m_admin_geaendert && !administrator_uebernehmen())
        return;
    if (geaendert_offen() && !anwenden())
        return;
    TDatenfenster::done(r);
}
