/*
 * Lists the tables with their light connections, lets staff assign, clear and switch them, and
 * edits the switch setting and the relay board's address. One reading fills both m_liste and the
 * grid, and the selected row is the index into both. A changed connection stays pending until
 * anwenden, and a light cannot be switched while a change is pending. The address takes its own
 * path: oeffnen reads it on each showing, and done checks and writes it on closing.
 */
#include "lights/frm_lichtsteuerung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "core/benachrichtiger.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/hilfe.h"
#include "core/sprachen.h"
#include "lights/lichtanschluss.h"
#include "lights/lichtschaltung.h"
#include "lights/lichttexte.h"

namespace {
const QString fenstername = QStringLiteral("frm_lichtsteuerung");
constexpr int hilfekontext = 190;

// Positions in liste_d and liste_e, which must stay in step with the order there. The jump from 9
// to 13 leaves out the list entries 10 to 12, which have no name here.
enum Zeile {
    z_caption = 0,
    z_tischnummer = 1,
    z_anschluss_spalte = 2,
    z_box1 = 3,
    z_anschluss = 4,
    z_automatisch = 5,
    z_delete = 6,
    z_uebernehmen = 7,
    z_lichtein = 8,
    z_lichtaus = 9,
    z_uebernehmen1 = 13,
    z_close = 14,
};

// Positions in both message lists. Switching on takes 0 and 1, switching off takes 2 and 3, so the
// two directions can be worded differently.
enum Meldung {
    m_erst_uebernehmen = 0,
    m_kein_anschluss = 1,
    m_aus_erst_uebernehmen = 2,
    m_aus_kein_anschluss = 3,
    m_keine_adresse = 4,
    m_naechster_start = 5,
};

// Both languages need the same 15 entries in the same order, since one index serves for either. An
// & marks the access key of a button.
const QStringList& liste_d()
{
    static const QStringList l{"Tischlichtsteuerung",
                               "Tischnummer",
                               "Anschluss",
                               "Tisch einen Anschluss zuordnen",
                               "Anschluss",
                               "automatische &Vergabe",
                               "&Löschen",
                               "&Übernehmen",
                               "Li&cht ein",
                               "Lic&ht aus",
                               "Lichtsteuerung aktivieren + Comport wählen",
                               "Lichtsteuerung eingeschaltet",
                               "Schaltzeit [msec] :",
                               "&Übernehmen",
                               "&Schließen"};
    return l;
}

const QStringList& liste_e()
{
    static const QStringList l{"Tablelightcontrol",
                               "Tablenumber",
                               "Connection",
                               "set switchconnection for Tables",
                               "connection",
                               "&set automaticly",
                               "&delete",
                               "&take over",
                               "&light on",
                               "l&ight off",
                               "activate switchcontrol and set ComPort",
                               "switchcontrol activated",
                               "switchtime [msec] :",
                               "&take over",
                               "&close"};
    return l;
}

// In the address message %1 is the text that was typed and %2 the address that stays in force; a
// translation has to keep both marks.
const QStringList& meldungen_d()
{
    static const QStringList l{"Daten müssen zuerst übernommen werden !",
                               "Kein Anschluss ausgewählt !",
                               "Daten müssen zuerst übernommen werden",
                               "kein Anschluß ausgewählt",
                               "„%1“ ist keine IP-Adresse (zum Beispiel 192.168.0.200).\n"
                               "Die Adresse bleibt „%2“.",
                               "Die geänderte Adresse gilt ab dem nächsten Start."};
    return l;
}

const QStringList& meldungen_e()
{
    static const QStringList l{"first you have to take over changes !",
                               "no connection selected !",
                               "Daten müssen zuerst übernommen werden",
                               "kein Anschluß ausgewählt",
                               "\"%1\" is not an IP address (for example 192.168.0.200).\n"
                               "The address stays \"%2\".",
                               "The changed address is used from the next start."};
    return l;
}

QPushButton* knopf(QWidget* eltern, const char* name)
{
    auto* b = new QPushButton(eltern);
    b->setObjectName(QLatin1String(name));
    // Buttons in a QDialog are auto-default, so Enter in a field would click one of them.
    // Switching this off keeps Enter from triggering an action.
    b->setAutoDefault(false);
    return b;
}

QLabel* beschriftung(QWidget* eltern, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, eltern);
    l->setObjectName(QLatin1String(name));
    return l;
}
}

Tfrm_lichtsteuerung::Tfrm_lichtsteuerung(QWidget* eltern)
    : TDatenfenster(QStringLiteral("Tfrm_lichtsteuerung"), fenstername, QStringLiteral("sh_licht"), 15, eltern,
                    {TDatensatznavigator::erster, TDatensatznavigator::vorheriger, TDatensatznavigator::naechster,
                     TDatensatznavigator::letzter})
{
    // The lists have to be in place before texte_setzen runs at the end of the constructor,
    // because tx takes the captions from them.
    texte().captions_setzen(liste_d(), liste_e());
    texte().meldungen_setzen(meldungen_d(), meldungen_e());
    texte().gespeicherte_listen = {QStringLiteral("sh_own"), QStringLiteral("sh_sm_own")};

    lbl_head = beschriftung(this, "lbl_head");
    QFont kopf = lbl_head->font();
    kopf.setBold(true);
    kopf.setPointSizeF(kopf.pointSizeF() * 1.5);
    lbl_head->setFont(kopf);

    gr_anschluss = new QTableView(this);
    gr_anschluss->setObjectName(QStringLiteral("gr_anschluss"));
    gr_anschluss->setModel(&m_modell);
    // The grid only displays. A connection is changed through cb_line, so that every change passes
    // through the pending state and anwenden.
    gr_anschluss->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr_anschluss->setAlternatingRowColors(true);
    gr_anschluss->verticalHeader()->hide();
    gr_anschluss->horizontalHeader()->setStretchLastSection(true);
    gr_anschluss->setMinimumSize(240, 320);
    grid_verbinden(gr_anschluss);

    // --- a table and its connection ---
    auto* box1 = new QGroupBox(this);
    box1->setObjectName(QStringLiteral("gb_box1"));
    lbl_box1 = beschriftung(box1, "lbl_box1");
    QFont fett = lbl_box1->font();
    fett.setBold(true);
    lbl_box1->setFont(fett);
    lbl_anschluss = beschriftung(box1, "lbl_anschluss");
    cb_line = new QComboBox(box1);
    cb_line->setObjectName(QStringLiteral("cb_line"));
    // Filled upwards without gaps, so the index is the number minus anschluss_min: with a minimum
    // of 1, connection 5 sits at index 4. satz_zeigen relies on this order, while satz_speichern
    // reads the number from the item data.
    for (int n = anschluss_min; n <= anschluss_max; ++n)
        cb_line->addItem(QString::number(n), n);
    // Adding the first item to an empty box selects it. This goes back to no selection, and it
    // comes before the connect below so that it does not count as an edit.
    cb_line->setCurrentIndex(-1);
    cb_line->setMaxVisibleItems(20);
    lbl_anschluss->setBuddy(cb_line);
    // This signal also fires when code changes the index, not only when the user picks an entry.
    connect(cb_line, &QComboBox::currentIndexChanged, this, &TDatenfenster::geaendert);
    btn_automatisch = knopf(box1, "btn_automatisch");
    btn_delete = knopf(box1, "btn_delete");
    btn_uebernehmen = knopf(box1, "btn_uebernehmen");
    btn_lichtein = knopf(box1, "btn_lichtein");
    btn_lichtaus = knopf(box1, "btn_lichtaus");
    auto* b1 = new QGridLayout(box1);
    b1->addWidget(lbl_box1, 0, 0, 1, 2);
    b1->addWidget(lbl_anschluss, 1, 0);
    b1->addWidget(cb_line, 1, 1);
    b1->addWidget(navigator(), 2, 0, 1, 2);
    b1->addWidget(btn_uebernehmen, 3, 0);
    b1->addWidget(btn_delete, 3, 1);
    b1->addWidget(btn_automatisch, 4, 0, 1, 2);
    b1->addWidget(btn_lichtein, 5, 0);
    b1->addWidget(btn_lichtaus, 5, 1);

    // --- the USB cards' switch ---
    auto* box2 = new QGroupBox(this);
    box2->setObjectName(QStringLiteral("gb_box2"));
    DBCheckBox1 = new QCheckBox(QStringLiteral("Lichtsteuerung eingeschaltet"), box2);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    btn_uebernehmen1 = knopf(box2, "btn_uebernehmen1");
    auto* b2 = new QHBoxLayout(box2);
    b2->addWidget(DBCheckBox1, 1);
    b2->addWidget(btn_uebernehmen1);

    // --- the relay board ---
    auto* box3 = new QGroupBox(this);
    box3->setObjectName(QStringLiteral("gb_box3"));
    lbl_ip = beschriftung(box3, "lbl_ip", QStringLiteral("IP:"));
    ed_ipadresse = new QLineEdit(box3);
    ed_ipadresse->setObjectName(QStringLiteral("ed_ipadresse"));
    ed_ipadresse->setMaxLength(45);
    lbl_ip->setBuddy(ed_ipadresse);
    lbl_manufacture = beschriftung(box3, "lbl_manufacture", QStringLiteral("Manufacture :"));
    lbl_hersteller = beschriftung(box3, "lbl_hersteller");
    lbl_hersteller->setText(
        QStringLiteral("<a href=\"https://www.robot-electronics.co.uk\">Robot Electronics</a>"));
    lbl_hersteller->setTextInteractionFlags(Qt::TextBrowserInteraction);
    lbl_hersteller->setOpenExternalLinks(true);
    lbl_relais = beschriftung(box3, "lbl_relais", QStringLiteral("24 Relais"));
    lbl_geraetezustand = beschriftung(box3, "lbl_geraetezustand");
    lbl_geraetezustand->setWordWrap(true);
    auto* b3 = new QGridLayout(box3);
    b3->addWidget(lbl_ip, 0, 0);
    b3->addWidget(ed_ipadresse, 0, 1, 1, 2);
    b3->addWidget(lbl_manufacture, 1, 0);
    b3->addWidget(lbl_hersteller, 1, 1);
    b3->addWidget(lbl_relais, 1, 2);
    b3->addWidget(lbl_geraetezustand, 2, 0, 1, 3);
    // textEdited reports typing only and stays silent on setText. That is why oeffnen and
    // adresse_sichern call geraetezustand_zeigen themselves after setting the field.
    connect(ed_ipadresse, &QLineEdit::textEdited, this, &Tfrm_lichtsteuerung::geraetezustand_zeigen);

    btn_close = knopf(this, "btn_close");

    connect(btn_automatisch, &QPushButton::clicked, this, &Tfrm_lichtsteuerung::automatisch_vergeben);
    connect(btn_delete, &QPushButton::clicked, this, &Tfrm_lichtsteuerung::anschluss_loeschen);
    connect(btn_uebernehmen, &QPushButton::clicked, this, [this] { anwenden(); });
    connect(btn_lichtein, &QPushButton::clicked, this, [this] { licht_schalten(true); });
    connect(btn_lichtaus, &QPushButton::clicked, this, [this] { licht_schalten(false); });
    connect(btn_uebernehmen1, &QPushButton::clicked, this, &Tfrm_lichtsteuerung::einstellungen_uebernehmen);
    // reject leads to done, so this button also checks the address and stores the window position.
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);
    // The device answers some time after a command was queued, so the state shown is renewed by
    // this notice and not by the button.
    connect(&benachrichtiger(), &TBenachrichtiger::lichtgeraet_geaendert, this,
            &Tfrm_lichtsteuerung::geraetezustand_zeigen);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(box1);
    rechts->addWidget(box2);
    rechts->addWidget(box3);
    rechts->addStretch(1);
    auto* inhalt = new QHBoxLayout;
    inhalt->addWidget(gr_anschluss, 1);
    inhalt->addLayout(rechts);
    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_head);
    haupt->addLayout(inhalt, 1);
    haupt->addLayout(unten);

    texte_setzen();
    enter_als_tab(this);
    resize(760, 560);
    fensterposition_laden(this, fenstername);
    sprachverwaltung().anmelden(this);
    sprache_anwenden(sprachverwaltung().aktuelle_sprache());
}

// The constructor registered this window for language changes; it has to be withdrawn before the
// object is gone.
Tfrm_lichtsteuerung::~Tfrm_lichtsteuerung()
{
    sprachverwaltung().abmelden(this);
}

// Can be repeated at any time, since it only sets texts again from the active language. The device
// state is rebuilt at the end because its text depends on the language too.
void Tfrm_lichtsteuerung::texte_setzen()
{
    setWindowTitle(tx(z_caption));
    lbl_head->setText(tx(z_caption));
    spaltentitel_setzen();
    lbl_box1->setText(tx(z_box1));
    lbl_anschluss->setText(tx(z_anschluss));
    btn_automatisch->setText(tx(z_automatisch));
    btn_delete->setText(tx(z_delete));
    btn_uebernehmen->setText(tx(z_uebernehmen));
    btn_lichtein->setText(tx(z_lichtein));
    btn_lichtaus->setText(tx(z_lichtaus));
    btn_uebernehmen1->setText(tx(z_uebernehmen1));
    btn_close->setText(tx(z_close));
    navigator()->hinweise_setzen(texte().hints.aktiv);
    // The & of an access key would be read out as part of the name, so it is removed for assistive
    // technology.
    gr_anschluss->setAccessibleName(ohne_zugriffstasten(tx(z_caption)));
    lbl_hersteller->setAccessibleName(QStringLiteral("Robot Electronics"));
    geraetezustand_zeigen();
}

void Tfrm_lichtsteuerung::spaltentitel_setzen()
{
    m_modell.setHorizontalHeaderLabels(
        {texte().sh.aktiv.value(z_tischnummer), texte().sh.aktiv.value(z_anschluss_spalte)});
}

void Tfrm_lichtsteuerung::oeffnen()
{
    // The address as read is kept apart from the field: adresse_sichern compares against it to see
    // whether anything was typed, and restores it after a refused entry.
    m_gespeicherte_adresse = relaisadresse_lesen();
    ed_ipadresse->setText(m_gespeicherte_adresse);
    // If reading the setting fails, setChecked is not reached and the box keeps its previous
    // state.
    sicher(QString(), [this] { DBCheckBox1->setChecked(lichtschaltung_lesen()); });
    // Reopening returns to the row selected before; a negative row, meaning none, becomes 0, the
    // first one.
    starten(qMax(0, aktuelle_zeile()));
    geraetezustand_zeigen();
}

// Grid row n and m_liste[n] must describe the same table, because satz_zeigen, satz_speichern and
// licht_schalten use the row as an index. Both are therefore filled from the same reading, in the
// same order.
void Tfrm_lichtsteuerung::liste_laden()
{
    m_liste = tischanschluesse_lesen();
    // Removing the rows keeps the columns and the view's column settings, which clear() would
    // drop.
    m_modell.removeRows(0, m_modell.rowCount());
    for (const TTischanschluss& t : m_liste) {
        auto* nummer = new QStandardItem(QString::number(t.Tischnummer));
        // A table without a connection gets an empty cell. The number is not checked here, so one
        // outside the permitted range is visible in the grid although the box cannot show it.
        auto* anschluss = new QStandardItem(t.Anschluss ? QString::number(*t.Anschluss) : QString());
        nummer->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        anschluss->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_modell.appendRow({nummer, anschluss});
    }
    spaltentitel_setzen();
}

void Tfrm_lichtsteuerung::satz_zeigen(int zeile)
{
    // Covers an empty list and no selection; the index below would otherwise run outside m_liste.
    if (zeile < 0 || zeile >= satzanzahl()) {
        cb_line->setCurrentIndex(-1);
        return;
    }
    // a stored number outside 1..40 cannot be chosen: the box stays empty
    const std::optional<int> a = m_liste[size_t(zeile)].Anschluss;
    // With the range 1 to 40, connection 1 gives index 0 and connection 40 gives index 39; -1
    // selects nothing.
    cb_line->setCurrentIndex(a && anschluss_gueltig(*a) ? *a - anschluss_min : -1);
}

TErgebnis Tfrm_lichtsteuerung::satz_speichern(bool)
{
    const int zeile = aktuelle_zeile();
    // Without a row there is nothing to write, which counts as success so that the caller can go
    // on.
    if (zeile < 0 || zeile >= satzanzahl())
        return TErgebnis::erfolg();
    const int i = cb_line->currentIndex();
    // An empty box is passed on as nullopt, meaning no connection. anschluss_loeschen depends on
    // this.
    return anschluss_setzen(m_liste[size_t(zeile)].Tischnummer,
                            i >= 0 ? std::optional<int>(cb_line->itemData(i).toInt()) : std::nullopt);
}

QString Tfrm_lichtsteuerung::grund_text(const TErgebnis& e) const
{
    // Only the range error gets a text of this window; other reasons are worded by the base class.
    if (e.grund == grund_anschluss_bereich)
        return msg(m_kein_anschluss);
    return TDatenfenster::grund_text(e);
}

// The buttons for a single table follow the selection, the apply button follows a pending change.
// Automatic assignment needs no selected row, only a list that is not empty.
void Tfrm_lichtsteuerung::zustand_geaendert()
{
    const bool satz = aktuelle_zeile() >= 0;
    cb_line->setEnabled(satz);
    btn_delete->setEnabled(satz);
    btn_uebernehmen->setEnabled(geaendert_offen());
    btn_lichtein->setEnabled(satz);
    btn_lichtaus->setEnabled(satz);
    btn_automatisch->setEnabled(satzanzahl() > 0);
}

void Tfrm_lichtsteuerung::anschluss_loeschen()
{
    if (aktuelle_zeile() < 0)
        return;
    cb_line->setCurrentIndex(-1);
    // Needed besides the line above: if the box is already empty, setCurrentIndex changes nothing
    // and sends no signal. That happens with a stored number outside the range, say 50, which
    // could then not be deleted.
    geaendert();
    anwenden();
}

void Tfrm_lichtsteuerung::automatisch_vergeben()
{
    // a pending edit is posted first; a refused one stops here
    if (!anwenden())
        return;
    // Remembered before the assignment so that the reloaded list opens on the same row. If the
    // assignment fails, nothing is reloaded and the list stays as shown.
    const int zeile = aktuelle_zeile();
    if (sicher(ohne_zugriffstasten(btn_automatisch->text()), [] { anschluesse_automatisch_vergeben(); }))
        starten(zeile);
}

void Tfrm_lichtsteuerung::licht_schalten(bool ein)
{
    // The command below uses the number from m_liste, not the one in the box. With 5 in the list
    // and 7 just picked, light 5 would be switched while the window shows 7.
    if (geaendert_offen()) {
        dialoge().meldung(msg(ein ? m_erst_uebernehmen : m_aus_erst_uebernehmen));
        return;
    }
    const int zeile = aktuelle_zeile();
    const std::optional<int> a =
        zeile >= 0 && zeile < satzanzahl() ? m_liste[size_t(zeile)].Anschluss : std::nullopt;
    // Reached both without a selected row and with a table that has no connection; the same
    // message serves for either.
    if (!a) {
        dialoge().meldung(msg(ein ? m_kein_anschluss : m_aus_kein_anschluss));
        return;
    }
    // queued: the state shown below changes when the device has answered
    if (ein)
        lichtschaltung().licht_ein(*a);
    else
        lichtschaltung().licht_aus(*a);
}

void Tfrm_lichtsteuerung::einstellungen_uebernehmen()
{
    // The check box has no effect until this button is pressed. A state that was not applied is
    // replaced by the stored one at the next showing.
    const bool an = DBCheckBox1->isChecked();
    sicher(ohne_zugriffstasten(btn_uebernehmen1->text()), [an] { lichteinstellungen_uebernehmen(an); });
}

// Gives false only for a refused address. An unchanged, an emptied and a newly written one all
// give true.
bool Tfrm_lichtsteuerung::adresse_sichern()
{
    const QString adresse = ed_ipadresse->text().trimmed();
    // Both sides are trimmed, so blanks typed around an unchanged address cause neither a check
    // nor a write.
    if (adresse == m_gespeicherte_adresse.trimmed())
        return true;
    // empty: no relay board, the USB cards are used from the next start
    if (!adresse.isEmpty() && !relaisadresse_gueltig(adresse)) {
        dialoge().meldung(msg(m_keine_adresse).arg(adresse, m_gespeicherte_adresse));
        ed_ipadresse->setText(m_gespeicherte_adresse);
        geraetezustand_zeigen();
        return false;
    }
    relaisadresse_schreiben(adresse);
    // Follows the write, so that a second call finds the address unchanged and returns at once.
    m_gespeicherte_adresse = adresse;
    return true;
}

void Tfrm_lichtsteuerung::geraetezustand_zeigen()
{
    const int s = sprache_lesen();
    QString text = geraetezustand_text(s);
    // Compares the field with the host the running light control uses, not with the stored
    // address. After a new address has been saved and the window reopened, the hint therefore
    // still appears until a start has taken the address over.
    if (ed_ipadresse->text().trimmed() != lichtschaltung().relaisboard_host())
        text += QLatin1Char('\n') + msg(m_naechster_start);
    lbl_geraetezustand->setText(text);
}

void Tfrm_lichtsteuerung::showEvent(QShowEvent* e)
{
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Reloading then would overwrite an address just typed.
    if (!e->spontaneous())
        oeffnen();
    TDatenfenster::showEvent(e);
}

void Tfrm_lichtsteuerung::keyPressEvent(QKeyEvent* e)
{
    // Only F1 without modifier keys opens the help; combinations such as Shift+F1 go on to the
    // base class.
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        hilfe_zeigen(hilfekontext);
        return;
    }
    TDatenfenster::keyPressEvent(e);
}

void Tfrm_lichtsteuerung::done(int ergebnis)
{
    // Comes before the base class closes the window, so a message about the address appears while
    // it is still open. A refused address does not stop the closing: the stored one stays in
    // force.
    adresse_sichern();
    fensterposition_speichern(this, fenstername);
    TDatenfenster::done(ergebnis);
}
