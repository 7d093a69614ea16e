/*
 * Shows the login dialog and turns a typed name and password, or the data of a staff card, into a
 * login attempt. Both ways, anmelden() and karte_lesen(), hand their TErgebnis to
 * ergebnis_zeigen(), which closes the dialog on success and otherwise reports the reason. The
 * dialog uses the card terminal between showEvent() and hideEvent(), provided the program settings
 * switch the reader on for staff. After a refused attempt a waiting time may apply; the login
 * button then stays disabled until m_pause runs out. The start-up variant differs in its window
 * names and in the flag it sets on success.
 */
#include "staff/frm_anmeldung.h"

#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/kartenterminal.h"
#include "core/programmwerte.h"
#include "staff/benutzer.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Positions in liste_d and liste_e. This order, the order of both lists and the 5 given to
// TSprachfenster belong together, so a new caption has to be added in all of them.
enum Zeile { z_caption = 0, z_user, z_passwort, z_anmelden, z_close };

const QStringList liste_d{"Anmelden", "Benutzer wählen", "Passwort eingeben", "&Anmelden", "&Schließen"};
const QStringList liste_e{"Login", "select user", "password", "&login", "&close"};

// messages: 0 wrong login (two lines), 1 invalid card, 2 wait, 3 database
const QStringList meldungen_d{"login failed\nfalsches Login", "Keine gültigen Kartendaten!",
                              "Bitte %1 Sekunden warten.", "Die Anmeldung ist fehlgeschlagen:"};
// Numbered like meldungen_d. The %1 in entry 2 is filled with e.datum(0) in ergebnis_zeigen(), so
// a changed text must keep it.
const QStringList meldungen_e{"login failed\nfalsches Login", "no correct carddatas!",
                              "Please wait %1 seconds.", "The login failed:"};

const QString letzter_benutzer = QStringLiteral("lu_user");
}

Tfrm_anmeldung::Tfrm_anmeldung(QWidget* eltern)
    : Tfrm_anmeldung(QStringLiteral("Tfrm_anmeldung"), QStringLiteral("frm_anmeldung"),
                     QStringLiteral("sh_anmeldung"), eltern)
{
}

// Both login windows are built here, each with its own names. The captions must be set and the
// widgets must exist before texte_setzen() uses them. The object name also selects the registry
// group that holds the last user.
Tfrm_anmeldung::Tfrm_anmeldung(const QString& klasse, const QString& fenster, const QString& liste,
                               QWidget* eltern)
    : QDialog(eltern)
    , TSprachfenster(klasse, fenster, liste, 5)
{
    setObjectName(fenster);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    texte().captions_setzen(liste_d, liste_e);
    texte().meldungen_setzen(meldungen_d, meldungen_e);
    aufbauen();
    texte_setzen();
}

void Tfrm_anmeldung::aufbauen()
{
    lbl_user = new QLabel(this);
    lbl_user->setObjectName(QStringLiteral("lbl_user"));
    lu_user = new QComboBox(this);
    lu_user->setObjectName(QStringLiteral("lu_user"));
    lu_user->setEditable(true);
    lu_user->setInsertPolicy(QComboBox::NoInsert);
    lu_user->lineEdit()->setMaxLength(benutzer_hoechstlaenge);
    lu_user->setMinimumWidth(220);
    lbl_user->setBuddy(lu_user);

    lbl_passwort = new QLabel(this);
    lbl_passwort->setObjectName(QStringLiteral("lbl_passwort"));
    ed_passwort = new QLineEdit(this);
    ed_passwort->setObjectName(QStringLiteral("ed_passwort"));
    ed_passwort->setEchoMode(QLineEdit::Password);
    ed_passwort->setMaxLength(passwort_hoechstlaenge);
    lbl_passwort->setBuddy(ed_passwort);

    lbl_status = new QLabel(QStringLiteral("Cardstatus"), this);
    lbl_status->setObjectName(QStringLiteral("lbl_status"));
    lbl_status->setVisible(false);

    btn_anmelden = new QPushButton(this);
    btn_anmelden->setObjectName(QStringLiteral("btn_anmelden"));
    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    // Enter in a field must not press one of these through QDialog's default button;
    // keyPressEvent() offers the key to eingabetaste() first.
    for (QPushButton* b : {btn_anmelden, btn_close})
        b->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(lbl_user, lu_user);
    form->addRow(lbl_passwort, ed_passwort);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btn_anmelden);
    knoepfe->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(form);
    haupt->addWidget(lbl_status);
    haupt->addLayout(knoepfe);

    setMinimumWidth(400);
    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    connect(m_pause, &QTimer::timeout, this, [this] { btn_anmelden->setEnabled(true); });
    connect(btn_anmelden, &QPushButton::clicked, this, &Tfrm_anmeldung::anmelden);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrm_anmeldung::texte_setzen()
{
    setWindowTitle(tx(z_caption));
    lbl_user->setText(tx(z_user));
    lbl_passwort->setText(tx(z_passwort));
    btn_anmelden->setText(tx(z_anmelden));
    btn_close->setText(tx(z_close));
}

void Tfrm_anmeldung::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const QString zuletzt = registry()->value(fenstergruppe(objectName()) + QLatin1Char('/') + letzter_benutzer).toString();
    lu_user->clear();
    try {
        lu_user->addItems(benutzernamen());
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(msg(3) + QLatin1Char('\n') + f.text());
    }
    // findText() gives -1 if the last user is not in the list, and setCurrentIndex(-1) empties the
    // edit field. setEditText() therefore comes second and puts the name back, also when the list
    // could not be read.
    lu_user->setCurrentIndex(lu_user->findText(zuletzt));
    lu_user->setEditText(zuletzt);
    ed_passwort->clear();
    lu_user->setFocus();
    // A waiting time from an earlier attempt still counts when the dialog is opened again.
    btn_anmelden->setEnabled(anmeldepause_ms() <= 0);
    if (!btn_anmelden->isEnabled())
        pause_abwarten();

    const TProgrammwerte& w = programmwerte();
    const bool karte = w.kartenleser_aktiv && w.kartenleser_fuerangestellte;
    lbl_status->setVisible(karte);
    if (karte) {
        TKartenterminal& t = kartenterminal();
        t.sprache_setzen(sprache_lesen());
        // Connected before aktiv_setzen(true), so that a card or status signalled during
        // activation is not missed. hideEvent() needs both handles to undo this.
        m_karte = connect(&t, &TKartenterminal::karte_aktiv, this, [this](int) { karte_lesen(); });
        m_status = connect(&t, &TKartenterminal::status_geaendert, lbl_status, &QLabel::setText);
        t.aktiv_setzen(true);
        if (!t.status().isEmpty())
            lbl_status->setText(t.status());
    }
}

void Tfrm_anmeldung::hideEvent(QHideEvent* e)
{
    // The handle is valid only if showEvent() started the terminal. disconnect() clears it, so a
    // later show without the card reader leaves the terminal alone on hiding.
    if (m_karte) {
        disconnect(m_karte);
        disconnect(m_status);
        kartenterminal().aktiv_setzen(false);
    }
    ed_passwort->clear();
    QDialog::hideEvent(e);
}

void Tfrm_anmeldung::keyPressEvent(QKeyEvent* e)
{
    if (eingabetaste(this, e))
        return;
    QDialog::keyPressEvent(e);
}

void Tfrm_anmeldung::pause_abwarten()
{
    btn_anmelden->setEnabled(false);
    // At least 1 ms: the waiting time can run out between the caller's check and this call, and
    // the timer must still fire to enable the button again.
    m_pause->start(int(std::max<qint64>(1, anmeldepause_ms())));
}

void Tfrm_anmeldung::ergebnis_zeigen(const TErgebnis& e)
{
    ed_passwort->clear();
    if (e.ok()) {
        auto reg = registry();
        reg->setValue(fenstergruppe(objectName()) + QLatin1Char('/') + letzter_benutzer, lu_user->currentText());
        // Called before accept(), so that what a derived window records here is in place when
        // exec() returns.
        erfolgreich();
        accept();
        return;
    }
    switch (e.grund) {
    case benutzergrund::falsches_login:
        dialoge().meldung(msg(0));
        break;
    case benutzergrund::karte_ungueltig:
        dialoge().meldung(msg(1));
        break;
    case benutzergrund::warten:
        dialoge().meldung(msg(2).arg(e.datum(0)));
        break;
    default:
        dialoge().meldung(msg(3) + QLatin1Char('\n') + e.datum(0));
        break;
    }
    if (anmeldepause_ms() > 0)
        pause_abwarten();
    ed_passwort->setFocus();
}

void Tfrm_anmeldung::anmelden()
{
    ergebnis_zeigen(benutzer_anmelden(lu_user->currentText().trimmed(), ed_passwort->text(), windowTitle()));
}

// A failed read leaves daten empty and still goes to karten_anmelden(), so its refusal is reported
// like any other. With a full answer of 60 bytes, bytes 0 to 29 go trimmed into the user field and
// all 60 to the login; with 20 bytes the field keeps its text. The field is filled first because
// ergebnis_zeigen() stores its text as the last user.
void Tfrm_anmeldung::karte_lesen()
{
    const TKartenantwort a = kartenterminal().befehl(QStringLiteral("Card,MemRead,20,60"));
    const QByteArray daten = a.ok() ? a.daten : QByteArray();
    if (daten.size() >= 30)
        lu_user->setEditText(QString::fromLatin1(daten.left(30)).trimmed());
    ergebnis_zeigen(karten_anmelden(daten.left(60), windowTitle()));
}

Tfrm_anmeldungfirst::Tfrm_anmeldungfirst(QWidget* eltern)
    : Tfrm_anmeldung(QStringLiteral("Tfrm_anmeldungfirst"), QStringLiteral("frm_anmeldungfirst"),
                     QStringLiteral("sh_anmeldungfirst"), eltern)
{
}

void Tfrm_anmeldungfirst::erfolgreich()
{
    programmwerte().anmeldung_erfolgreich = true;
}
