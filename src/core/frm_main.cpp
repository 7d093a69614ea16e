/*
 * Builds the main window and turns its menu items and side bar buttons into names of windows,
 * which fensterregister() opens. The build functions record these commands in m_befehle with
 * object name, caption line and window; texte_setzen() writes the captions from that list, and
 * befehle_freigeben() enables the commands by registered window and user right. The first show
 * queues the start of the program in two halves, the second of which waits for the first paint. An
 * event filter on the whole application notices that paint and also catches the function keys.
 * Closing the window opens "lichtende" and then ends the application.
 */
#include "core/frm_main.h"
#include "core/benachrichtiger.h"
#include "core/bilder.h"
#include "core/datum.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/einstellungen.h"
#include "core/fensterregister.h"
#include "core/haushalt.h"
#include "core/hilfe.h"
#include "core/programmordner.h"
#include "core/programmstart.h"
#include "core/programmwerte.h"
#include "core/rechte.h"
#include "core/sicher.h"
#include "core/sprachen.h"
#include "core/uhr.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Captions of the main window, line by line; German and English share the order.
const QStringList zeilen_d{
    "Menü(0)",                                   // 0 not shown
    "&Stammdaten",                               // 1 menu and page
    "&Mitglieder",                               // 2
    "&Kenngrößen",                               // 3
    "&Stundensätze",                             // 4
    "&Artikelstammdaten",                        // 5
    "&Inventar",                                 // 6
    "Archivierung",                              // 7
    "Mit&glieder  Spieldauer",                   // 8
    "S&pieldauersätze",                          // 9
    "&Verwaltung",                               // 10 menu and page
    "&Tischeverwaltung",                         // 11
    "T&agesabschluss",                           // 12
    "A&bschlüsse einsehen",                      // 13
    "&Lichtsteuerung",                           // 14 menu
    "&Tischlichtsteuerung",                      // 15
    "&Schalttafel",                              // 16
    "&Diverses",                                 // 17 menu
    "&Mitgliederetiketten",                      // 18
    "&Länderwahl",                               // 19
    "&Karten-Leser",                             // 20
    "S&prache",                                  // 21 menu
    "S&tatistiken",                              // 22 menu and page
    "&Tischstatistik",                           // 23
    "&Statistik löschen",                        // 24
    "Shop",                                      // 25 menu and button
    "&Hilfe",                                    // 26 menu
    "H&ilfe über Browser",                       // 27
    "&Anmeldung",                                // 28 menu
    "&Neuanmeldung",                             // 29
    "&Benutzerrechte",                           // 30 menu item, page and button
    "Einstellungen",                             // 31 page
    "Tischpreise",                               // 32
    "Währung",                                   // 33
    "Protokoll",                                 // 34
    "Hilfe",                                     // 35 btn_hilfe
    "Ende",                                      // 36 btn_ende
    "Daten sichern",                             // 37 page
    "Cuebrix",                                   // 38 window caption
    "SQL",                                       // 39
    "Tischverwaltung",                           // 40 side bar buttons
    "Tagesabschluss",                            // 41
    "Alle Tagesabschlüsse",                      // 42
    "Artikel",                                   // 43
    "Mitglieder",                                // 44
    "Inventar",                                  // 45
    "Kenngrössen",                               // 46
    "Statistik",                                 // 47
    "Neuanmeldung",                              // 48
    "Sicherung",                                 // 49
    "Benutzerrechte",                            // 50
    "Verwaltung",                                // 51 page titles
    "Stammdaten",                                // 52
    "Statistiken",                               // 53
    "&Lohnkalkulation",                          // 54 menu header of the wage items
    "Billard-Verwaltung für die Theke",          // 55 header line
    "Noch nicht verfügbar",                      // 56 hint of a command without its window
    "Programm beenden",                          // 57 hint of btn_ende
    "Hilfe öffnen",                              // 58 hint of btn_hilfe
    "Seitenleiste",                              // 59 accessible name of the side bar
    "Billardtisch",                              // 60 accessible name of the picture
    "Programmname",                              // 61 accessible name of the header
    "Alle",                                      // 62 shared word "All"
    "Einzeln",                                   // 63 shared word "Particular"
    "MwSt",                                      // 64 shared word "Tax"
};
// Lines are found by position, 0 to 64, which is why the constructor passes 65. A line inserted in
// the middle of one list shifts the numbers used in menue_bauen(), seitenleiste_bauen() and
// texte_setzen(), so new lines belong at the end of both lists, with the 65 raised.
const QStringList zeilen_e{
    "Menu(0)",
    "&Masterdata",
    "&Members",
    "&Parameters",
    "&Hourly rates",
    "&Articles",
    "&Inventory",
    "Archive",
    "Member play &time",
    "&Play duration rates",
    "&Administration",
    "&Tableadministration",
    "&Daily accounts",
    "&View closings",
    "&Light control",
    "&Table lights",
    "&Switchboard",
    "&Miscellaneous",
    "Member &labels",
    "&Country",
    "&Card reader",
    "&Language",
    "S&tatistics",
    "&Table statistics",
    "&Delete statistics",
    "Shop",
    "&Help",
    "Help in &browser",
    "&Login",
    "&New login",
    "&User rights",
    "Settings",
    "Table prices",
    "Currency",
    "Log",
    "Help",
    "Close",
    "Backup",
    "Cuebrix",
    "SQL",
    "Tableadministration",
    "Daily accounts",
    "All closings",
    "Articles",
    "Members",
    "Inventory",
    "Parameters",
    "Statistics",
    "New login",
    "Backup",
    "User rights",
    "Administration",
    "Masterdata",
    "Statistics",
    "&Wages",
    "Billiard hall management at the counter",
    "Not available yet",
    "Quit the program",
    "Open the help",
    "Side bar",
    "Billiard table",
    "Program name",
    "All",
    "Particular",
    "Tax",
};
// Read by position through msg(): 0 is the question before deleting and also the text logged
// afterwards, 1 and 6 together report a missing language file, 4 and 5 report a failed start.
const QStringList meldungen_d{
    "Daten wirklich löschen ?",
    "Language not available !",
    "Could not initialize USB-Card !\n\nCheck the USB-Connections and restart Cuebrix",
    "Die Hilfedatei fehlt:",
    "Das Anmeldefenster fehlt, die Anmeldung kann nicht erfolgen. Das Programm wird beendet.",
    "Alte Daten konnten nicht gelöscht werden:",
    "Bitte fragen Sie Ihren Händler nach der Sprachdatei.",
};
const QStringList meldungen_e{
    "Delete data ?",
    "Language not available !",
    "Could not initialize USB-Card !\n\nCheck the USB-Connections and restart Cuebrix",
    "The help file is missing:",
    "The login window is missing, so nobody can log in. The program ends.",
    "Old data could not be deleted:",
    "Please ask your dealer for the language file.",
};

// A side bar button: light blue face, black frame with an inner white one, navy when pressed.
class TSeitenknopf : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    // Nothing of the base class is painted, so each state the user should see, disabled, pressed
    // or focused, has to be drawn here.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
        // height. On a button of 100 x 52 the reduced 99 x 51 puts the last line on pixels 99 and
        // 51, just inside the widget.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        const bool gedrueckt = isDown() || isChecked();
        p.fillRect(rect(), isEnabled() ? QColor(235, 243, 252) : QColor(225, 228, 232));
        if (gedrueckt) {
            p.setPen(QPen(QColor(0, 0, 128), 2));
            p.drawRect(r.adjusted(1, 1, -1, -1));
        } else {
            p.setPen(Qt::black);
            p.drawRect(r);
            p.setPen(Qt::white);
            p.drawRect(r.adjusted(1, 1, -1, -1));
        }
        if (hasFocus()) {
            p.setPen(QPen(QColor(0, 0, 128), 1, Qt::DotLine));
            p.drawRect(r.adjusted(4, 4, -4, -4));
        }
        // A local copy is enlarged, 10 points to 11 for instance. Calling setFont() on the widget
        // instead would make the text grow with each paint.
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 1.1);
        p.setFont(f);
        p.setPen(isEnabled() ? QColor(0x10, 0x20, 0x50) : QColor(0x90, 0x90, 0x90));
        // TextShowMnemonic turns the "&" of a caption into an underline; without it the sign
        // itself would be drawn. Word wrap lets a long caption such as "Mitarbeiter abmelden" use
        // two lines.
        p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextWordWrap, text());
    }
};

// The controls below are painted here rather than styled with style sheets:
// a style sheet sends its widget through the style-sheet engine, which costs
// the start its parsing, a rule match per control and the rules kept for
// each control.

// A side bar page header: white bold text on a blue gradient, a dark frame
// that turns into a dotted white one with the focus.
class TSeitenkopf : public QPushButton
{
public:
    explicit TSeitenkopf(QWidget* parent) : QPushButton(parent)
    {
        QFont f = font();
        f.setBold(true);
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The gradient spans the current height, so the colours fit whatever height the layout
        // gives the header.
        QLinearGradient verlauf(0, 0, 0, height());
        verlauf.setColorAt(0, QColor(0x5d, 0x8f, 0xf0));
        verlauf.setColorAt(1, QColor(0x17, 0x3a, 0x8f));
        p.fillRect(rect(), verlauf);
        p.setPen(hasFocus() ? QPen(Qt::white, 1, Qt::DotLine) : QPen(QColor(0x0b, 0x1e, 0x4a), 1));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
};

// The large buttons beside the picture: a rounded light face with a blue
// frame, darker while pressed, a navy frame with the focus.
class TGrossknopf : public QPushButton
{
public:
    explicit TGrossknopf(QWidget* parent) : QPushButton(parent)
    {
        QFont f = font();
        // The size is in pixels because the constructor of the main window fixes these buttons at
        // 130 x 70; a size in points would change with the screen resolution.
        f.setPixelSize(16);
        f.setBold(true);
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal rand = hasFocus() ? 3 : 2;
        // A pen is centred on its path, so half its width would fall outside the widget. With the
        // focus the frame is 3 wide and the path moves in by 1.5 on each side: 130 x 70 becomes
        // 127 x 67.
        const QRectF r = QRectF(rect()).adjusted(rand / 2, rand / 2, -rand / 2, -rand / 2);
        p.setPen(QPen(hasFocus() ? QColor(0, 0, 0x80) : QColor(0x17, 0x3a, 0x8f), rand));
        p.setBrush(isDown() ? QColor(0xc9, 0xdc, 0xf7) : QColor(0xeb, 0xf3, 0xfc));
        p.drawRoundedRect(r, 6, 6);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
};

// The places are measured from the size given. With 849 x 84 each logo is 90 wide and 68 high, the
// left one from x = 14 to 104, the right one from 745 to 835, so both keep 14 pixels to the edge.
void kopfband_malen(QPainter& p, const QSize& groesse, const QString& unterzeile)
{
    const QRect bild(QPoint(0, 0), groesse);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, groesse.width(), 0);
    g.setColorAt(0, QColor(0x0b, 0x1e, 0x4a));
    g.setColorAt(1, QColor(0x2c, 0x5c, 0xc5));
    p.fillRect(bild, g);
    logo_malen(p, QRectF(14, 8, 90, groesse.height() - 16));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(34);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(118, 4, 400, groesse.height() - 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("CUEBRIX"));
    f.setPixelSize(13);
    f.setBold(false);
    // The same font object goes on to the small line, so the wide spacing of the title has to be
    // taken back.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    p.setFont(f);
    p.setPen(QColor(0xc8, 0xd8, 0xff));
    p.drawText(QRect(120, groesse.height() - 26, 500, 20), Qt::AlignLeft | Qt::AlignVCenter, unterzeile);
    logo_malen(p, QRectF(groesse.width() - 104, 8, 90, groesse.height() - 16));
}

// The header band and the middle picture are drawn once and kept per user:
// later starts load them instead of drawing them again.
QPixmap kopfband(const QSize& groesse, const QString& unterzeile)
{
    // The subtitle is handed over beside name and size because it is part of the drawing and
    // changes with the language. The lambda holds references to the parameters, so it may run only
    // before this function returns.
    return gespeichertes_bild(QStringLiteral("kopfband"), groesse, unterzeile,
                              [&](QPainter& p) { kopfband_malen(p, groesse, unterzeile); }, false);
}

QPixmap mittelbild(const QSize& groesse)
{
    return gespeichertes_bild(QStringLiteral("billardtisch"), groesse, QString(), [&](QPainter& p) {
        // Only the width decides the size of the table: 470 leaves 20 at each side, so it is 430
        // wide and 236.5 high. Starting at y = 30 it ends at 266.5, inside the height of 330; a
        // wider picture needs a matching height.
        billardtisch_malen(p, QRectF(QPointF(20, 30), QSizeF(groesse.width() - 40, (groesse.width() - 40) * 0.55)));
    });
}
}

namespace {
// The right each command needs (commands not listed need none); the side bar
// "Shop" is for the administrator alone.
const QHash<QString, TRecht>& befehlsrechte()
{
    // The keys are object names, so a window reached from the menu and from the side bar has two
    // entries, which have to be changed together. A new command that needs a right must be added
    // here, because befehl_erlaubt() lets a name without an entry pass.
    static const QHash<QString, TRecht> rechte{
        {"mnu_rechte", TRecht::Benutzerrechte},       {"ob_rechte", TRecht::Benutzerrechte},
        {"mnu_mitglieder", TRecht::Mitglieder},       {"ob_mitglieder", TRecht::Mitglieder},
        {"mnu_kenngroessen", TRecht::Kenngroessen},   {"ob_kenngroessen", TRecht::Kenngroessen},
        {"ob_tischpreise", TRecht::Kenngroessen},     {"mnu_stundensatz", TRecht::Stundensaetze},
        {"mnu_spieldauer", TRecht::Spieldauer},       {"mnu_artikeln", TRecht::Artikelstamm},
        {"ob_artikel", TRecht::Artikelstamm},         {"mnu_tischeverwaltung", TRecht::Tischverwaltung},
        {"ob_tischverwaltung", TRecht::Tischverwaltung}, {"mnu_abschluss", TRecht::Tagesabschluss},
        {"ob_tagesabschluss", TRecht::Tagesabschluss}, {"mnu_abschluesse", TRecht::Abschluesse},
        {"ob_abschluesse", TRecht::Abschluesse},      {"mnu_tischlichtsteuerung", TRecht::Tischlichtsteuerung},
        {"mnu_schalttafel", TRecht::Schalttafel},     {"mnu_etiketten", TRecht::Etiketten},
        {"mnu_laenderwahl", TRecht::Laenderwahl},     {"ob_waehrung", TRecht::Laenderwahl},
        {"mnu_tischstatistik", TRecht::Tischstatistik}, {"ob_statistik", TRecht::Tischstatistik},
        {"mnu_loeschen", TRecht::Statistikloeschen},  {"mnu_zip", TRecht::Archiv},
        {"ob_sicherung", TRecht::Archiv},             {"mnu_inventar", TRecht::Inventar},
        {"ob_inventar", TRecht::Inventar},            {"mnu_kartenleser", TRecht::Chipkarte},
        {"mnu_lohnkalkulation", TRecht::Lohnkalkulation}, {"ob_lohnberechnung", TRecht::Lohnkalkulation},
        {"ob_protokoll", TRecht::Protokoll},
    };
    return rechte;
}

bool befehl_erlaubt(const QString& objekt)
{
    // Asked before the table, since being administrator is a property of the user and not one of
    // the TRecht values.
    if (objekt == QLatin1String("ob_shop"))
        return aktuelle_rechte().administrator;
    // Both iterators come from the same static hash, which is what makes comparing them valid.
    const auto it = befehlsrechte().constFind(objekt);
    return it == befehlsrechte().constEnd() || hat_recht(*it);
}
}

// --- side bar ---

TSeitenleiste::TSeitenleiste(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // This stretch has to be there before the first page: seite_hinzufuegen() inserts in front of
    // the last item and relies on that item being the stretch.
    layout->addStretch(1);
    setFixedWidth(190);
}

// Returns the position of the new page, counted from 0. Buttons and titles are later attached by
// this number, so the order of the calls fixes which page gets which title.
int TSeitenleiste::seite_hinzufuegen(const QString& objektname)
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    auto* kopf = new TSeitenkopf(this);
    kopf->setObjectName(objektname);
    kopf->setMinimumHeight(26);
    auto* inhalt = new QWidget(this);
    inhalt->setObjectName(objektname + QStringLiteral("_inhalt"));
    QPalette hintergrund = inhalt->palette();
    hintergrund.setColor(QPalette::Window, QColor(0xdb, 0xe6, 0xf7));
    inhalt->setPalette(hintergrund);
    // A plain child widget does not paint its palette background by itself; without this the
    // colour set above would not appear.
    inhalt->setAutoFillBackground(true);
    auto* innen = new QVBoxLayout(inhalt);
    innen->setContentsMargins(8, 8, 8, 8);
    innen->setSpacing(8);
    // Keeps the buttons at the top of the page, as knopf_hinzufuegen() inserts in front of it.
    innen->addStretch(1);
    const int index = int(m_seiten.size());
    // headers and pages stack in order; the stretch stays last
    layout->insertWidget(layout->count() - 1, kopf);
    // The weight of 100 against the 1 of the closing stretch gives the open page nearly all the
    // spare height. If no page is visible, the stretch takes it and the headers stay together at
    // the top.
    layout->insertWidget(layout->count() - 1, inhalt, 100);
    m_seiten.append({kopf, inhalt});
    // The position is captured by value, so each header keeps opening its own page after this
    // function has returned.
    connect(kopf, &QPushButton::clicked, this, [this, index] { seite_zeigen(index); });
    // Applies the current choice again, so a page just added stays hidden unless it is the current
    // one.
    seite_zeigen(m_aktuell);
    return index;
}

// The page number must be one that seite_hinzufuegen() has returned. The button goes in front of
// the page's stretch, so buttons appear in the order in which they were added.
QToolButton* TSeitenleiste::knopf_hinzufuegen(int seite, const QString& objektname)
{
    QWidget* inhalt = m_seiten.at(seite).inhalt;
    auto* innen = static_cast<QVBoxLayout*>(inhalt->layout());
    auto* knopf = new TSeitenknopf(inhalt);
    knopf->setObjectName(objektname);
    knopf->setMinimumHeight(52);
    knopf->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    knopf->setFocusPolicy(Qt::StrongFocus);
    innen->insertWidget(innen->count() - 1, knopf);
    return knopf;
}

void TSeitenleiste::seitentitel_setzen(int seite, const QString& titel)
{
    m_seiten.at(seite).kopf->setText(titel);
}

// Opening a page closes the others, because visibility is set for the whole list. A number that
// belongs to no page closes them all.
void TSeitenleiste::seite_zeigen(int seite)
{
    m_aktuell = seite;
    for (int i = 0; i < m_seiten.size(); ++i)
        m_seiten[i].inhalt->setVisible(i == seite);
}

// --- main window ---

Tfrm_main::Tfrm_main(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint)
    , TSprachfenster(QStringLiteral("Tfrm_main"), QStringLiteral("frm_main"), QStringLiteral("sh_main"), 65)
{
    setObjectName(QStringLiteral("frm_main"));
    texte().captions_setzen(zeilen_d, zeilen_e);
    texte().meldungen_setzen(meldungen_d, meldungen_e);
    texte().gespeicherte_listen = {QStringLiteral("sh_own"), QStringLiteral("sh_hints_own"), QStringLiteral("sh_sm_own")};
    // The width is repeated in texte_setzen(), which draws the header band for 849 x 84. This
    // size, the height of img_kopf and the size used there have to change together.
    setFixedSize(849, 644);

    // Menus and buttons are built without their translated captions, which texte_setzen() fills in
    // once both menu and side bar exist.
    menue_bauen();
    auto* zentrum = new QWidget(this);
    zentrum->setObjectName(QStringLiteral("pnl_main"));
    auto* spalten = new QVBoxLayout(zentrum);
    spalten->setContentsMargins(0, 0, 0, 0);
    spalten->setSpacing(0);
    auto* kopf = new QLabel(zentrum);
    kopf->setObjectName(QStringLiteral("img_kopf"));
    kopf->setFixedHeight(84);
    spalten->addWidget(kopf);
    auto* mitte = new QHBoxLayout;
    mitte->setContentsMargins(6, 6, 6, 6);
    // built inside the central widget: moved there later, it would be set up twice
    seitenleiste_bauen(zentrum);
    mitte->addWidget(ob_main);
    auto* bild = new QLabel(zentrum);
    bild->setObjectName(QStringLiteral("img_mitte"));
    bild->setAlignment(Qt::AlignCenter);
    bild->setPixmap(mittelbild(QSize(470, 330)));
    mitte->addWidget(bild, 1);
    auto* rechts = new QVBoxLayout;
    btn_hilfe = new TGrossknopf(zentrum);
    btn_hilfe->setObjectName(QStringLiteral("btn_hilfe"));
    btn_ende = new TGrossknopf(zentrum);
    btn_ende->setObjectName(QStringLiteral("btn_ende"));
    for (QPushButton* b : {btn_hilfe, btn_ende})
        b->setFixedSize(130, 70);
    rechts->addStretch(1);
    rechts->addWidget(btn_hilfe);
    rechts->addSpacing(16);
    rechts->addWidget(btn_ende);
    rechts->addStretch(1);
    mitte->addLayout(rechts);
    spalten->addLayout(mitte, 1);
    setCentralWidget(zentrum);
    connect(btn_hilfe, &QPushButton::clicked, this, &Tfrm_main::hilfe_oeffnen);
    connect(btn_ende, &QPushButton::clicked, this, &QWidget::close);

    // keyboard preview: the window sees the keys before its controls
    qApp->installEventFilter(this);
    sprachverwaltung().hauptfenster_setzen(this);
    sprachverwaltung().anmelden(this);
    // A first language, so the window has captions before the start of the program applies the
    // stored one through the hook in starthaken(). It is also the one sprache_waehlen() falls back
    // to.
    sprache_anwenden(1);
    // Sets the first state of the commands; after that the signal below repeats it whenever the
    // rights change, for instance with a different user.
    befehle_freigeben();
    connect(&benachrichtiger(), &TBenachrichtiger::rechte_geaendert, this, &Tfrm_main::befehle_freigeben);
    // Centres the window in the area that task bars leave free. With 1920 x 1040 from the origin
    // the centres are (959, 519) and (424, 321), so the window moves to (535, 198). Without a
    // screen it stays where it is.
    if (const QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// Takes back what the constructor registered with the application and the language manager, both
// of which live outside this window and must not call it once it is gone.
Tfrm_main::~Tfrm_main()
{
    qApp->removeEventFilter(this);
    sprachverwaltung().abmelden(this);
}

void Tfrm_main::menue_bauen()
{
    auto menue = [this](const QString& name) {
        QMenu* m = menuBar()->addMenu(QString());
        m->setObjectName(name);
        m_menues.insert(name, m);
        return m;
    };
    // Registers a command under its object name. A caption line of -1 leaves the caption to
    // lohnbefehle_beschriften(). An empty window name means that the caller connects the action
    // itself and that only the right decides whether it is enabled.
    auto eintrag = [this](QMenu* m, const QString& name, int zeile, const QString& fenster) {
        QAction* a = m->addAction(QString());
        a->setObjectName(name);
        m_aktionen.insert(name, a);
        m_befehle.append({name, zeile, fenster});
        if (!fenster.isEmpty())
            connect(a, &QAction::triggered, this, [this, name, fenster] {
                // The right is asked again at the moment of the click, so the command does not
                // depend on the enabled state being up to date.
                if (befehl_erlaubt(name))
                    befehl_ausfuehren(fenster);
            });
        return a;
    };

    QMenu* anmeldung = menue(QStringLiteral("mnu_anmeldung"));
    eintrag(anmeldung, QStringLiteral("mnu_neuanmeldung"), 29, QStringLiteral("frm_anmeldung"));
    eintrag(anmeldung, QStringLiteral("mnu_rechte"), 30, QStringLiteral("frm_benutzerrechte"));

    QMenu* stamm = menue(QStringLiteral("mnu_stammdaten"));
    eintrag(stamm, QStringLiteral("mnu_mitglieder"), 2, QStringLiteral("frm_mitglieder"));
    eintrag(stamm, QStringLiteral("mnu_kenngroessen"), 3, QStringLiteral("frm_kenngroessen"));
    eintrag(stamm, QStringLiteral("mnu_stundensatz"), 4, QStringLiteral("frm_stundensaetze"));
    eintrag(stamm, QStringLiteral("mnu_artikeln"), 5, QStringLiteral("frm_artikeldaten"));
    eintrag(stamm, QStringLiteral("mnu_inventar"), 6, QStringLiteral("frm_inventar"));
    eintrag(stamm, QStringLiteral("mnu_zip"), 7, QStringLiteral("frm_archiv"));
    // This name has no entry in befehlsrechte(), unlike mnu_spieldauer below, so it only needs its
    // window to be registered.
    eintrag(stamm, QStringLiteral("mnu_spieldauer2"), 8, QStringLiteral("frm_monatsrabatte"));
    eintrag(stamm, QStringLiteral("mnu_spieldauer"), 9, QStringLiteral("frm_spieldauersaetze"));
    stamm->addSeparator();
    eintrag(stamm, QStringLiteral("mnu_lohnkalkulation"), -1, QStringLiteral("frm_lohnkalkulation"));
    eintrag(stamm, QStringLiteral("mnu_mitarbeiteranmelden"), -1, QStringLiteral("frm_mitarbeiteranmelden"));
    eintrag(stamm, QStringLiteral("mnu_mitarbeiterabmelden"), -1, QStringLiteral("frm_mitarbeiterabmelden"));

    QMenu* verwaltung = menue(QStringLiteral("mnu_verwaltung"));
    eintrag(verwaltung, QStringLiteral("mnu_tischeverwaltung"), 11, QStringLiteral("frm_tischeverwaltung"));
    eintrag(verwaltung, QStringLiteral("mnu_abschluss"), 12, QStringLiteral("frm_Tagesabrechnung"));
    eintrag(verwaltung, QStringLiteral("mnu_abschluesse"), 13, QStringLiteral("frm_abschluesse"));

    QMenu* licht = menue(QStringLiteral("mnu_lichtsteuerung"));
    eintrag(licht, QStringLiteral("mnu_tischlichtsteuerung"), 15, QStringLiteral("frm_lichtsteuerung"));
    eintrag(licht, QStringLiteral("mnu_schalttafel"), 16, QStringLiteral("frm_schalttafel"));

    QMenu* diverses = menue(QStringLiteral("mnu_diverses"));
    eintrag(diverses, QStringLiteral("mnu_etiketten"), 18, QStringLiteral("frm_etiketten"));
    eintrag(diverses, QStringLiteral("mnu_laenderwahl"), 19, QStringLiteral("frm_laender"));
    eintrag(diverses, QStringLiteral("mnu_kartenleser"), 20, QStringLiteral("frm_kartenleser"));

    QMenu* sprache = menue(QStringLiteral("mnu_sprache"));
    m_sprachgruppe = new QActionGroup(this);
    // In an exclusive group, ticking one language removes the tick from the previous one; the code
    // that ticks an entry relies on this.
    m_sprachgruppe->setExclusive(true);
    for (const TSprache& s : sprachen()) {
        // Separates languages 0 and 1, which sprache_waehlen() applies without a language file,
        // from those that follow.
        if (s.nummer == 2)
            sprache->addSeparator();
        // The caption comes from the table of languages and not from the numbered lines, so a
        // change of language leaves it as it is. These entries are also absent from m_befehle and
        // are therefore not enabled or disabled by rights.
        QAction* a = sprache->addAction(QString::fromLatin1(s.caption));
        a->setObjectName(QString::fromLatin1(s.menuname));
        a->setCheckable(true);
        a->setData(s.nummer);
        m_sprachgruppe->addAction(a);
        m_aktionen.insert(a->objectName(), a);
        const int nummer = s.nummer;
        // Only triggered is connected, which setChecked() does not emit. Ticking an entry from the
        // code therefore does not choose the language a second time.
        connect(a, &QAction::triggered, this, [this, nummer] { sprache_waehlen(nummer); });
    }

    QMenu* statistik = menue(QStringLiteral("mnu_statistiken"));
    eintrag(statistik, QStringLiteral("mnu_tischstatistik"), 23, QStringLiteral("frm_tischstatistik"));
    QAction* loeschen = eintrag(statistik, QStringLiteral("mnu_loeschen"), 24, QString());
    connect(loeschen, &QAction::triggered, this, &Tfrm_main::statistik_loeschen);

    QMenu* shop = menue(QStringLiteral("mnu_shopmenue"));
    eintrag(shop, QStringLiteral("mnu_shop"), 25, QStringLiteral("frm_barverkauf"));

    QMenu* hilfe = menue(QStringLiteral("mnu_hilfe"));
    QAction* browser = eintrag(hilfe, QStringLiteral("mnu_hilfezurhilfe"), 27, QString());
    connect(browser, &QAction::triggered, this, &Tfrm_main::hilfe_oeffnen);
}

void Tfrm_main::seitenleiste_bauen(QWidget* eltern)
{
    ob_main = new TSeitenleiste(eltern);
    ob_main->setObjectName(QStringLiteral("ob_main"));
    struct TKnopf
    {
        const char* name;
        int zeile;
        const char* fenster;
    };
    struct TSeitendef
    {
        const char* name;
        QList<TKnopf> knoepfe;
    };
    // The order gives the pages their numbers: texte_setzen() titles pages 0 to 5 and
    // lohnbefehle_beschriften() page 6. A page inserted in between needs both adjusted. The -1
    // marks buttons captioned by the latter.
    const QList<TSeitendef> seiten{
        {"ob_verwaltung",
         {{"ob_tischverwaltung", 40, "frm_tischeverwaltung"},
          {"ob_tagesabschluss", 41, "frm_Tagesabrechnung"},
          {"ob_abschluesse", 42, "frm_abschluesse"},
          {"ob_shop", 25, "frm_barverkauf"},
          {"ob_protokoll", 34, "frm_protokoll"}}},
        {"ob_einstellungen", {{"ob_tischpreise", 32, "frm_preissetzenplayer"}, {"ob_waehrung", 33, "frm_laender"}}},
        {"ob_stammdaten",
         {{"ob_artikel", 43, "frm_artikeldaten"},
          {"ob_mitglieder", 44, "frm_mitglieder"},
          {"ob_inventar", 45, "frm_inventar"},
          {"ob_kenngroessen", 46, "frm_kenngroessen"}}},
        {"ob_statistiken", {{"ob_statistik", 47, "frm_tischstatistik"}}},
        {"ob_benutzerrechte",
         {{"ob_rechte", 50, "frm_benutzerrechte"}, {"ob_neuanmeldung", 48, "frm_anmeldung"}}},
        {"ob_datensichern", {{"ob_sicherung", 49, "frm_archiv"}, {"ob_sql", 39, "frm_sql"}}},
        {"ob_lohnkalkulation",
         {{"ob_lohnberechnung", -1, "frm_lohnkalkulation"},
          {"ob_mitarbeiteranmelden", -1, "frm_mitarbeiteranmelden"},
          {"ob_mitarbeiterabmelden", -1, "frm_mitarbeiterabmelden"}}},
    };
    for (const TSeitendef& s : seiten) {
        const int seite = ob_main->seite_hinzufuegen(QString::fromLatin1(s.name));
        for (const TKnopf& k : s.knoepfe) {
            QToolButton* knopf = ob_main->knopf_hinzufuegen(seite, QString::fromLatin1(k.name));
            const QString fenster = QString::fromLatin1(k.fenster);
            m_knoepfe.insert(knopf->objectName(), knopf);
            m_befehle.append({knopf->objectName(), k.zeile, fenster});
            const QString name = knopf->objectName();
            connect(knopf, &QToolButton::clicked, this, [this, name, fenster] {
                if (befehl_erlaubt(name))
                    befehl_ausfuehren(fenster);
            });
        }
    }
}

// Gives null for a name that was never registered, as seitenknopf() does, so callers have to be
// ready for it.
QAction* Tfrm_main::aktion(const QString& objektname) const
{
    return m_aktionen.value(objektname);
}

QToolButton* Tfrm_main::seitenknopf(const QString& objektname) const
{
    return m_knoepfe.value(objektname);
}

void Tfrm_main::befehl_ausfuehren(const QString& fenster)
{
    fensterregister().oeffnen(fenster, this);
}

// Decides for each command whether it can be used now. Has to run again whenever the rights or
// m_sql_freigegeben change, since nothing else here updates the enabled state.
void Tfrm_main::befehle_freigeben()
{
    QString hinweis;
    try {
        hinweis = tx(56);
    } catch (const TZeileFehlt&) {
    }
    for (const TBefehl& b : std::as_const(m_befehle)) {
        if (b.fenster.isEmpty()) {
            // commands of the window itself follow the rights alone
            if (QAction* a = m_aktionen.value(b.objekt))
                a->setEnabled(befehl_erlaubt(b.objekt));
            continue;
        }
        // Both conditions have to hold: ob_sicherung, for example, needs frm_archiv to be
        // registered and the right TRecht::Archiv.
        bool frei = fensterregister().vorhanden(b.fenster) && befehl_erlaubt(b.objekt);
        // Needs the switch that Shift+F2 turns on and off in taste(), on top of the usual
        // conditions.
        if (b.objekt == QLatin1String("ob_sql"))
            frei = frei && m_sql_freigegeben;
        // Menu items and buttons have different names, so an entry is found in one of the two maps
        // and the other lookup gives null.
        if (QAction* a = m_aktionen.value(b.objekt)) {
            a->setEnabled(frei);
            a->setToolTip(frei ? QString() : hinweis);
        }
        if (QToolButton* k = m_knoepfe.value(b.objekt)) {
            k->setEnabled(frei);
            k->setToolTip(frei ? QString() : hinweis);
        }
    }
}

void Tfrm_main::texte_setzen()
{
    // Each key must be a name used in menue_bauen(), because the menu found for it is used
    // directly in the loop below.
    const QHash<QString, int> menuezeilen{{"mnu_anmeldung", 28}, {"mnu_stammdaten", 1}, {"mnu_verwaltung", 10},
                                          {"mnu_lichtsteuerung", 14}, {"mnu_diverses", 17}, {"mnu_sprache", 21},
                                          {"mnu_statistiken", 22}, {"mnu_shopmenue", 25}, {"mnu_hilfe", 26}};
    for (auto it = menuezeilen.constBegin(); it != menuezeilen.constEnd(); ++it)
        m_menues.value(it.key())->setTitle(tx(it.value()));
    for (const TBefehl& b : std::as_const(m_befehle)) {
        // The wage commands have no numbered line and get their captions at the end of this
        // function.
        if (b.zeile < 0)
            continue;
        if (QAction* a = m_aktionen.value(b.objekt))
            a->setText(tx(b.zeile));
        if (QToolButton* k = m_knoepfe.value(b.objekt)) {
            k->setText(tx(b.zeile));
            k->setAccessibleName(ohne_zugriffstasten(tx(b.zeile)));
        }
    }
    const int seitenzeilen[] = {51, 31, 52, 53, 50, 37};
    for (int i = 0; i < 6; ++i)
        ob_main->seitentitel_setzen(i, ohne_zugriffstasten(tx(seitenzeilen[i])));
    btn_hilfe->setText(tx(35));
    btn_ende->setText(tx(36));
    setWindowTitle(tx(38));
    // The subtitle is painted into the picture, so a change of language needs a new picture and
    // not just a new label text.
    qobject_cast<QLabel*>(findChild<QLabel*>(QStringLiteral("img_kopf")))->setPixmap(kopfband(QSize(849, 84), tx(55)));
    btn_ende->setToolTip(tx(57));
    btn_hilfe->setToolTip(tx(58));
    ob_main->setAccessibleName(tx(59));
    findChild<QLabel*>(QStringLiteral("img_mitte"))->setAccessibleName(tx(60));
    findChild<QLabel*>(QStringLiteral("img_kopf"))->setAccessibleName(tx(61) + QStringLiteral(": CUEBRIX"));
    // These words are shared through gemeinsame_woerter(), so this window also has to set them
    // again on each change of language.
    gemeinsame_woerter().all = tx(62);
    gemeinsame_woerter().particular = tx(63);
    gemeinsame_woerter().tax = tx(64);
    // Takes the stored language, not the captions just applied. That is why sprache_waehlen()
    // stores the new number before it applies it.
    lohnbefehle_beschriften(sprache_lesen());
}

// Captions the wage commands, which have line -1, with texts chosen by dt_en(). The menu items,
// the buttons and page 6 must all exist by then, because the pointers looked up are used directly.
void Tfrm_main::lohnbefehle_beschriften(int sprache)
{
    const QString lohn = dt_en(sprache, QStringLiteral("Lohnkalkulation"), QStringLiteral("Calculate Employees"));
    const QString an = dt_en(sprache, QStringLiteral("Mitarbeiter anmelden"), QStringLiteral("Checkin Employee"));
    const QString ab = dt_en(sprache, QStringLiteral("Mitarbeiter abmelden"), QStringLiteral("Checkout Employee"));
    m_aktionen.value(QStringLiteral("mnu_lohnkalkulation"))->setText(lohn);
    m_aktionen.value(QStringLiteral("mnu_mitarbeiteranmelden"))->setText(an);
    m_aktionen.value(QStringLiteral("mnu_mitarbeiterabmelden"))->setText(ab);
    m_knoepfe.value(QStringLiteral("ob_lohnberechnung"))->setText(lohn);
    m_knoepfe.value(QStringLiteral("ob_mitarbeiteranmelden"))->setText(an);
    m_knoepfe.value(QStringLiteral("ob_mitarbeiterabmelden"))->setText(ab);
    // These captions contain no shortcut marks, so the button text can serve as accessible name
    // unchanged.
    for (const char* k : {"ob_lohnberechnung", "ob_mitarbeiteranmelden", "ob_mitarbeiterabmelden"})
        m_knoepfe.value(QLatin1String(k))->setAccessibleName(m_knoepfe.value(QLatin1String(k))->text());
    ob_main->seitentitel_setzen(6, lohn);
}

void Tfrm_main::sprache_waehlen(int nummer)
{
    // Ticks the menu entry of a language; the exclusive group clears the old tick. It does nothing
    // for an unknown number.
    auto haken = [this](int n) {
        if (const TSprache* s = sprache_nach_nummer(n))
            if (QAction* a = m_aktionen.value(QString::fromLatin1(s->menuname)))
                a->setChecked(true);
    };
    // These two need no language file. The number is stored first because texte_setzen() reads it
    // back for the wage commands.
    if (nummer == 0 || nummer == 1) {
        sprache_schreiben(nummer);
        haken(nummer);
        sprachverwaltung().anwenden(nummer);
        return;
    }
    const QString datei = sprachdatei(nummer);
    // Language 2 may be chosen without its file; any higher number needs one. If it is missing,
    // the user is told and the call repeats with 1, which ends in the branch above, so the
    // repetition stops there. Language 1 is then also the stored one.
    if (nummer != 2 && !QFileInfo::exists(datei)) {
        dialoge().meldung(msg(1) + QStringLiteral("\n") + msg(6));
        sprache_waehlen(1);
        return;
    }
    sprache_schreiben(nummer);
    // The file is named, loaded and only then applied, since applying before loading would not yet
    // have its texts.
    sprachverwaltung().datei_setzen(datei);
    sprachverwaltung().datei_laden();
    haken(nummer);
    sprachverwaltung().anwenden(nummer);
}

// Creates the start object at first use. One handed over by programmstart_setzen() takes
// precedence, so it has to be set before the first call or it replaces the window's own.
TProgrammstart& Tfrm_main::start()
{
    if (!m_start) {
        m_eigener_start = std::make_unique<TProgrammstart>(programmordner());
        m_start = m_eigener_start.get();
    }
    return *m_start;
}

// Only the pointer is kept, not the ownership: the caller must keep the object alive as long as
// this window uses it. Null makes the next call of start() create a new one.
void Tfrm_main::programmstart_setzen(TProgrammstart* start)
{
    m_start = start;
}

// Looks at m_start instead of calling start(), so that merely asking does not create a start
// object. Before the housekeeping exists the answer is false.
bool Tfrm_main::haushalt_laeuft() const
{
    return m_start && m_start->haushalt() && !m_start->haushalt()->fertig();
}

void Tfrm_main::statistik_loeschen()
{
    // This action is connected straight to the function, without the check that eintrag() adds for
    // commands with a window, so the right is asked here.
    if (!hat_recht(TRecht::Statistikloeschen))
        return;
    // Kept in a variable because the same text goes into the log after the deletion.
    const QString frage = msg(0);
    if (!dialoge().frage(frage))
        return;
    // a locked or read-only database is a message, never the end of the program
    if (!sicher_ausfuehren(QString(), [] { tischstatistik_loeschen(); }))
        return;
    // Reached only after the deletion has succeeded, so a refused question or a failed attempt
    // leaves no entry.
    protokoll_schreiben(0, programmwerte().angemeldeter_benutzer, windowTitle(), jetzt_tageszahl(), frage);
}

void Tfrm_main::hilfe_oeffnen()
{
    hilfe_zeigen(80);
}

void Tfrm_main::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (m_erstanzeige_gelaufen)
        return;
    // Set before the start is queued, so hiding and showing the window again cannot queue a second
    // start.
    m_erstanzeige_gelaufen = true;
    // Queued, so the modal windows of the start appear over the window; the
    // steps that can wait (workers, light) follow its first picture, so they
    // do not compete with it.
    QMetaObject::invokeMethod(
        this, [this] {
            // A failed first half closes the window, and closeEvent() then ends the application.
            if (!vor_dem_ersten_bild()) {
                close();
                return;
            }
            // Two things must have happened before the second half may run: the first half is
            // finished and the window has been painted. Whichever comes last queues it, here if
            // the paint was earlier, otherwise in eventFilter().
            m_nach_bild_offen = true;
            if (m_bild_gemalt)
                nach_bild_einreihen();
        },
        Qt::QueuedConnection);
}

void Tfrm_main::nach_bild_einreihen()
{
    // Cleared first, so the second half is queued once. It is queued rather than called because
    // the event filter sees the paint event before the widget does; a direct call would run ahead
    // of the picture.
    m_nach_bild_offen = false;
    QMetaObject::invokeMethod(this, &Tfrm_main::nach_dem_ersten_bild, Qt::QueuedConnection);
}

// Supplies the steps of the start that need this window. The hooks hold a pointer to it and no
// other state, so both halves can ask for a fresh set.
TStarthaken Tfrm_main::starthaken()
{
    TStarthaken haken;
    haken.basiseinstellungen = [this] { fensterregister().oeffnen(QStringLiteral("frm_basiseinstellungen"), this); };
    haken.sprache = [this](int gespeichert) {
        // its captions include the wage commands
        const int haken = sprachverwaltung().start_anwenden(gespeichert);
        // The tick follows the number returned by start_anwenden(), which need not be the stored
        // one.
        if (const TSprache* s = sprache_nach_nummer(haken))
            m_aktionen.value(QString::fromLatin1(s->menuname))->setChecked(true);
        lohnbefehle_beschriften(sprache_lesen());
    };
    // Passes on the result of the login window, so the start can tell whether to continue.
    haken.anmelden = [this] { return fensterregister().oeffnen(QStringLiteral("frm_anmeldungfirst"), this); };
    // the light hardware, once its subsystem is there
    haken.licht = [this] { fensterregister().oeffnen(QStringLiteral("lichtstart"), this); };
    return haken;
}

// Runs both halves directly one after the other, without waiting for a paint. On failure it
// returns false and, unlike the path through showEvent(), leaves the window open.
bool Tfrm_main::erstanzeige()
{
    if (!vor_dem_ersten_bild())
        return false;
    nach_dem_ersten_bild();
    return true;
}

bool Tfrm_main::vor_dem_ersten_bild()
{
    ob_main->seite_zeigen(0);
    if (start().vor_dem_ersten_bild(starthaken()))
        return true;
    const TStartprotokoll* abbruch = start().abbruch();
    // Only these two reasons produce a message; after any other, such as a login that was given
    // up, the start ends silently.
    if (abbruch && abbruch->ergebnis.grund == grund_start_kein_anmeldefenster)
        dialoge().meldung(msg(4));
    else if (abbruch && abbruch->ergebnis.grund == grund_datenbank)
        dialoge().meldung(msg(5) + QStringLiteral("\n") + abbruch->ergebnis.datum(0));
    return false;
}

void Tfrm_main::nach_dem_ersten_bild()
{
    TProgrammstart& s = start();
    s.nach_dem_ersten_bild(starthaken());
    // There may be no result for this step, which is not an error; only a result that failed is
    // reported.
    if (const TErgebnis* h = s.ergebnis(TStartschritt::haushalt); h && !h->ok())
        dialoge().meldung(msg(5) + QStringLiteral("\n") + h->datum(0));
    // The check and the housekeeping report later by signal. With the window as context, the
    // handlers run in its thread and are disconnected when it is destroyed. An empty finding means
    // there is nothing to show.
    if (TDatenbankpruefung* p = s.pruefung())
        connect(p, &TDatenbankpruefung::fertig, this, [](const QString& befund) {
            if (!befund.isEmpty())
                dialoge().meldung(befund);
        });
    if (THaushaltslauf* lauf = s.haushalt())
        connect(lauf, &THaushaltslauf::beendet, this, [this](const THaushaltErgebnis& e, const QString& fehler) {
            // After an error the list of tables is not used, so no table is told to refresh.
            if (!fehler.isEmpty()) {
                dialoge().meldung(msg(5) + QStringLiteral("\n") + fehler);
                return;
            }
            // a table whose forgotten players went shows that now
            for (int tisch : e.tische)
                Q_EMIT benachrichtiger().tisch_geaendert(tisch);
        });
}

// Returns true when the key has been used up, and the event filter then keeps it from the focused
// control. False lets it travel on as usual.
bool Tfrm_main::taste(QKeyEvent* e)
{
    // The keypad flag is ignored, so it cannot spoil the comparison with Shift or with no
    // modifier.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_F2 && mods == Qt::ShiftModifier) {
        m_sql_freigegeben = !m_sql_freigegeben;
        befehle_freigeben();
        return true;
    }
    if (e->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
        hilfe_oeffnen();
        return true;
    }
    // Without frm_translation in the register the key is not consumed and reaches the control.
    if (e->key() == Qt::Key_F9 && mods == Qt::NoModifier && fensterregister().vorhanden(QStringLiteral("frm_translation"))) {
        fensterregister().oeffnen(QStringLiteral("frm_translation"), this);
        return true;
    }
    return false;
}

bool Tfrm_main::eventFilter(QObject* ziel, QEvent* ereignis)
{
    // Any widget of this window counts as its first picture. Once the flag is set, later paint
    // events skip this block.
    if (ereignis->type() == QEvent::Paint && !m_bild_gemalt) {
        auto* w = qobject_cast<QWidget*>(ziel);
        if (w && w->window() == this) {
            m_bild_gemalt = true;
            if (m_nach_bild_offen)
                nach_bild_einreihen();
        }
    }
    if (ereignis->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(ziel);
        // Keys for other windows are left alone, and so are all keys while a modal window is open.
        // Key events sent to objects that are not widgets fail the cast, so one press is not
        // handled twice and Shift+F2 does not undo itself.
        if (w && w->window() == this && QApplication::activeModalWidget() == nullptr
            && taste(static_cast<QKeyEvent*>(ereignis)))
            return true;
    }
    return QMainWindow::eventFilter(ziel, ereignis);
}

void Tfrm_main::closeEvent(QCloseEvent* e)
{
    // The light is handled before the application ends, while the event loop and this window still
    // exist. The same path runs when the first half of the start fails.
    fensterregister().oeffnen(QStringLiteral("lichtende"), this);
    e->accept();
    // Queued, so the close event is finished before the event loop is told to stop.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
