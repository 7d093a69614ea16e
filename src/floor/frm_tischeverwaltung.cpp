/*
 * Shows the tables as tiles on a floor panel and starts the commands for them from the tile menu,
 * the touch column and mouse clicks. The mouse signals of the tiles write the table number into
 * one hidden field and the commands read it from there, so it must be set before a command runs.
 * Showing the window builds the missing tiles, sets the rights and starts the one-second timer;
 * afterwards announcements add, refresh or remove single tiles. m_fix decides whether the mouse
 * drags tiles or starts actions, and fixing the floor stores the positions.
 */
#include "floor/frm_tischeverwaltung.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "core/benachrichtiger.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/hilfe.h"
#include "core/programmwerte.h"
#include "core/rechte.h"
#include "core/uhr.h"
#include "floor/bodenbefehle.h"
#include "floor/bodeneinstellungen.h"
#include "floor/bodentexte.h"
#include "floor/frm_tischerzeugen.h"
#include "floor/lichtgeraet.h"
#include "floor/motivation.h"
#include "floor/vermietung.h"

// Null until tischeverwaltung_instanz has been called, and null again after the window is
// destroyed, so test it before direct use.
Tfrm_tischeverwaltung* frm_tischeverwaltung = nullptr;

namespace {
const QString fenstername = QStringLiteral("frm_tischeverwaltung");

// Windows of other parts the floor opens; a command stays disabled until its window exists.
const QString f_abrechnen = QStringLiteral("frm_spielerabrechnen");
const QString f_spieler = QStringLiteral("frm_spielerhinzufuegen");
const QString f_bewegen = QStringLiteral("frm_spielerbewegen");
const QString f_drinks = QStringLiteral("frm_artikelzutisch");
const QString f_warteliste = QStringLiteral("frm_warteliste");
const QString f_preise = QStringLiteral("frm_preissetzenplayer");
const QString f_artikel = QStringLiteral("frm_artikeldaten");
const QString f_laender = QStringLiteral("frm_laender");
const QString f_schalttafel = QStringLiteral("frm_schalttafel");
const QString f_barverkauf = QStringLiteral("frm_barverkauf");
const QString f_translation = QStringLiteral("frm_translation");

// Asked anew at each call and not cached, because a window can be registered after the floor was
// built.
bool fenster_da(const QString& name)
{
    return fensterregister().vorhanden(name);
}

// Whether the light device took the last command: staff see at once when
// the relay board is off or unplugged.
void lichtzustand_zeigen(QLabel* l, int sprache)
{
    QString text;
    bool fehler = false;
    switch (lichtgeraet().zustand()) {
    case TLichtgeraetzustand::antwortet:
        text = dt_en(sprache, QStringLiteral("Licht: Gerät antwortet"), QStringLiteral("lights: device answers"));
        break;
    case TLichtgeraetzustand::antwortet_nicht:
        text = dt_en(sprache, QStringLiteral("Licht: Gerät antwortet nicht!"),
                     QStringLiteral("lights: device does not answer!"));
        fehler = true;
        break;
    // Not an error: as long as nothing was switched there is no answer to judge, so the text stays
    // in the normal colour.
    case TLichtgeraetzustand::unbekannt:
        text = dt_en(sprache, QStringLiteral("Licht: noch nicht geschaltet"), QStringLiteral("lights: not switched yet"));
        break;
    }
    l->setText(text);
    l->setAccessibleName(text);
    // The empty style sheet removes the red again once the device answers after a failure.
    l->setStyleSheet(fehler ? QStringLiteral("color: #c00000; font-weight: bold;") : QString());
}

// The action is created without text; texte_setzen fills it in, so a new action needs a line there
// too. The object name lets the action be found independently of the language.
QAction* aktion(QMenu* menue, const char* name)
{
    QAction* a = menue->addAction(QString());
    a->setObjectName(QLatin1String(name));
    return a;
}

QPushButton* knopf(QWidget* eltern, const char* name)
{
    auto* b = new QPushButton(eltern);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The face of the waiting-list notice.
QPixmap smiley(int seite)
{
    // Sizes are fractions of the side, so the face scales. With side 28 the eyes sit at x = 28 *
    // 0.35 = 9.8 and 28 * 0.65 = 18.2, the same distance from the middle.
    QPixmap p(seite, seite);
    p.fill(Qt::transparent);
    QPainter m(&p);
    m.setRenderHint(QPainter::Antialiasing);
    m.setPen(QPen(Qt::black, 1.4));
    m.setBrush(QColor(0xFF, 0xD8, 0x2A));
    m.drawEllipse(QRectF(1.5, 1.5, seite - 3, seite - 3));
    m.setBrush(Qt::black);
    m.drawEllipse(QPointF(seite * 0.35, seite * 0.38), seite * 0.06, seite * 0.08);
    m.drawEllipse(QPointF(seite * 0.65, seite * 0.38), seite * 0.06, seite * 0.08);
    m.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc starts at 200 degrees and runs 140 further to 340, which is the lower part of the
    // ellipse and gives the smile.
    m.drawArc(QRectF(seite * 0.25, seite * 0.3, seite * 0.5, seite * 0.45), 200 * 16, 140 * 16);
    return p;
}
}

// Creates the window at the first call and hands out the same one afterwards. The window has no
// parent here, so no other widget deletes it; if it is destroyed, the destructor clears the
// pointer and the next call builds a new one.
Tfrm_tischeverwaltung* tischeverwaltung_instanz()
{
    if (!frm_tischeverwaltung)
        frm_tischeverwaltung = new Tfrm_tischeverwaltung;
    return frm_tischeverwaltung;
}

// Runs a command and turns its exceptions into a message, so they do not escape into Qt's event
// loop. After an exception the rest of the passed function is skipped while the caller goes on
// behind sicher; code that depends on success needs its own flag, as in neuer_tisch.
template <typename F> void Tfrm_tischeverwaltung::sicher(F&& befehl)
{
    try {
        befehl();
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    } catch (const std::exception& f) {
        dialoge().meldung(QString::fromLocal8Bit(f.what()));
    }
}

Tfrm_tischeverwaltung::Tfrm_tischeverwaltung(QWidget* eltern)
    : QWidget(eltern, Qt::Window),
      TSprachfenster(QStringLiteral("Tfrm_tischeverwaltung"), fenstername, QStringLiteral("sh_tischeverwaltung"),
                     boden_zeilen)
{
    setObjectName(fenstername);
    // The floor stands beside the main window; closing the main window ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The order matters from here on: the texts must be set before they are applied, and both the
    // controls and the menu must exist before texte_setzen writes to them. The settings come last
    // because they are put into the finished controls.
    bodentexte_setzen(texte());
    oberflaeche_bauen();
    popup_bauen();
    m_sprache = sprache_lesen();
    sprache_anwenden(m_sprache);
    einstellungen_laden();
    // A size to start with; the stored window position is loaded afterwards so that it can take
    // precedence.
    resize(1100, 720);
    fensterposition_laden(this, fenstername);

    // Created here but started in boden_zeigen, so nothing ticks before the floor is first shown.
    tm_laufzeit = new QTimer(this);
    tm_laufzeit->setObjectName(QStringLiteral("tm_laufzeit"));
    tm_laufzeit->setInterval(1000);
    connect(tm_laufzeit, &QTimer::timeout, this, &Tfrm_tischeverwaltung::tick);

    // Changes reach the tiles through these announcements and not through the commands. They are
    // also received while the floor is hidden, which is why the slots ask isVisible where it
    // matters.
    connect(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert, this, &Tfrm_tischeverwaltung::tisch_geaendert);
    connect(&benachrichtiger(), &TBenachrichtiger::boden_neu_aufbauen, this, &Tfrm_tischeverwaltung::boden_neu_aufbauen);
    connect(&benachrichtiger(), &TBenachrichtiger::rechte_geaendert, this, &Tfrm_tischeverwaltung::befehle_freigeben);
    // money precision or tariffs changed: the gauge's running rents are worked out again
    connect(&benachrichtiger(), &TBenachrichtiger::genauigkeit_geaendert, this,
            [this] { sicher([this] { motivation_berechnen(); }); });
    connect(&benachrichtiger(), &TBenachrichtiger::preise_geaendert, this,
            [this] { sicher([this] { motivation_berechnen(); }); });

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &Tfrm_tischeverwaltung::befehl_warteliste);
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, [this] {
        if (fenster_da(f_translation))
            fensterregister().oeffnen(f_translation, this);
    });
    auto* shift_f2 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F2), this);
    // Toggles the lock on the two bonus fields and saves at once, so the lock is still there after
    // the next start.
    connect(shift_f2, &QShortcut::activated, this, [this] {
        werte_sperren(!m_werte_gesperrt);
        einstellungen_speichern();
    });
}

Tfrm_tischeverwaltung::~Tfrm_tischeverwaltung()
{
    // The check keeps a second instance, made directly with the constructor, from clearing the
    // pointer to the shared one.
    if (frm_tischeverwaltung == this)
        frm_tischeverwaltung = nullptr;
}

void Tfrm_tischeverwaltung::oberflaeche_bauen()
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);

    // --- the bar of controls above the floor ---
    auto* oben = new QFrame(this);
    oben->setObjectName(QStringLiteral("pnl_oben"));
    oben->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* leiste = new QGridLayout(oben);
    leiste->setContentsMargins(8, 6, 8, 4);
    leiste->setHorizontalSpacing(8);
    leiste->setVerticalSpacing(2);

    btn_erzeugen = knopf(oben, "btn_erzeugen");
    sw_fix = knopf(oben, "sw_fix");
    sw_fix->setCheckable(true);
    sw_fix->setChecked(true);
    sw_fix->setMinimumWidth(96);
    cb_lichtautomatik = new QCheckBox(oben);
    cb_lichtautomatik->setObjectName(QStringLiteral("cb_lichtautomatik"));
    cb_abkuerzen = new QCheckBox(oben);
    cb_abkuerzen->setObjectName(QStringLiteral("cb_abkuerzen"));
    cb_background = knopf(oben, "cb_background");

    auto* rg_ts = new QFrame(oben);
    rg_ts->setObjectName(QStringLiteral("rg_ts"));
    auto* rg_layout = new QHBoxLayout(rg_ts);
    rg_layout->setContentsMargins(0, 0, 0, 0);
    rg_ts_l = new QRadioButton(QStringLiteral("L"), rg_ts);
    rg_ts_l->setObjectName(QStringLiteral("rg_ts_l"));
    rg_ts_ts = new QRadioButton(QStringLiteral("TS"), rg_ts);
    rg_ts_ts->setObjectName(QStringLiteral("rg_ts_ts"));
    rg_layout->addWidget(rg_ts_l);
    rg_layout->addWidget(rg_ts_ts);
    // The ids are the values kept in the settings: 0 for the light column, 1 for the touch column.
    auto* rg_gruppe = new QButtonGroup(rg_ts);
    rg_gruppe->addButton(rg_ts_l, 0);
    rg_gruppe->addButton(rg_ts_ts, 1);
    rg_ts_l->setChecked(true);

    pnl_tischfrei = new QFrame(oben);
    pnl_tischfrei->setObjectName(QStringLiteral("pnl_tischfrei"));
    pnl_tischfrei->setFixedSize(34, 34);
    pnl_tischfrei->setAutoFillBackground(true);
    {
        QPalette p = pnl_tischfrei->palette();
        p.setColor(QPalette::Window, QColor(Qt::yellow));
        pnl_tischfrei->setPalette(p);
    }
    // The face is a child of the yellow panel, so tick can blink the face while the panel stays.
    // 28 pixels with a margin of 3 on either side fill the fixed 34.
    im_smile = new QLabel(pnl_tischfrei);
    im_smile->setObjectName(QStringLiteral("im_smile"));
    im_smile->setPixmap(smiley(28));
    im_smile->setGeometry(3, 3, 28, 28);
    pnl_tischfrei->setVisible(false);

    btn_warteliste = knopf(oben, "btn_warteliste");
    BitBtn1 = knopf(oben, "BitBtn1");
    btn_help = knopf(oben, "btn_help");
    btn_help->setText(QStringLiteral("?"));
    btn_help->setFixedWidth(32);
    btn_close = knopf(oben, "btn_close");

    lbl_hint2 = new QLabel(oben);
    lbl_hint2->setObjectName(QStringLiteral("lbl_hint2"));
    lbl_hint1 = new QLabel(oben);
    lbl_hint1->setObjectName(QStringLiteral("lbl_hint1"));
    lbl_hint1->setVisible(false);

    // Counts the grid columns. The first six widgets take 0 to 5, column 6 stretches, and the last
    // five take 7 to 11, which leaves spalte at 12. The hints below then span columns 0 to 5 and,
    // with 12 - 6 = 6, columns 6 to 11. A widget added to the first list shifts this split.
    int spalte = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{btn_erzeugen, sw_fix, cb_lichtautomatik, cb_abkuerzen, cb_background, rg_ts})
        leiste->addWidget(w, 0, spalte++);
    leiste->setColumnStretch(spalte++, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{pnl_tischfrei, btn_warteliste, BitBtn1, btn_help, btn_close})
        leiste->addWidget(w, 0, spalte++);
    leiste->addWidget(lbl_hint2, 1, 0, 1, 6);
    leiste->addWidget(lbl_hint1, 1, 6, 1, spalte - 6);
    haupt->addWidget(oben);

    // --- the floor and the right column ---
    auto* mitte = new QHBoxLayout;
    mitte->setContentsMargins(0, 0, 0, 0);
    mitte->setSpacing(0);
    m_boden = new QWidget(this);
    m_boden->setObjectName(QStringLiteral("pnl_boden"));
    m_boden->setAutoFillBackground(true);
    // Without tracking, Qt sends mouse moves only while a button is held, and eventFilter could
    // not notice that the pointer has left the tiles for the bare floor.
    m_boden->setMouseTracking(true);
    m_boden->installEventFilter(this);
    mitte->addWidget(m_boden, 1);

    auto* rechts = new QFrame(this);
    rechts->setObjectName(QStringLiteral("pnl_rechts"));
    rechts->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* rechts_layout = new QVBoxLayout(rechts);
    rechts_layout->setContentsMargins(4, 4, 4, 4);

    pnl_licht = new QWidget(rechts);
    pnl_licht->setObjectName(QStringLiteral("pnl_licht"));
    auto* licht_layout = new QVBoxLayout(pnl_licht);
    licht_layout->setContentsMargins(0, 0, 0, 0);
    btn_schalttafel = knopf(pnl_licht, "btn_schalttafel");
    btn_schalttafel->setMinimumHeight(44);
    licht_layout->addWidget(btn_schalttafel);
    lbl_lichtzustand = new QLabel(pnl_licht);
    lbl_lichtzustand->setObjectName(QStringLiteral("lbl_lichtzustand"));
    lbl_lichtzustand->setWordWrap(true);
    lbl_lichtzustand->setMaximumWidth(140);
    licht_layout->addWidget(lbl_lichtzustand);
    // The language is taken from m_sprache when the signal arrives, so the text follows a language
    // change made after this connection.
    connect(&benachrichtiger(), &TBenachrichtiger::lichtgeraet_geaendert, this,
            [this] { lichtzustand_zeigen(lbl_lichtzustand, m_sprache); });

    pnl_ts = new QWidget(rechts);
    pnl_ts->setObjectName(QStringLiteral("pnl_ts"));
    auto* ts_layout = new QVBoxLayout(pnl_ts);
    ts_layout->setContentsMargins(0, 0, 0, 0);
    ts_layout->setSpacing(4);
    btn_tsstarten = knopf(pnl_ts, "btn_tsstarten");
    btn_tsstarten_1 = knopf(pnl_ts, "btn_tsstarten_1");
    btn_tsstarten_2 = knopf(pnl_ts, "btn_tsstarten_2");
    btn_tsabrechnen = knopf(pnl_ts, "btn_tsabrechnen");
    btn_tsdrinks = knopf(pnl_ts, "btn_tsdrinks");
    btn_tsmove = knopf(pnl_ts, "btn_tsmove");
    btn_tsneutral = knopf(pnl_ts, "btn_tsneutral");
    btn_tsnoaction = knopf(pnl_ts, "btn_tsnoaction");
    for (QPushButton* b : {btn_tsstarten, btn_tsstarten_1, btn_tsstarten_2, btn_tsabrechnen, btn_tsdrinks, btn_tsmove,
                           btn_tsneutral, btn_tsnoaction}) {
        b->setCheckable(true);
        b->setMinimumSize(128, 48);
        ts_layout->addWidget(b);
        // One group with at most one button down; a press on the down button releases it.
        connect(b, &QPushButton::toggled, this, [this, b](bool an) {
            if (!an)
                return;
            // Releasing the others makes them emit toggled(false), which returns at the top of
            // this handler, so the calls do not go round in circles. A QButtonGroup in exclusive
            // mode would not allow the pressed button to be released by a second press.
            for (QPushButton* anderer : pnl_ts->findChildren<QPushButton*>())
                if (anderer != b)
                    anderer->setChecked(false);
        });
    }
    rechts_layout->addWidget(pnl_licht);
    rechts_layout->addWidget(pnl_ts);
    rechts_layout->addStretch(1);
    mitte->addWidget(rechts);
    haupt->addLayout(mitte, 1);

    // Holds the number of the current table as text and is never shown. Empty means no table;
    // aktueller_tisch and aktueller_tisch_setzen are the way to it.
    ed_tablenummer = new QLineEdit(this);
    ed_tablenummer->setObjectName(QStringLiteral("ed_tablenummer"));
    ed_tablenummer->setVisible(false);

    // --- the motivation panel, placed on the floor ---
    pnl_motivation = new QFrame(m_boden);
    pnl_motivation->setObjectName(QStringLiteral("pnl_motivation"));
    auto* pm = static_cast<QFrame*>(pnl_motivation);
    pm->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pm->setLineWidth(2);
    pm->setAutoFillBackground(true);
    pnl_motivation->setAccessibleName(QStringLiteral("Motivation"));
    // The filter on the panel is what makes it movable; see eventFilter.
    pnl_motivation->installEventFilter(this);
    auto* mot = new QGridLayout(pnl_motivation);
    mot->setContentsMargins(8, 6, 8, 8);
    mot->setVerticalSpacing(4);
    auto* titel = new QLabel(QStringLiteral("Motivation"), pnl_motivation);
    titel->setObjectName(QStringLiteral("lbl_motivation"));
    QFont fett = titel->font();
    fett.setBold(true);
    titel->setFont(fett);
    // A press on the title goes through to the panel, so the gauge can be dragged by its title as
    // well.
    titel->setAttribute(Qt::WA_TransparentForMouseEvents);
    pr_motivation = new QProgressBar(pnl_motivation);
    pr_motivation->setObjectName(QStringLiteral("pr_motivation"));
    pr_motivation->setOrientation(Qt::Vertical);
    pr_motivation->setRange(0, 100);
    pr_motivation->setValue(0);
    pr_motivation->setTextVisible(false);
    pr_motivation->setFixedWidth(26);
    pr_motivation->setMinimumHeight(110);
    pr_motivation->setAccessibleName(QStringLiteral("Motivation"));
    lbl_bonus = new QLabel(QStringLiteral("Bonus"), pnl_motivation);
    lbl_bonus->setObjectName(QStringLiteral("lbl_bonus"));
    QFont gross = lbl_bonus->font();
    gross.setBold(true);
    gross.setPointSizeF(gross.pointSizeF() * 1.3);
    lbl_bonus->setFont(gross);
    {
        QPalette p = lbl_bonus->palette();
        p.setColor(QPalette::WindowText, QColor(0x1B, 0x7F, 0x2A));
        lbl_bonus->setPalette(p);
    }
    lbl_bonus->setVisible(false);
    lbl_prozent = new QLabel(pnl_motivation);
    lbl_prozent->setObjectName(QStringLiteral("lbl_prozent"));
    lbl_prozent->setText(prozent_text(0.0));
    ed_bonuslevel = new QSpinBox(pnl_motivation);
    ed_bonuslevel->setObjectName(QStringLiteral("ed_bonuslevel"));
    ed_bonuslevel->setRange(0, 100);
    ed_bonuslevel->setValue(45);
    ed_bonuslevel->setSuffix(QStringLiteral(" %"));
    auto* lbl_bl = new QLabel(QStringLiteral("<-- BL"), pnl_motivation);
    lbl_bl->setObjectName(QStringLiteral("lbl_bonuslevel"));
    lbl_bl->setBuddy(ed_bonuslevel);
    ed_plusminus = new QSpinBox(pnl_motivation);
    ed_plusminus->setObjectName(QStringLiteral("ed_plusminus"));
    // Starts at 1 and not at 0, so this field cannot pass a zero width to the gauge calculation.
    ed_plusminus->setRange(1, 100);
    ed_plusminus->setValue(20);
    ed_plusminus->setSuffix(QStringLiteral(" %"));
    auto* lbl_pm = new QLabel(QStringLiteral("+/- "), pnl_motivation);
    lbl_pm->setObjectName(QStringLiteral("lbl_plusminus"));
    lbl_pm->setBuddy(ed_plusminus);
    mot->addWidget(titel, 0, 0, 1, 3);
    mot->addWidget(pr_motivation, 1, 0, 5, 1);
    mot->addWidget(lbl_bonus, 1, 1, 1, 2);
    mot->addWidget(lbl_prozent, 2, 1, 1, 2);
    mot->addWidget(ed_bonuslevel, 3, 1);
    mot->addWidget(lbl_bl, 3, 2);
    mot->addWidget(lbl_pm, 4, 2);
    mot->addWidget(ed_plusminus, 4, 1);
    mot->setRowStretch(5, 1);
    pnl_motivation->adjustSize();
    // Stays hidden until boden_zeigen has looked at the option for it.
    pnl_motivation->setVisible(false);

    // --- what the controls do ---
    connect(btn_erzeugen, &QPushButton::clicked, this, &Tfrm_tischeverwaltung::befehl_tisch_erzeugen);
    // Uses clicked and not toggled: fixiert_setzen calls setChecked itself, and clicked is not
    // emitted for that, so the handler is not entered a second time.
    connect(sw_fix, &QPushButton::clicked, this, [this](bool an) { fixiert_setzen(an); });
    connect(cb_lichtautomatik, &QCheckBox::toggled, this, [this](bool an) {
        lichtautomatik_setzen(an);
        einstellungen_speichern();
    });
    // The shortcut by click works on a fixed floor, as maus_hoch returns early otherwise, so
    // switching it on fixes the floor too. Switching it off leaves the floor as it is.
    connect(cb_abkuerzen, &QCheckBox::toggled, this, [this](bool an) {
        if (an)
            fixiert_setzen(true);
        einstellungen_speichern();
    });
    connect(cb_background, &QPushButton::clicked, this, [this] {
        const QColor farbe = QColorDialog::getColor(m_hintergrund, this);
        // The colour is invalid when the dialog was cancelled; the old background is then kept.
        if (farbe.isValid()) {
            hintergrund_setzen(farbe);
            einstellungen_speichern();
        }
    });
    // A switch between the two columns reports twice, once for the button going off and once for
    // the one going on. Acting on the second alone avoids saving twice.
    connect(rg_gruppe, &QButtonGroup::idToggled, this, [this](int, bool an) {
        if (!an)
            return;
        rechte_spalte_zeigen();
        einstellungen_speichern();
    });
    connect(btn_schalttafel, &QPushButton::clicked, this, [this] { fensterregister().oeffnen(f_schalttafel, this); });
    connect(btn_help, &QPushButton::clicked, this, [] { hilfe_zeigen(100); });
    connect(btn_warteliste, &QPushButton::clicked, this, &Tfrm_tischeverwaltung::befehl_warteliste);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { fensterregister().oeffnen(f_barverkauf, this); });
    connect(btn_close, &QPushButton::clicked, this, &QWidget::close);
    // Saved first, so the new value is kept even if working out the gauge fails. While the gauge
    // is hidden, motivation_berechnen returns without reading anything.
    connect(ed_bonuslevel, &QSpinBox::valueChanged, this, [this] {
        einstellungen_speichern();
        sicher([this] { motivation_berechnen(); });
    });
    connect(ed_plusminus, &QSpinBox::valueChanged, this, [this] {
        einstellungen_speichern();
        sicher([this] { motivation_berechnen(); });
    });
}

void Tfrm_tischeverwaltung::popup_bauen()
{
    pm_tischemitspieler = new QMenu(this);
    pm_tischemitspieler->setObjectName(QStringLiteral("pm_tischemitspieler"));
    QMenu* m = pm_tischemitspieler;
    pm_abrechnens = aktion(m, "pm_abrechnens");
    pm_quickstart1 = aktion(m, "pm_quickstart1");
    pm_quickstart2 = aktion(m, "pm_quickstart2");
    pm_spieleradd = aktion(m, "pm_spieleradd");
    pm_spielerentfernen = aktion(m, "pm_spielerentfernen");
    pm_wartelistes = aktion(m, "pm_wartelistes");
    pm_drinkss = aktion(m, "pm_drinkss");

    auto* einstellungen = new QMenu(m);
    einstellungen->setObjectName(QStringLiteral("pm_tischeinstellungens_menue"));
    // addMenu returns the entry that opens the submenu; texte_setzen puts the caption on this
    // action and not on the QMenu.
    pm_tischeinstellungens = m->addMenu(einstellungen);
    pm_tischeinstellungens->setObjectName(QStringLiteral("pm_tischeinstellungens"));
    pm_preises = aktion(einstellungen, "pm_preises");
    // two items kept in the menu without a function
    aktion(einstellungen, "pm_ohnefunktion1")->setVisible(false);
    aktion(einstellungen, "pm_ohnefunktion2")->setVisible(false);
    pm_neutrals = aktion(einstellungen, "pm_neutrals");
    pm_loeschens = aktion(einstellungen, "pm_loeschens");
    pm_lichteins = aktion(einstellungen, "pm_lichteins");
    pm_lichtauss = aktion(einstellungen, "pm_lichtauss");

    auto* diverses = new QMenu(m);
    diverses->setObjectName(QStringLiteral("pm_diversess_menue"));
    pm_diversess = m->addMenu(diverses);
    pm_diversess->setObjectName(QStringLiteral("pm_diversess"));
    pm_defsnackss = aktion(diverses, "pm_defsnackss");
    pm_lands = aktion(diverses, "pm_lands");

    connect(pm_abrechnens, &QAction::triggered, this, &Tfrm_tischeverwaltung::befehl_abrechnen);
    connect(pm_quickstart1, &QAction::triggered, this, [this] { befehl_schnellstart(1); });
    connect(pm_quickstart2, &QAction::triggered, this, [this] { befehl_schnellstart(2); });
    connect(pm_spieleradd, &QAction::triggered, this, &Tfrm_tischeverwaltung::befehl_spieler_hinzufuegen);
    connect(pm_spielerentfernen, &QAction::triggered, this, &Tfrm_tischeverwaltung::befehl_spieler_bewegen);
    connect(pm_wartelistes, &QAction::triggered, this, &Tfrm_tischeverwaltung::befehl_warteliste);
    connect(pm_drinkss, &QAction::triggered, this, &Tfrm_tischeverwaltung::befehl_drinks);
    // The right is asked again when the item is chosen, because the enabled state dates from the
    // last befehle_freigeben.
    connect(pm_preises, &QAction::triggered, this, [this] {
        if (hat_recht(TRecht::Kenngroessen))
            fensterregister().oeffnen(f_preise, this);
    });
    connect(pm_neutrals, &QAction::triggered, this, &Tfrm_tischeverwaltung::befehl_neutralisieren);
    connect(pm_loeschens, &QAction::triggered, this, &Tfrm_tischeverwaltung::befehl_loeschen);
    connect(pm_lichteins, &QAction::triggered, this, [this] { befehl_licht(true); });
    connect(pm_lichtauss, &QAction::triggered, this, [this] { befehl_licht(false); });
    connect(pm_defsnackss, &QAction::triggered, this, [this] { fensterregister().oeffnen(f_artikel, this); });
    connect(pm_lands, &QAction::triggered, this, [this] { fensterregister().oeffnen(f_laender, this); });
    // Windows of other parts may have been announced since the floor was shown.
    connect(pm_tischemitspieler, &QMenu::aboutToShow, this, &Tfrm_tischeverwaltung::befehle_freigeben);
}

// Puts the texts of the current language on the window, the menu and the existing tiles. It needs
// oberflaeche_bauen and popup_bauen to have run, since it uses their pointers without a check.
void Tfrm_tischeverwaltung::texte_setzen()
{
    using namespace bodenzeile;
    setWindowTitle(tx(caption));
    pm_abrechnens->setText(tx(abrechnen));
    pm_quickstart1->setText(tx(quickstart1));
    pm_quickstart2->setText(tx(quickstart2));
    pm_spieleradd->setText(tx(spieleradd));
    pm_spielerentfernen->setText(tx(spielerentfernen));
    btn_close->setText(tx(schliessen));
    pm_wartelistes->setText(tx(warteliste));
    btn_warteliste->setText(tx(warteliste));
    pm_drinkss->setText(tx(drinks));
    pm_tischeinstellungens->setText(tx(tischeinstellungen));
    pm_preises->setText(tx(preise));
    pm_neutrals->setText(tx(bodenzeile::neutralisieren));
    pm_loeschens->setText(tx(loeschen));
    pm_lichteins->setText(tx(lichtein));
    pm_lichtauss->setText(tx(lichtaus));
    pm_diversess->setText(tx(diverses));
    pm_defsnackss->setText(tx(defsnacks));
    pm_lands->setText(tx(land));
    btn_erzeugen->setText(tx(erzeugen));
    sw_fix_beschriften();
    cb_lichtautomatik->setText(tx(lichtautomatik));
    cb_abkuerzen->setText(tx(abkuerzen));
    cb_background->setText(tx(hintergrund));
    btn_schalttafel->setText(tx(schalttafel));
    lbl_hint2->setText(tx(hinweis2));
    lbl_hint1->setText(tx(hinweis1));
    BitBtn1->setText(tx(barverkauf));
    btn_tsstarten->setText(tx(ts_starten));
    btn_tsstarten_1->setText(tx(ts_starten_1));
    btn_tsstarten_2->setText(tx(ts_starten_2));
    btn_tsabrechnen->setText(tx(abrechnen));
    btn_tsdrinks->setText(tx(ts_drinks));
    btn_tsmove->setText(tx(ts_move));
    btn_tsneutral->setText(tx(bodenzeile::neutralisieren));
    btn_tsnoaction->setText(tx(ts_noaction));
    // Written on each run, so these two shared words follow the text list of the floor.
    gemeinsame_woerter().close = tx(schliessen);
    gemeinsame_woerter().drinks_snacks_doppelt = tx(ts_drinks);

    // Texts for assistive technology that the lists do not hold.
    const int s = sprache_lesen();
    m_sprache = s;
    lichtzustand_zeigen(lbl_lichtzustand, s);
    btn_help->setToolTip(dt_en(s, QStringLiteral("Hilfe"), QStringLiteral("Help")));
    btn_help->setAccessibleName(btn_help->toolTip());
    rg_ts_l->setToolTip(dt_en(s, QStringLiteral("Lichtspalte"), QStringLiteral("light column")));
    rg_ts_ts->setToolTip(dt_en(s, QStringLiteral("Touchscreen-Spalte"), QStringLiteral("touch screen column")));
    rg_ts_l->setAccessibleName(rg_ts_l->toolTip());
    rg_ts_ts->setAccessibleName(rg_ts_ts->toolTip());
    pnl_tischfrei->setToolTip(dt_en(s, QStringLiteral("Ein Tisch für Wartende ist frei"),
                                    QStringLiteral("a table for the waiting list is free")));
    pnl_tischfrei->setAccessibleName(pnl_tischfrei->toolTip());
    cb_background->setAccessibleName(cb_background->text());
    // Slots without a tile are null, so each loop over m_kacheln has to check.
    for (ttisch* k : m_kacheln)
        if (k)
            k->sprache_setzen(s);
}

// Called from texte_setzen and from fixiert_setzen, since the caption depends on both the language
// and m_fix.
void Tfrm_tischeverwaltung::sw_fix_beschriften()
{
    try {
        sw_fix->setText(m_fix ? tx(bodenzeile::fix_an) : tx(bodenzeile::fix_aus));
    } catch (const TZeileFehlt&) {
        // a short own list keeps the text shown before
    }
    sw_fix->setAccessibleName(sw_fix->text());
}

void Tfrm_tischeverwaltung::einstellungen_laden()
{
    const TBodeneinstellungen e = bodeneinstellungen_lesen();
    // The toggled and valueChanged handlers save the settings. Unblocked, the first changed
    // control would write a mix of loaded values and defaults while the rest is still waiting to
    // be set.
    const QSignalBlocker b1(cb_lichtautomatik), b2(cb_abkuerzen), b3(ed_bonuslevel), b4(ed_plusminus);
    cb_lichtautomatik->setChecked(e.cb_lichtautomatik);
    // The blocked signal does not reach the toggled handler, so the automatic light has to be
    // switched by hand here.
    lichtautomatik_setzen(e.cb_lichtautomatik);
    cb_abkuerzen->setChecked(e.cb_abkuerzen);
    ed_bonuslevel->setValue(e.ed_bonuslevel);
    ed_plusminus->setValue(e.ed_plusminus);
    werte_sperren(e.werte_gesperrt);
    // A negative x means that no place was stored. The panel is then parked at (-1, -1), the mark
    // that boden_zeigen and eventFilter test for.
    if (e.pnl_motivation.x() >= 0)
        pnl_motivation->move(e.pnl_motivation);
    else
        pnl_motivation->move(-1, -1); // placed at the first showing
    hintergrund_setzen(e.cb_background);
    {
        const QSignalBlocker b5(rg_ts_l), b6(rg_ts_ts);
        (e.rg_ts == 1 ? rg_ts_ts : rg_ts_l)->setChecked(true);
    }
    rechte_spalte_zeigen();
}

// Writes the complete set of settings and not single values. A new setting must therefore be
// filled in here and read in einstellungen_laden, or the next save replaces it with its default. A
// gauge not yet placed is stored as (-1, -1) and read back as not placed.
void Tfrm_tischeverwaltung::einstellungen_speichern() const
{
    TBodeneinstellungen e;
    e.cb_lichtautomatik = cb_lichtautomatik->isChecked();
    e.cb_abkuerzen = cb_abkuerzen->isChecked();
    e.cb_background = m_hintergrund;
    e.rg_ts = rg_ts_ts->isChecked() ? 1 : 0;
    e.pnl_motivation = pnl_motivation->pos();
    e.ed_bonuslevel = ed_bonuslevel->value();
    e.ed_plusminus = ed_plusminus->value();
    e.werte_gesperrt = m_werte_gesperrt;
    bodeneinstellungen_schreiben(e);
}

// m_hintergrund is the value that gets saved; the palette of the floor and the small colour square
// on the button are derived from it, so change the colour through this method.
void Tfrm_tischeverwaltung::hintergrund_setzen(const QColor& farbe)
{
    m_hintergrund = farbe;
    QPalette p = m_boden->palette();
    p.setColor(QPalette::Window, farbe);
    m_boden->setPalette(p);
    QPixmap muster(14, 14);
    muster.fill(farbe);
    cb_background->setIcon(QIcon(muster));
}

void Tfrm_tischeverwaltung::rechte_spalte_zeigen()
{
    const bool touch = rg_ts_ts->isChecked();
    pnl_ts->setVisible(touch);
    pnl_licht->setVisible(!touch);
}

// Locking makes the fields read-only and removes their arrows; the values still count in the
// gauge. Saving is left to the caller, because einstellungen_laden uses this method as well.
void Tfrm_tischeverwaltung::werte_sperren(bool gesperrt)
{
    m_werte_gesperrt = gesperrt;
    ed_bonuslevel->setReadOnly(gesperrt);
    ed_plusminus->setReadOnly(gesperrt);
    const auto knoepfe = gesperrt ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows;
    ed_bonuslevel->setButtonSymbols(knoepfe);
    ed_plusminus->setButtonSymbols(knoepfe);
}

// Table numbers run from 1 to 99 and the slots from 0 to 98, so table 99 is in slot 98. Numbers
// outside give null, just like a table without a tile; befehl_loeschen relies on that when it asks
// for 0.
ttisch* Tfrm_tischeverwaltung::kachel(int tisch) const
{
    if (tisch < 1 || tisch > 99)
        return nullptr;
    return m_kacheln[size_t(tisch - 1)];
}

QString Tfrm_tischeverwaltung::aktueller_tisch() const
{
    return ed_tablenummer->text();
}

void Tfrm_tischeverwaltung::aktueller_tisch_setzen(const QString& text)
{
    ed_tablenummer->setText(text);
}

bool Tfrm_tischeverwaltung::fixiert() const
{
    return m_fix;
}

// Positions and settings are written only on the step from loose to fixed. Fixing a fixed floor,
// as happens whenever it is shown again, writes nothing, and loosening it writes nothing either.
void Tfrm_tischeverwaltung::fixiert_setzen(bool an)
{
    const bool war = m_fix;
    m_fix = an;
    // Keeps the button in step when the change comes from code and not from a click on it.
    sw_fix->setChecked(an);
    sw_fix_beschriften();
    if (an && !war) {
        sicher([this] { positionen_schreiben_alle(); });
        einstellungen_speichern();
    }
}

void Tfrm_tischeverwaltung::positionen_schreiben_alle()
{
    std::vector<TTischposition> positionen;
    for (ttisch* k : m_kacheln)
        if (k)
            positionen.push_back({k->tag(), k->x(), k->y()});
    // The list is empty right after boden_neu_aufbauen has removed the tiles; then there is
    // nothing to write.
    if (!positionen.empty())
        positionen_schreiben(positionen);
}

// Works out anew which commands can be used. A command that opens a window needs both the right
// and the registered window. Runs when the floor is shown, when rights change, before the menu
// opens and before a click shortcut.
void Tfrm_tischeverwaltung::befehle_freigeben()
{
    // the rights of the logged-in user (all granted before the first login)
    struct
    {
        bool Abrechnung = hat_recht(TRecht::Abrechnung);
        bool Neutralisieren = hat_recht(TRecht::Neutralisieren);
        bool Loeschen = hat_recht(TRecht::Loeschen);
        bool Lichteinundaus = hat_recht(TRecht::Lichteinundaus);
        bool DrinksundSnacks = hat_recht(TRecht::DrinksundSnacks);
        bool Kenngroessen = hat_recht(TRecht::Kenngroessen);
        bool Artikelstamm = hat_recht(TRecht::Artikelstamm);
        bool Laenderwahl = hat_recht(TRecht::Laenderwahl);
        bool Schalttafel = hat_recht(TRecht::Schalttafel);
    } const r;
    pm_abrechnens->setEnabled(r.Abrechnung && fenster_da(f_abrechnen));
    pm_spieleradd->setEnabled(r.Abrechnung && fenster_da(f_spieler));
    pm_spielerentfernen->setEnabled(r.Abrechnung && fenster_da(f_bewegen));
    // The quick start opens no window of its own, so the right alone decides.
    m_recht_starten = r.Abrechnung;
    pm_quickstart1->setEnabled(m_recht_starten);
    pm_quickstart2->setEnabled(m_recht_starten);
    pm_wartelistes->setEnabled(fenster_da(f_warteliste));
    pm_drinkss->setEnabled(r.DrinksundSnacks && fenster_da(f_drinks));
    pm_preises->setEnabled(r.Kenngroessen && fenster_da(f_preise));
    pm_neutrals->setEnabled(r.Neutralisieren);
    pm_loeschens->setEnabled(r.Loeschen);
    pm_lichteins->setEnabled(r.Lichteinundaus);
    pm_lichtauss->setEnabled(r.Lichteinundaus);
    pm_defsnackss->setEnabled(r.Artikelstamm && fenster_da(f_artikel));
    pm_lands->setEnabled(r.Laenderwahl && fenster_da(f_laender));

    // Creating tables depends on the right to delete them. Without it the button is hidden and not
    // just greyed out.
    btn_erzeugen->setEnabled(pm_loeschens->isEnabled());
    btn_erzeugen->setVisible(pm_loeschens->isEnabled());
    sw_fix->setEnabled(r.Loeschen);
    cb_abkuerzen->setEnabled(r.Loeschen);
    cb_lichtautomatik->setEnabled(r.Lichteinundaus);
    btn_schalttafel->setEnabled(r.Schalttafel && fenster_da(f_schalttafel));
    btn_warteliste->setEnabled(pm_wartelistes->isEnabled());
    BitBtn1->setEnabled(fenster_da(f_barverkauf));

    // The touch buttons copy the state of the matching menu actions, so this block has to stay
    // behind the lines that set the actions.
    btn_tsstarten->setEnabled(pm_spieleradd->isEnabled());
    btn_tsstarten_1->setEnabled(m_recht_starten);
    btn_tsstarten_2->setEnabled(m_recht_starten);
    btn_tsabrechnen->setEnabled(pm_abrechnens->isEnabled());
    btn_tsmove->setEnabled(pm_spielerentfernen->isEnabled());
    btn_tsdrinks->setEnabled(pm_drinkss->isEnabled());
    btn_tsneutral->setEnabled(pm_neutrals->isEnabled());
}

void Tfrm_tischeverwaltung::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only a show by the program builds the floor; when the window system merely brings the window
    // back, the tiles are still there.
    if (!e->spontaneous() && !m_wird_aufgebaut)
        boden_zeigen();
}

// Prepares the floor for use on each showing: timer, fixed mode, rights, then the tiles that do
// not exist yet. After a plain close the old tiles are still in their slots and are kept;
// tisch_geaendert has refreshed them in the meantime.
void Tfrm_tischeverwaltung::boden_zeigen()
{
    // Makes the first tick count as 1, which is the value at which tick works out the gauge.
    m_ticks = 0;
    tm_laufzeit->start();
    fixiert_setzen(true);
    befehle_freigeben();
    tischaktionen_loesen();

    sicher([this] {
        const bool ampm = zeigt_ampm();
        for (const TTischdaten& d : tische_lesen()) {
            // Numbers outside 1 to 99 have no slot, and a table that already has a tile must not
            // get a second one.
            if (d.Tischnummer < 1 || d.Tischnummer > 99 || kachel(d.Tischnummer))
                continue;
            // A table whose type is missing is reported and still gets a tile, with picture kind 0
            // and an error text as its type. A known type with a picture outside 1 to 6 is left
            // out without a message.
            if (!d.typ_gefunden)
                dialoge().meldung(msg(bodenmeldung::tischtyp_fehlt));
            else if (d.Tischbild < 1 || d.Tischbild > 6)
                continue; // no picture kind: no tile
            ttisch* k = kachel_erzeugen(d);
            k->move(kachel_startposition(d.XPosition, d.YPosition));
            k->startzeit_setzen(d.Startzeit, d.Aktiv, ampm);
            k->laufzeit_aktualisieren(jetzt_tageszahl());
        }
    });

    sicher([this] { tischfrei_aktualisieren(); });
    btn_warteliste->setVisible(true);

    // Puts the gauge into the lower right corner, 12 pixels from the edges. On a floor of 900 x
    // 600 a panel of 150 x 200 goes to (738, 388). On a floor that is too small, qMax gives 0, so
    // the upper left corner of the panel stays reachable.
    if (pnl_motivation->pos() == QPoint(-1, -1))
        pnl_motivation->move(qMax(0, m_boden->width() - pnl_motivation->width() - 12),
                             qMax(0, m_boden->height() - pnl_motivation->height() - 12));
    pnl_motivation->setVisible(programmwerte().optionen.cb_motivation);
    pnl_motivation->raise();
    // isVisibleTo asks whether the panel would be seen once the floor is, without depending on the
    // state of the floor window itself.
    if (pnl_motivation->isVisibleTo(this)) {
        try {
            motivation_berechnen();
        } catch (...) {
            // the gauge must not keep the floor from showing
        }
    }
}

// Builds the tile and enters it in its slot, but leaves the place to the caller. The number must
// lie in 1 to 99 and the slot must be empty: neither is checked here, and an existing tile would
// lose its entry. Both callers check first.
ttisch* Tfrm_tischeverwaltung::kachel_erzeugen(const TTischdaten& d)
{
    const int bild = d.typ_gefunden ? d.Tischbild : 0;
    auto* k = new ttisch(kachelart(bild, d.Winkel), bild, d.Tischnummer, m_boden);
    k->setContextMenuPolicy(Qt::DefaultContextMenu);
    k->tischtyp_setzen(d.typ_gefunden ? d.Tischtyp : msg(bodenmeldung::fehler));
    // Without a type there is no price to take over, so the hourly price is 0.
    k->stundenpreis = d.typ_gefunden ? d.EinSpieler : 0.0;
    // State and number of guests are read separately, since the table data in d do not supply them
    // here.
    const TTischanzeige a = tischanzeige_lesen(d.Tischnummer);
    k->zustand_setzen(a.zustand);
    k->spielerzahl_setzen(a.spieler);
    k->sprache_setzen(m_sprache);
    kachel_verbinden(k);
    m_kacheln[size_t(d.Tischnummer - 1)] = k;
    k->show();
    pnl_motivation->raise();
    return k;
}

// The tiles only report what the mouse does; whether that means dragging, a command or the menu is
// decided by the floor.
void Tfrm_tischeverwaltung::kachel_verbinden(ttisch* k)
{
    connect(k, &ttisch::maus_runter, this, &Tfrm_tischeverwaltung::maus_runter);
    connect(k, &ttisch::maus_bewegt, this, &Tfrm_tischeverwaltung::maus_bewegt);
    connect(k, &ttisch::maus_hoch, this, &Tfrm_tischeverwaltung::maus_hoch);
    connect(k, &ttisch::menue_gewuenscht, this, &Tfrm_tischeverwaltung::menue_zeigen);
    connect(k, &ttisch::gewaehlt, this, [this](ttisch* t) { aktueller_tisch_setzen(QString::number(t->tag())); });
}

void Tfrm_tischeverwaltung::kachel_entfernen(int tisch)
{
    ttisch* k = kachel(tisch);
    if (!k)
        return;
    // The slot is emptied first, so that kachel no longer finds the tile. deleteLater waits for
    // the event loop, because the removal can be set off while the tile is still handling an event
    // of its own.
    m_kacheln[size_t(tisch - 1)] = nullptr;
    k->hide();
    k->deleteLater();
}

// Makes the tile for a table added while the floor is shown. The call has no effect for numbers
// outside 1 to 99 and for tables that already have a tile, so repeated announcements do no harm.
void Tfrm_tischeverwaltung::neuer_tisch(int tisch)
{
    if (tisch < 1 || tisch > 99 || kachel(tisch))
        return;
    bool erzeugt = false;
    sicher([&] {
        TTischdaten d = tisch_lesen(tisch);
        // Number 0 in the answer means there is no table to show.
        if (d.Tischnummer == 0)
            return;
        if (d.typ_gefunden && (d.Tischbild < 1 || d.Tischbild > 6))
            return;
        ttisch* k = kachel_erzeugen(d);
        k->zustand_setzen(TTischzustand::frei);
        k->move(neue_kachel_position);
        k->raise();
        pnl_motivation->raise();
        // The returns above leave only the lambda, and an exception ends in sicher. The flag tells
        // the code below whether a tile was really made, so the floor is not loosened for nothing.
        erzeugt = true;
    });
    // the new tile waits at the start place to be dragged where it stands
    if (erzeugt)
        fixiert_setzen(false);
}

// Brings one tile in line with the stored table: it is made if missing, removed if the table no
// longer exists, and refreshed otherwise. An existing tile is updated on a hidden floor too,
// because boden_zeigen passes over tables that have one.
void Tfrm_tischeverwaltung::tisch_geaendert(int tisch)
{
    // a table may free or take a place for the waiting list
    if (isVisible())
        sicher([this] { tischfrei_aktualisieren(); });
    ttisch* k = kachel(tisch);
    if (!k) {
        // a table added since the floor was shown gets its tile; a hidden
        // floor reads every table when it is shown
        if (isVisible() && !m_wird_aufgebaut)
            neuer_tisch(tisch);
        return;
    }
    sicher([&] {
        const TTischanzeige a = tischanzeige_lesen(tisch);
        if (!a.vorhanden) {
            kachel_entfernen(tisch);
            return;
        }
        k->anzeige_setzen(a, zeigt_ampm());
        // Sets the running time at once; otherwise the tile would show the old one until the next
        // tick.
        k->laufzeit_aktualisieren(jetzt_tageszahl());
    });
}

void Tfrm_tischeverwaltung::boden_neu_aufbauen()
{
    // Places dragged but not yet stored are kept.
    sicher([this] { positionen_schreiben_alle(); });
    // Comes after the positions were stored, since they are read from the tiles that are removed
    // here.
    for (int n = 1; n <= 99; ++n)
        kachel_entfernen(n);
    if (isVisible()) {
        fensterposition_speichern(this, fenstername);
        // Hiding and showing again sends a showEvent from the program, and boden_zeigen then
        // builds the tiles anew. A hidden floor stays empty until it is next shown.
        hide();
        show();
    }
}

// Stores tile positions even if the floor is still loose, so tiles dragged just before closing
// keep their place.
void Tfrm_tischeverwaltung::closeEvent(QCloseEvent* e)
{
    sicher([this] { positionen_schreiben_alle(); });
    einstellungen_speichern();
    fensterposition_speichern(this, fenstername);
    e->accept();
}

void Tfrm_tischeverwaltung::tischfrei_aktualisieren()
{
    const bool frei = warteliste_tisch_frei();
    pnl_tischfrei->setVisible(frei);
    // The blinking may have stopped while the face was hidden, so it is switched on again with the
    // panel.
    if (frei)
        im_smile->setVisible(true);
}

// Runs once a second. On a hidden floor isVisible is false for both panels, so just the running
// times of the tiles go on.
void Tfrm_tischeverwaltung::tick()
{
    if (pnl_tischfrei->isVisible())
        im_smile->setVisible(!im_smile->isVisible());
    laufzeiten_aktualisieren(m_kacheln, jetzt_tageszahl());
    ++m_ticks;
    // With one tick a second the gauge is worked out at ticks 1, 61, 121 and so on, that is one
    // second after showing and then each minute. If settled sales alone count, time passing
    // changes nothing and the run is left out.
    if (pnl_motivation->isVisible() && !programmwerte().optionen.cb_nurabgerechnete && m_ticks % 60 == 1) {
        try {
            motivation_berechnen();
        } catch (...) {
            // a message every minute would stop the counter; the next run tries again
        }
    }
}

// Reads the sales, works out the gauge with the two percentages and shows bar, share and bonus.
// Errors go to the caller: those started by staff wrap it in sicher and show a message, the timer
// and boden_zeigen swallow them.
void Tfrm_tischeverwaltung::motivation_berechnen()
{
    if (!pnl_motivation->isVisibleTo(this))
        return;
    // If settled sales alone count, the running rentals are not even read and an empty list is
    // passed.
    const bool nur = programmwerte().optionen.cb_nurabgerechnete;
    // the running rentals as stored, at the prices as they are now
    const TUmsaetze u = umsaetze_lesen(nur, nur ? std::vector<TLaufendeMiete>{} : laufende_mieten_lesen(),
                                       jetzt_tageszahl());
    // Reset after reading, so a failed read leaves the previous display standing.
    lbl_bonus->setVisible(false);
    lbl_prozent->setText(prozent_text(0.0));
    pr_motivation->setValue(0);
    // The leading :: is needed because the method of the same name would otherwise hide the free
    // function that does the arithmetic.
    const TMotivation m = ::motivation_berechnen(u.artikel, u.tische, ed_bonuslevel->value(), ed_plusminus->value());
    pr_motivation->setValue(m.position);
    lbl_bonus->setVisible(m.bonus);
    lbl_prozent->setText(prozent_text(m.anteil));
    pr_motivation->setAccessibleDescription(lbl_prozent->text() + (m.bonus ? QStringLiteral(", Bonus") : QString()));
}

// ---- mouse on the tiles ----

void Tfrm_tischeverwaltung::maus_runter(ttisch* k, QPoint pos, Qt::MouseButton)
{
    // The point inside the tile where it was gripped; maus_bewegt measures the drag from here.
    m_griff = pos;
    // touch screens press without moving first
    aktueller_tisch_setzen(QString::number(k->tag()));
}

void Tfrm_tischeverwaltung::maus_bewegt(ttisch* k, QPoint pos, Qt::MouseButtons tasten, Qt::KeyboardModifiers umschalt)
{
    aktueller_tisch_setzen(QString::number(k->tag()));
    // Moving selects the table in either mode, but dragging needs a loose floor, the left button
    // alone and no modifier key.
    if (m_fix || tasten != Qt::LeftButton || umschalt != Qt::NoModifier || aktueller_tisch().isEmpty())
        return;
    // The tile moves by the distance between pointer and grip. Gripped at (10, 10) and now at (25,
    // 14), a tile at (100, 80) heads for (115, 84). The grip stays as it is, because pos counts
    // from the corner of the tile, which moves along.
    const QPoint ziel = kachel_klemmen(k->pos() + (pos - m_griff), m_boden->size());
    k->move(ziel);
}

// Decides what a click on a tile does on a fixed floor: a chosen touch action comes first, then
// the click shortcut if it is switched on. On a loose floor the release merely ends a drag.
void Tfrm_tischeverwaltung::maus_hoch(ttisch*, Qt::MouseButton taste)
{
    if (!m_fix)
        return;
    const std::optional<int> n = tischnummer_lesen(aktueller_tisch());
    if (!n) {
        tischaktionen_loesen();
        return;
    }
    if (pnl_ts->isVisible() && tischaktion_gewaehlt()) {
        QAbstractButton* b = tischaktion_gewaehlt();
        // Released before the command starts, so each choice serves one table. The button was
        // remembered first, as it can no longer be found by its state afterwards.
        tischaktionen_loesen();
        if (b == btn_tsstarten)
            befehl_spieler_hinzufuegen();
        else if (b == btn_tsstarten_1)
            befehl_schnellstart(1);
        else if (b == btn_tsstarten_2)
            befehl_schnellstart(2);
        else if (b == btn_tsabrechnen)
            befehl_abrechnen();
        else if (b == btn_tsdrinks)
            befehl_drinks();
        else if (b == btn_tsmove)
            befehl_spieler_bewegen();
        else if (b == btn_tsneutral)
            befehl_neutralisieren();
        return;
    }
    if (cb_abkuerzen->isChecked() && taste == Qt::LeftButton) {
        // The branches below ask the actions whether they are enabled, so their state has to be up
        // to date.
        befehle_freigeben();
        sicher([&] {
            // Free means no stopped guests, no active guests and no articles on the table. If one
            // of them is found, the click leads to the bill instead.
            const bool frei = !hat_gestoppte_spieler(*n) && !hat_aktive_spieler(*n) && !hat_artikel_am_tisch(*n);
            if (!frei) {
                if (pm_abrechnens->isEnabled())
                    befehl_abrechnen();
                return;
            }
            // The option chooses what a click on a free table does: 1 and 2 start at once with
            // that many guests, other values open the window for adding guests.
            switch (programmwerte().optionen.rg_schnellstart) {
            case 1:
                if (pm_quickstart1->isEnabled())
                    befehl_schnellstart(1);
                break;
            case 2:
                if (pm_quickstart2->isEnabled())
                    befehl_schnellstart(2);
                break;
            default:
                if (pm_spieleradd->isEnabled())
                    befehl_spieler_hinzufuegen();
                break;
            }
        });
    }
    tischaktionen_loesen();
}

void Tfrm_tischeverwaltung::menue_zeigen(ttisch* k, QPoint global)
{
    // The menu commands get no table passed to them, so the number must be in the field before the
    // menu opens.
    aktueller_tisch_setzen(QString::number(k->tag()));
    pm_tischemitspieler->popup(global);
}

bool Tfrm_tischeverwaltung::eventFilter(QObject* ziel, QEvent* e)
{
    // An unplaced gauge at (-1, -1) is left alone; clamping would move it to (0, 0), and
    // boden_zeigen would take that for a real place.
    if (ziel == m_boden && e->type() == QEvent::Resize && pnl_motivation->pos() != QPoint(-1, -1)) {
        // the gauge stays on the floor when the floor gets smaller
        const QPoint p = pnl_motivation->pos();
        // On a floor 500 wide a panel 150 wide can start at 350 at most, so x = 400 becomes 350.
        // The inner qMax keeps the upper bound from falling below 0, as qBound needs min <= max.
        pnl_motivation->move(qBound(0, p.x(), qMax(0, m_boden->width() - pnl_motivation->width())),
                             qBound(0, p.y(), qMax(0, m_boden->height() - pnl_motivation->height())));
    } else if (ziel == m_boden && e->type() == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(e);
        // Over the bare floor no table is meant, so the selection is cleared. With the left button
        // down it stays.
        if (!(m->buttons() & Qt::LeftButton))
            aktueller_tisch_setzen(QString());
    } else if (ziel == pnl_motivation && !m_fix) {
        // In move mode the gauge is dragged like a tile.
        if (e->type() == QEvent::MouseButtonPress) {
            m_motivation_griff = static_cast<QMouseEvent*>(e)->position().toPoint();
            // Returning true ends the event here, so the panel itself does not see it.
            return true;
        }
        if (e->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->buttons() == Qt::LeftButton) {
                QPoint ziel_pos = pnl_motivation->pos() + (m->position().toPoint() - m_motivation_griff);
                ziel_pos.setX(qBound(0, ziel_pos.x(), qMax(0, m_boden->width() - pnl_motivation->width())));
                ziel_pos.setY(qBound(0, ziel_pos.y(), qMax(0, m_boden->height() - pnl_motivation->height())));
                pnl_motivation->move(ziel_pos);
            }
            return true;
        }
    }
    return QWidget::eventFilter(ziel, e);
}

// ---- commands ----

QAbstractButton* Tfrm_tischeverwaltung::tischaktion_gewaehlt() const
{
    for (QPushButton* b : {btn_tsstarten, btn_tsstarten_1, btn_tsstarten_2, btn_tsabrechnen, btn_tsdrinks, btn_tsmove,
                           btn_tsneutral})
        if (b->isChecked())
            return b;
    return nullptr;
}

void Tfrm_tischeverwaltung::tischaktionen_loesen()
{
    for (QPushButton* b : pnl_ts->findChildren<QPushButton*>())
        b->setChecked(false);
}

// The bill passes true, because settling changes the gauge in either mode. The other windows
// affect it only when running rentals are counted as well.
void Tfrm_tischeverwaltung::nach_tischfenster(int, bool immer_motivation)
{
    // the tiles follow the announcements of the logic; only the gauge is worked out anew here
    if (pnl_motivation->isVisible() && (immer_motivation || !programmwerte().optionen.cb_nurabgerechnete))
        sicher([this] { motivation_berechnen(); });
}

// Checks the right itself and does not rely on the button state, since it is reached from the
// menu, the touch column and the click shortcut. Without a valid number it ends before the window
// is opened.
void Tfrm_tischeverwaltung::befehl_abrechnen()
{
    if (!hat_recht(TRecht::Abrechnung))
        return;
    const auto n = tischnummer_pruefen(aktueller_tisch(), TNummernhinweis::nicht_auf_zahlen_klicken, texte());
    if (!n)
        return;
    fensterregister().oeffnen_tisch(f_abrechnen, this, *n);
    nach_tischfenster(*n, true);
}

void Tfrm_tischeverwaltung::befehl_spieler_hinzufuegen()
{
    if (!hat_recht(TRecht::Abrechnung))
        return;
    const auto n = tischnummer_pruefen(aktueller_tisch(), TNummernhinweis::nicht_auf_zahlen_klicken, texte());
    if (!n)
        return;
    // Set before the window is opened, so that it is already in place when the window starts.
    programmwerte().aufrufmodus = 2;
    fensterregister().oeffnen_tisch(f_spieler, this, *n);
    nach_tischfenster(*n, false);
    startbon_wenn_gewuenscht(*n);
}

void Tfrm_tischeverwaltung::befehl_spieler_bewegen()
{
    if (!hat_recht(TRecht::Abrechnung))
        return;
    const auto n = tischnummer_pruefen(aktueller_tisch(), TNummernhinweis::nicht_auf_zahlen_klicken, texte());
    if (!n)
        return;
    fensterregister().oeffnen_tisch(f_bewegen, this, *n);
    nach_tischfenster(*n, false);
}

void Tfrm_tischeverwaltung::befehl_drinks()
{
    if (!hat_recht(TRecht::DrinksundSnacks))
        return;
    // Differs from the commands above in passing no hint for a bad number.
    const auto n = tischnummer_pruefen(aktueller_tisch(), TNummernhinweis::ohne, texte());
    if (!n)
        return;
    fensterregister().oeffnen_tisch(f_drinks, this, *n);
    nach_tischfenster(*n, false);
}

void Tfrm_tischeverwaltung::befehl_warteliste()
{
    if (!fenster_da(f_warteliste))
        return;
    // handed over as it stands, without a check
    const int n = aktueller_tisch().trimmed().toInt();
    if (!fensterregister().oeffnen_tisch(f_warteliste, this, n))
        fensterregister().oeffnen(f_warteliste, this);
    sicher([this] { tischfrei_aktualisieren(); });
}

void Tfrm_tischeverwaltung::befehl_schnellstart(int gaeste)
{
    if (!hat_recht(TRecht::Abrechnung))
        return;
    sicher([&] {
        // An invalid table has changed nothing, so the notice for the waiting list is read again
        // only for the other results.
        if (schnellstart_befehl(aktueller_tisch(), gaeste, texte()) != TSchnellstart::ungueltig)
            tischfrei_aktualisieren();
    });
}

void Tfrm_tischeverwaltung::befehl_neutralisieren()
{
    if (!hat_recht(TRecht::Neutralisieren))
        return;
    // This value remains if the command throws. After the message the code below therefore still
    // clears the selection and reads the notice and the gauge again.
    TNeutralisieren ergebnis = TNeutralisieren::neutralisiert;
    try {
        ergebnis = neutralisieren_befehl(aktueller_tisch(), tx(bodenzeile::caption), pm_neutrals->text(), texte());
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    if (ergebnis == TNeutralisieren::ungueltig)
        return;
    aktueller_tisch_setzen(QString());
    sicher([this] { tischfrei_aktualisieren(); });
    if (pnl_motivation->isVisible() && !programmwerte().optionen.cb_nurabgerechnete)
        sicher([this] { motivation_berechnen(); });
}

void Tfrm_tischeverwaltung::befehl_loeschen()
{
    if (!hat_recht(TRecht::Loeschen))
        return;
    TLoeschen ergebnis = TLoeschen::geloescht;
    try {
        // Without a valid number value_or gives 0, for which kachel returns null. A table without
        // a tile, or a tile without a state, is passed on as free.
        const ttisch* k = kachel(tischnummer_lesen(aktueller_tisch()).value_or(0));
        const TTischzustand zustand = k ? k->zustand().value_or(TTischzustand::frei) : TTischzustand::frei;
        ergebnis = loeschen_befehl(aktueller_tisch(), zustand, tx(bodenzeile::caption), pm_loeschens->text(), texte());
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    // With these results the selection stays, so staff can try again on the same table. The tile
    // is not touched here: tisch_geaendert removes it when the table is gone.
    if (ergebnis == TLoeschen::ungueltig || ergebnis == TLoeschen::nicht_frei || ergebnis == TLoeschen::abgelehnt)
        return;
    aktueller_tisch_setzen(QString());
    sicher([this] { tischfrei_aktualisieren(); });
}

void Tfrm_tischeverwaltung::befehl_licht(bool ein)
{
    if (!hat_recht(TRecht::Lichteinundaus))
        return;
    // Reads the number without giving a hint, so without a table the command simply does nothing.
    const std::optional<int> n = tischnummer_lesen(aktueller_tisch());
    if (!n)
        return;
    if (ein)
        licht_ein_tisch(*n);
    else
        licht_aus_tisch(*n);
}

void Tfrm_tischeverwaltung::befehl_tisch_erzeugen()
{
    // The state of the action dates from the last befehle_freigeben, so the right is asked once
    // more at the moment of the click.
    if (!pm_loeschens->isEnabled() || !hat_recht(TRecht::Loeschen))
        return;
    Tfrm_tischerzeugen fenster(this);
    // exec runs its own event loop until the dialog is closed. Announcements still arrive
    // meanwhile, so tiles of new tables can appear behind the open dialog.
    fenster.exec();
}
