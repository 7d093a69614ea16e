/*
 * Adds guests and members to a table, corrects or removes its open players and shows the table's
 * state, in a modal dialog. tisch_oeffnen() fills the window according to the call mode and the
 * waiting-list handover, both of which done() clears. Additions run through startmoment(),
 * zeiten_erlaubt(), the command and nach_hinzufuegen(); a member card takes the same path as the
 * button. Edits in the player grid are written cell by cell and the grid is then reloaded. m_laedt
 * tells such reloads from user edits, and a row of the member grid is the index into m_mitglieder.
 */
#include "floor/frm_spielerhinzufuegen.h"

#include <QDateEdit>
#include <algorithm>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/datum.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/hilfe.h"
#include "core/kartenterminal.h"
#include "core/mitgliedskarte.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"
#include "core/uhr.h"
#include "floor/tischdienste.h"
#include "floor/bodenbefehle.h"
#include "floor/zeitgrenzen.h"

namespace {
// Object name, name for TSprachfenster and key of the stored window position in one; a different
// value would no longer find the saved position.
const QString fenstername = QStringLiteral("frm_spielerhinzufuegen");
// Shared by the table's start field, the grid's display and its date-time editors, so a time looks
// the same before, during and after editing.
const QString zeitformat = QStringLiteral("dd.MM.yyyy hh:mm");

// The position is the key under which tx() finds a text, so the order must match texte_e() and the
// spielerzeile constants. Entry 11 serves twice, for the start column and for the label of
// ed_start. The two add buttons use different access keys, H and I, and a double ampersand shows
// as one on the button.
const QStringList& texte_d()
{
    static const QStringList t{
        QStringLiteral("Spieler hinzufügen / entfernen"),     // 0 caption
        QStringLiteral(" Normalspieler hinzufügen "),         // 1 gb_normal
        QStringLiteral("Verbilligung in %"),                  // 2 ed_prozente
        QStringLiteral("Name (optional)"),                    // 3 ed_name
        QStringLiteral("&hinzufügen"),                        // 4 btn_normalhinzu
        QStringLiteral(" Mitglied hinzufügen "),              // 5 gb_mitglied
        QStringLiteral("h&inzufügen"),                        // 6 btn_hinzu
        QStringLiteral("Nr."),                                // 7 member column
        QStringLiteral("Nachname"),                           // 8
        QStringLiteral("Vorname"),                            // 9
        QStringLiteral("Name"),                               // 10 player column
        QStringLiteral("Start"),                              // 11 player column, ed_start
        QStringLiteral("Stop"),                               // 12 player column
        QStringLiteral("&Drinks && Snacks"),                  // 13 btn_artikelhinzu
        QStringLiteral("gelbe Linien sind gestoppte Spieler"), // 14 lbl_yellow
        QStringLiteral("&Schließen"),                         // 15 btn_close
        QStringLiteral("Tisch"),                              // 16 ed_tisch
        QStringLiteral("Start der nächsten Spieler (F4)"),    // 17 dtp_datum, dtp_zeit
    };
    return t;
}

// Same order and same number of entries as texte_d(), 18 each; a line left out here would shift
// all later English texts by one control.
const QStringList& texte_e()
{
    static const QStringList t{
        QStringLiteral("add / remove players"),
        QStringLiteral(" add normal player "),
        QStringLiteral("reduction in %"),
        QStringLiteral("name (optional)"),
        QStringLiteral("&add"),
        QStringLiteral(" add member "),
        QStringLiteral("a&dd"),
        QStringLiteral("No."),
        QStringLiteral("surname"),
        QStringLiteral("first name"),
        QStringLiteral("name"),
        QStringLiteral("start"),
        QStringLiteral("stop"),
        QStringLiteral("&drinks && snacks"),
        QStringLiteral("the yellow lines show the stopped players"),
        QStringLiteral("&close"),
        QStringLiteral("table"),
        QStringLiteral("start of the next players (F4)"),
    };
    return t;
}

// Column order of gr_spieler, matched by the five header labels in texte_setzen(). s_spieler is
// the hidden column with the player number, which ties a row to its player.
enum Spalte : int { s_name = 0, s_start = 1, s_prozente = 2, s_stop = 3, s_spieler = 4 };

// Colour of the status circle. A free table leaves the switch and gets the button colour; there is
// no default branch, so a compiler that checks enum switches can point out a state added later.
QColor zustandsfarbe(TTischzustand z, const QPalette& palette)
{
    switch (z) {
    case TTischzustand::spielend:
        return Qt::red;
    case TTischzustand::gestoppt:
        return Qt::yellow;
    case TTischzustand::artikel:
        return Qt::cyan;
    case TTischzustand::frei:
        break;
    }
    return palette.color(QPalette::Button);
}

// A small standing player, the figure shown once per running player.
QPixmap spielerfigur()
{
    QPixmap p(18, 30);
    // A new pixmap has undefined content, so it must be cleared before painting; transparent lets
    // the window show around the figure.
    p.fill(Qt::transparent);
    QPainter m(&p);
    m.setRenderHint(QPainter::Antialiasing);
    m.setPen(QPen(QColor(0x1f, 0x3f, 0x8f), 1.2));
    m.setBrush(QColor(0x3f, 0x6f, 0xcf));
    m.drawEllipse(QRectF(5, 1, 8, 8));
    // The body runs from the left foot (3, 29) up to the shoulder (4, 13), in a curve over to (14,
    // 13) and down to the right foot (15, 29); closing the path draws the base line.
    QPainterPath koerper;
    koerper.moveTo(3, 29);
    koerper.lineTo(4, 13);
    koerper.quadTo(9, 9, 14, 13);
    koerper.lineTo(15, 29);
    koerper.closeSubpath();
    m.drawPath(koerper);
    return p;
}

// Date-times as "dd.MM.yyyy hh:mm", the percentage 0..100, names up to 30 characters.
class TSpielerDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Goes by the type of the value and not by the column, so both time columns are covered.
    // Without it, Qt would write the times in the format of the locale.
    QString displayText(const QVariant& wert, const QLocale& locale) const override
    {
        if (wert.userType() == QMetaType::QDateTime)
            return wert.toDateTime().toString(zeitformat);
        return QStyledItemDelegate::displayText(wert, locale);
    }

    // Chooses the editor by column and thereby limits what can be typed. The base class fills the
    // editor and reads it back through its user property (dateTime, value or text), so no further
    // override is needed.
    QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        switch (index.column()) {
        case s_start:
        case s_stop: {
            auto* e = new QDateTimeEdit(eltern);
            e->setDisplayFormat(zeitformat);
            return e;
        }
        // Allows fractions such as 12.50, unlike the whole-number field used for a new guest.
        // spieler_geaendert() limits the value to the same range once more.
        case s_prozente: {
            auto* e = new QDoubleSpinBox(eltern);
            e->setRange(0, 100);
            e->setDecimals(2);
            return e;
        }
        case s_name: {
            auto* e = new QLineEdit(eltern);
            e->setMaxLength(30);
            return e;
        }
        default:
            return QStyledItemDelegate::createEditor(eltern, option, index);
        }
    }
};

// Creates a small arrow button with a standard icon. Placing and connecting it is left to the
// caller, and the parent owns it.
QToolButton* navknopf(QWidget* eltern, const char* name, QStyle::StandardPixmap bild)
{
    auto* b = new QToolButton(eltern);
    b->setObjectName(QLatin1String(name));
    b->setIcon(eltern->style()->standardIcon(bild));
    b->setAutoRaise(false);
    return b;
}
}

// Fixed size, so the row at the top keeps the same height whatever the circle shows.
TStatuskreis::TStatuskreis(QWidget* eltern) : QWidget(eltern)
{
    setFixedSize(26, 26);
}

// update() only requests a repaint; the new colour appears when paintEvent() next runs.
void TStatuskreis::farbe_setzen(const QColor& farbe)
{
    m_farbe = farbe;
    update();
}

void TStatuskreis::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(m_farbe);
    // In the 26 by 26 widget the inset of 1.5 on each side gives a circle of 23 pixels, so the
    // outline is not cut off at the edge.
    p.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

// Texts first, widgets second, texte_anwenden() third: texte_setzen() writes into the widgets and
// needs them to exist. The window position comes last, so it is applied after the default size set
// in oberflaeche_bauen().
Tfrm_spielerhinzufuegen::Tfrm_spielerhinzufuegen(QWidget* eltern)
    : QDialog(eltern),
      TSprachfenster(QStringLiteral("Tfrm_spielerhinzufuegen"), fenstername, QStringLiteral("sh_spielerhinzufuegen"),
                     spielerhinzufuegen_zeilen)
{
    setObjectName(fenstername);
    setModal(true);
    texte().captions_setzen(texte_d(), texte_e());
    oberflaeche_bauen();
    texte_anwenden();
    enter_als_tab(this);
    fensterposition_laden(this, fenstername);
}

// Signs off from the language manager before the window is gone, so a change of language cannot
// call into it afterwards.
Tfrm_spielerhinzufuegen::~Tfrm_spielerhinzufuegen()
{
    sprachverwaltung().abmelden(this);
}

// Builds the window from top to bottom and connects the signals after the widgets exist; the
// navigation arrows are connected where they are made. Captions in the chosen language are left to
// texte_setzen().
void Tfrm_spielerhinzufuegen::oberflaeche_bauen()
{
    // --- the table: number, type, state, running players, start ---
    ed_tisch = new QLineEdit(this);
    ed_tisch->setObjectName(QStringLiteral("ed_tisch"));
    ed_tisch->setReadOnly(true);
    ed_tisch->setMaximumWidth(48);
    ed_tisch->setAlignment(Qt::AlignCenter);
    ed_tisch->setStyleSheet(QStringLiteral("QLineEdit { color: red; background: black; font-weight: bold; }"));
    m_lbl_tisch = new QLabel(this);
    m_lbl_tisch->setBuddy(ed_tisch);
    ed_bezeichnung = new QLabel(this);
    ed_bezeichnung->setObjectName(QStringLiteral("ed_bezeichnung"));
    QFont fett = ed_bezeichnung->font();
    fett.setBold(true);
    fett.setPointSizeF(fett.pointSizeF() * 1.2);
    ed_bezeichnung->setFont(fett);
    ed_bezeichnung->setMinimumWidth(80);
    sh_aktiv = new TStatuskreis(this);
    sh_aktiv->setObjectName(QStringLiteral("sh_aktiv"));
    ed_anzahl = new QLineEdit(this);
    ed_anzahl->setObjectName(QStringLiteral("ed_anzahl"));
    ed_anzahl->setReadOnly(true);
    ed_anzahl->setMaximumWidth(40);
    ed_anzahl->setAlignment(Qt::AlignRight);
    m_lbl_anzahl = new QLabel(this);
    m_lbl_anzahl->setBuddy(ed_anzahl);
    ed_start = new QLineEdit(this);
    ed_start->setObjectName(QStringLiteral("ed_start"));
    ed_start->setReadOnly(true);
    ed_start->setMinimumWidth(130);
    m_lbl_start = new QLabel(this);
    m_lbl_start->setBuddy(ed_start);

    auto* figuren = new QHBoxLayout;
    figuren->setSpacing(1);
    const QPixmap figur = spielerfigur();
    // All ten figures are made once and hidden; anzeige_aktualisieren() only switches their
    // visibility, so the count can change without building widgets.
    for (int i = 0; i < 10; ++i) {
        auto* f = new QLabel(this);
        f->setObjectName(QStringLiteral("shape%1").arg(i + 1));
        f->setPixmap(figur);
        f->setFixedSize(figur.size());
        f->setVisible(false);
        shapes[size_t(i)] = f;
        figuren->addWidget(f);
    }
    auto* figurenplatz = new QWidget(this);
    figurenplatz->setLayout(figuren);
    // Ten figures of 18 pixels with 1 pixel between them fit into 190, so the space is reserved
    // and the fields beside it stay put when players come and go.
    figurenplatz->setMinimumWidth(10 * 19);
    figuren->setContentsMargins(0, 0, 0, 0);
    figuren->addStretch(1);

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(m_lbl_tisch);
    kopf->addWidget(ed_tisch);
    kopf->addWidget(ed_bezeichnung);
    kopf->addWidget(sh_aktiv);
    kopf->addSpacing(12);
    kopf->addWidget(m_lbl_anzahl);
    kopf->addWidget(ed_anzahl);
    kopf->addWidget(figurenplatz);
    kopf->addStretch(1);
    kopf->addWidget(m_lbl_start);
    kopf->addWidget(ed_start);

    // --- a guest ---
    gb_normal = new QGroupBox(this);
    gb_normal->setObjectName(QStringLiteral("gb_normal"));
    ed_prozente = new QSpinBox(gb_normal);
    ed_prozente->setObjectName(QStringLiteral("ed_prozente"));
    ed_prozente->setRange(0, 100);
    m_lbl_prozente = new QLabel(gb_normal);
    m_lbl_prozente->setBuddy(ed_prozente);
    ed_name = new QLineEdit(gb_normal);
    ed_name->setObjectName(QStringLiteral("ed_name"));
    // Same limit of 30 characters as the name editor in the player grid, so a name entered here
    // can also be edited there.
    ed_name->setMaxLength(30);
    m_lbl_name = new QLabel(gb_normal);
    m_lbl_name->setBuddy(ed_name);
    btn_normalhinzu = new QPushButton(gb_normal);
    btn_normalhinzu->setObjectName(QStringLiteral("btn_normalhinzu"));
    auto* gast = new QGridLayout(gb_normal);
    gast->addWidget(m_lbl_prozente, 0, 0);
    gast->addWidget(ed_prozente, 0, 1);
    gast->addWidget(m_lbl_name, 1, 0);
    gast->addWidget(ed_name, 1, 1);
    gast->addWidget(btn_normalhinzu, 2, 1, Qt::AlignRight);
    gast->setRowStretch(3, 1);

    // --- a member ---
    gb_mitglied = new QGroupBox(this);
    gb_mitglied->setObjectName(QStringLiteral("gb_mitglied"));
    dg_mitglied1 = new QTableWidget(0, 3, gb_mitglied);
    dg_mitglied1->setObjectName(QStringLiteral("dg_mitglied1"));
    dg_mitglied1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dg_mitglied1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dg_mitglied1->setSelectionMode(QAbstractItemView::SingleSelection);
    dg_mitglied1->verticalHeader()->setVisible(false);
    dg_mitglied1->verticalHeader()->setDefaultSectionSize(22);
    // Header clicks choose the order of the members, and sections that are not clickable would
    // emit no sectionClicked.
    dg_mitglied1->horizontalHeader()->setSectionsClickable(true);
    dg_mitglied1->horizontalHeader()->setStretchLastSection(true);
    dg_mitglied1->setColumnWidth(0, 50);
    dg_mitglied1->setColumnWidth(1, 130);
    dg_mitglied1->setMinimumHeight(120);
    btn_mitglied_vorher = navknopf(gb_mitglied, "btn_mitglied_vorher", QStyle::SP_ArrowUp);
    btn_mitglied_weiter = navknopf(gb_mitglied, "btn_mitglied_weiter", QStyle::SP_ArrowDown);
    btn_hinzu = new QPushButton(gb_mitglied);
    btn_hinzu->setObjectName(QStringLiteral("btn_hinzu"));
    ed_mitglied = new QLineEdit(gb_mitglied);
    ed_mitglied->setObjectName(QStringLiteral("ed_mitglied"));
    // Not shown to the user: it holds the number of the waiting member between the handover and
    // the choice in the member grid.
    ed_mitglied->setVisible(false);
    auto* bildrahmen = new QFrame(gb_mitglied);
    bildrahmen->setFrameShape(QFrame::StyledPanel);
    // The picture label of 109 by 97 sits at (2, 2), so 113 by 101 leaves a margin of 2 pixels on
    // every side.
    bildrahmen->setFixedSize(109 + 4, 97 + 4);
    im_bild = new QLabel(bildrahmen);
    im_bild->setObjectName(QStringLiteral("im_bild"));
    im_bild->move(2, 2);
    im_bild->setFixedSize(109, 97);
    auto* mitglied = new QGridLayout(gb_mitglied);
    mitglied->addWidget(dg_mitglied1, 0, 0, 3, 1);
    auto* nav = new QHBoxLayout;
    nav->addWidget(btn_mitglied_vorher);
    nav->addWidget(btn_mitglied_weiter);
    nav->addStretch(1);
    mitglied->addLayout(nav, 3, 0);
    mitglied->addWidget(bildrahmen, 0, 1, Qt::AlignTop | Qt::AlignHCenter);
    mitglied->addWidget(btn_hinzu, 3, 1);
    mitglied->setColumnStretch(0, 1);

    auto* mitte = new QHBoxLayout;
    mitte->addWidget(gb_normal, 2);
    mitte->addWidget(gb_mitglied, 3);

    // --- the start of the next players ---
    dtp_datum = new QDateEdit(this);
    dtp_datum->setObjectName(QStringLiteral("dtp_datum"));
    dtp_datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtp_datum->setCalendarPopup(true);
    dtp_zeit = new QTimeEdit(this);
    dtp_zeit->setObjectName(QStringLiteral("dtp_zeit"));
    dtp_zeit->setDisplayFormat(QStringLiteral("hh:mm"));
    // startmoment() reads this state: disabled means "now", enabled means that the typed date and
    // time count.
    dtp_datum->setEnabled(false);
    dtp_zeit->setEnabled(false);
    m_lbl_startzeit = new QLabel(this);
    m_lbl_startzeit->setBuddy(dtp_datum);
    lbl_status = new QLabel(this);
    lbl_status->setObjectName(QStringLiteral("lbl_status"));
    lbl_status->setVisible(false);
    auto* zeit = new QHBoxLayout;
    zeit->addWidget(m_lbl_startzeit);
    zeit->addWidget(dtp_datum);
    zeit->addWidget(dtp_zeit);
    zeit->addStretch(1);
    zeit->addWidget(lbl_status);

    // --- the players of the table ---
    gr_spieler = new QTableWidget(0, 5, this);
    gr_spieler->setObjectName(QStringLiteral("gr_spieler"));
    // A view does not take ownership of its delegate, so the grid is given as parent to have it
    // deleted along with it.
    gr_spieler->setItemDelegate(new TSpielerDelegate(gr_spieler));
    gr_spieler->setSelectionBehavior(QAbstractItemView::SelectRows);
    gr_spieler->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on a double click, on the platform's edit key or by simply typing over the
    // current cell; a finished edit arrives in spieler_geaendert().
    gr_spieler->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    gr_spieler->verticalHeader()->setVisible(false);
    gr_spieler->verticalHeader()->setDefaultSectionSize(22);
    // Hidden but filled: the edit, delete and select steps read the player number from here, so
    // the column must not be dropped.
    gr_spieler->setColumnHidden(s_spieler, true);
    gr_spieler->setColumnWidth(s_name, 200);
    gr_spieler->setColumnWidth(s_start, 130);
    gr_spieler->setColumnWidth(s_prozente, 60);
    gr_spieler->horizontalHeader()->setStretchLastSection(true);
    gr_spieler->setMinimumHeight(150);
    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto* nav1 = new QHBoxLayout(DBNavigator1);
    nav1->setContentsMargins(0, 0, 0, 0);
    nav1->setSpacing(2);
    // Icons and names are parallel lists: first, previous, next, last. The loop counter i decides
    // what a button does, so both must keep this order.
    const QStyle::StandardPixmap bilder[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                            QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    const char* const namen[] = {"btn_spieler_erster", "btn_spieler_vorher", "btn_spieler_weiter", "btn_spieler_letzter"};
    for (int i = 0; i < 4; ++i) {
        QToolButton* b = navknopf(DBNavigator1, namen[i], bilder[i]);
        nav1->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] {
            const int n = gr_spieler->rowCount();
            if (n == 0)
                return;
            const int jetzt_zeile = gr_spieler->currentRow();
            // 0 jumps to the first row, 3 to the last, 1 and 2 go one row back or on and stop at
            // the ends. With 4 rows and row 3 current, "next" computes 4 and is held at 3; with no
            // current row (-1), both step buttons arrive at row 0.
            const int ziel = i == 0 ? 0 : i == 3 ? n - 1 : std::clamp(jetzt_zeile + (i == 1 ? -1 : 1), 0, n - 1);
            gr_spieler->setCurrentCell(ziel, s_name);
        });
    }
    btn_loeschen = new QPushButton(this);
    btn_loeschen->setObjectName(QStringLiteral("btn_loeschen"));
    lbl_yellow = new QLabel(this);
    lbl_yellow->setObjectName(QStringLiteral("lbl_yellow"));
    // Same colours as the rows of stopped players in spieler_laden(), since this label is their
    // legend.
    lbl_yellow->setStyleSheet(QStringLiteral("QLabel { background: yellow; color: black; padding: 2px 6px; }"));
    auto* unter_grid = new QHBoxLayout;
    unter_grid->addWidget(DBNavigator1);
    unter_grid->addWidget(btn_loeschen);
    unter_grid->addStretch(1);
    unter_grid->addWidget(lbl_yellow);

    // --- buttons ---
    btn_help = new QPushButton(QStringLiteral("?"), this);
    btn_help->setObjectName(QStringLiteral("btn_help"));
    btn_help->setFixedWidth(32);
    btn_artikelhinzu = new QPushButton(this);
    btn_artikelhinzu->setObjectName(QStringLiteral("btn_artikelhinzu"));
    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btn_help);
    knoepfe->addStretch(1);
    knoepfe->addWidget(btn_artikelhinzu);
    knoepfe->addWidget(btn_close);

    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(kopf);
    haupt->addLayout(mitte);
    haupt->addLayout(zeit);
    haupt->addWidget(gr_spieler, 1);
    haupt->addLayout(unter_grid);
    haupt->addLayout(knoepfe);
    resize(760, 600);

    // Otherwise Enter in a field could trigger one of the buttons, such as the one that deletes a
    // player.
    for (QPushButton* b : {btn_normalhinzu, btn_hinzu, btn_loeschen, btn_artikelhinzu, btn_close, btn_help})
        b->setAutoDefault(false);

    connect(btn_normalhinzu, &QPushButton::clicked, this, &Tfrm_spielerhinzufuegen::gast_hinzufuegen_klick);
    connect(btn_hinzu, &QPushButton::clicked, this, &Tfrm_spielerhinzufuegen::mitglied_hinzufuegen_klick);
    connect(btn_loeschen, &QPushButton::clicked, this, &Tfrm_spielerhinzufuegen::spieler_loeschen_klick);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_help, &QPushButton::clicked, this, [] { hilfe_zeigen(110); });
    // Does nothing before a table is set or when no such window is announced. State and player
    // count are read again after the call, as the articles of a table are part of its state.
    connect(btn_artikelhinzu, &QPushButton::clicked, this, [this] {
        if (m_tisch < 1 || !fensterregister().vorhanden(QStringLiteral("frm_artikelzutisch")))
            return;
        fensterregister().oeffnen_tisch(QStringLiteral("frm_artikelzutisch"), this, m_tisch);
        anzeige_aktualisieren();
    });
    // Passing -1 means "keep the member chosen so far", so a new order does not lose the user's
    // choice.
    connect(dg_mitglied1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int spalte) {
        // the third title does nothing
        if (spalte == 0)
            mitglieder_laden(TMitgliederordnung::mitgliedsnummer, -1);
        else if (spalte == 1)
            mitglieder_laden(TMitgliederordnung::nachname, -1);
    });
    // Fires for mouse, arrow keys and setCurrentCell() alike, so the picture follows each way of
    // choosing a member.
    connect(dg_mitglied1, &QTableWidget::currentCellChanged, this, [this] { mitglied_gewaehlt(); });
    connect(btn_mitglied_vorher, &QToolButton::clicked, this, [this] {
        if (dg_mitglied1->currentRow() > 0)
            dg_mitglied1->setCurrentCell(dg_mitglied1->currentRow() - 1, 0);
    });
    // With no current row, currentRow() is -1 and this goes to row 0 if the list has one, whereas
    // the previous button stays still.
    connect(btn_mitglied_weiter, &QToolButton::clicked, this, [this] {
        if (dg_mitglied1->currentRow() + 1 < dg_mitglied1->rowCount())
            dg_mitglied1->setCurrentCell(dg_mitglied1->currentRow() + 1, 0);
    });
    // Fires for every change of an item, also while spieler_laden() fills the grid; m_laedt keeps
    // those out.
    connect(gr_spieler, &QTableWidget::itemChanged, this, &Tfrm_spielerhinzufuegen::spieler_geaendert);

    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, &Tfrm_spielerhinzufuegen::startzeit_freigeben);
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, [this] {
        if (fensterregister().vorhanden(QStringLiteral("frm_translation")))
            fensterregister().oeffnen(QStringLiteral("frm_translation"), this);
    });
}

// Writes all texts of the window and can be repeated at any time with a table open. It changes
// captions, tooltips and accessible names but no entered value.
void Tfrm_spielerhinzufuegen::texte_setzen()
{
    setWindowTitle(ohne_zugriffstasten(tx(spielerzeile::caption)));
    gb_normal->setTitle(tx(spielerzeile::gb_normal));
    m_lbl_prozente->setText(tx(spielerzeile::prozente));
    m_lbl_name->setText(tx(spielerzeile::name));
    btn_normalhinzu->setText(tx(spielerzeile::normalhinzu));
    gb_mitglied->setTitle(tx(spielerzeile::gb_mitglied));
    btn_hinzu->setText(tx(spielerzeile::hinzu));
    dg_mitglied1->setHorizontalHeaderLabels({tx(spielerzeile::nr), tx(spielerzeile::nachname), tx(spielerzeile::vorname)});
    dg_mitglied1->setAccessibleName(tx(spielerzeile::gb_mitglied).trimmed());
    // Five labels in the order of the column enum. The last one belongs to the hidden column but
    // must be present to keep the count right.
    gr_spieler->setHorizontalHeaderLabels(
        {tx(spielerzeile::spalte_name), tx(spielerzeile::spalte_start), QStringLiteral("%"), tx(spielerzeile::spalte_stop), QStringLiteral("Spieler")});
    m_lbl_start->setText(tx(spielerzeile::spalte_start));
    btn_artikelhinzu->setText(tx(spielerzeile::artikelhinzu));
    lbl_yellow->setText(tx(spielerzeile::gelb));
    btn_close->setText(tx(spielerzeile::schliessen));
    m_lbl_tisch->setText(tx(spielerzeile::tisch));
    m_lbl_startzeit->setText(tx(spielerzeile::startzeit));
    dtp_zeit->setAccessibleName(ohne_zugriffstasten(tx(spielerzeile::startzeit)));

    // Texts from shared words and code: German for language 0, English otherwise.
    const int sprache = sprache_lesen();
    // The hints come in the order first, previous, next, last, which is also the order of the
    // names below. Entries 1 and 2 are used again for the two member arrows.
    const QStringList& hinweise = sprache == 0 ? navigator_hinweise_d() : navigator_hinweise_e();
    const char* const namen[] = {"btn_spieler_erster", "btn_spieler_vorher", "btn_spieler_weiter", "btn_spieler_letzter"};
    // The player arrows are not kept as members, so they are looked up by the object names given
    // in oberflaeche_bauen(); a renamed button would lose its hint without any error.
    for (int i = 0; i < 4; ++i)
        if (auto* b = DBNavigator1->findChild<QToolButton*>(QLatin1String(namen[i]))) {
            // value() returns an empty text for an index outside the list, where at() would stop
            // the program in a debug build.
            b->setToolTip(hinweise.value(i));
            b->setAccessibleName(hinweise.value(i));
        }
    btn_mitglied_vorher->setToolTip(hinweise.value(1));
    btn_mitglied_vorher->setAccessibleName(hinweise.value(1));
    btn_mitglied_weiter->setToolTip(hinweise.value(2));
    btn_mitglied_weiter->setAccessibleName(hinweise.value(2));
    const QString hilfe = dt_en(sprache, QStringLiteral("Hilfe"), QStringLiteral("Help"));
    btn_help->setToolTip(hilfe);
    btn_help->setAccessibleName(hilfe);
    gr_spieler->setAccessibleName(gemeinsame_woerter().player);
    m_lbl_anzahl->setText(gemeinsame_woerter().player);
    // Put together from two shared words, with the word for player in brackets, so this caption
    // has no line of its own in the text lists.
    btn_loeschen->setText(gemeinsame_woerter().loeschen + QStringLiteral(" (") + gemeinsame_woerter().player
                          + QLatin1Char(')'));
    for (size_t i = 0; i < shapes.size(); ++i) {
        const QString text = dt_en(sprache, QStringLiteral("Spieler %1"), QStringLiteral("player %1")).arg(i + 1);
        shapes[i]->setAccessibleName(text);
        shapes[i]->setToolTip(text);
    }
    im_bild->setAccessibleName(dt_en(sprache, QStringLiteral("Bild des Mitglieds"), QStringLiteral("member's picture")));
}

// Wraps the steps that reach the database: a TDatenbankfehler is shown as a message and turned
// into false, other exceptions go on. The step may then have ended half-way, so results captured
// by reference need a sensible start value.
template <typename F> bool Tfrm_spielerhinzufuegen::sicher(F&& schritt)
{
    try {
        schritt();
        return true;
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    return false;
}

// Fills the window for one table. Call mode and waiting-list place must be set before the call, as
// they decide which member is chosen, which name is proposed and where the focus goes. m_tisch is
// set first, because the loading methods work on it.
void Tfrm_spielerhinzufuegen::tisch_oeffnen(int tisch)
{
    m_tisch = tisch;
    ed_tisch->setText(QString::number(tisch));
    const int modus = programmwerte().aufrufmodus;
    const int sprache = sprache_lesen();
    // A reference to the shared handover, not a copy, and it may be empty; each use below
    // therefore tests platz. It stays filled until done() resets it.
    const std::optional<TWartelistenplatz>& platz = wartelisten_uebergabe();

    // 1. the delete button from the shared words of the language in use
    texte_anwenden();
    // 2. the start of the next players is now
    dtp_datum->setEnabled(false);
    dtp_zeit->setEnabled(false);
    // Read once for both fields, so date and time belong together even at midnight.
    const QDateTime jetzt_zeit = jetzt();
    dtp_datum->setDate(jetzt_zeit.date());
    dtp_zeit->setTime(jetzt_zeit.time());
    // Cleared up front, because tischkopf_zeigen() leaves the field alone when the table cannot be
    // read, and the start of the previous table would remain.
    ed_start->clear();
    // 3. the table's open players
    spieler_laden();
    // 4. the card terminal's status line, when it reads member cards
    const bool karten = programmwerte().kartenleser_aktiv && programmwerte().kartenleser_fuermitglieder;
    lbl_status->setVisible(karten);
    // The list of connections doubles as a mark that the terminal was switched on by this window.
    // If tisch_oeffnen() runs twice without a close, nothing is connected twice, and one card is
    // not handled two times.
    if (karten && m_kartenterminal.isEmpty()) {
        TKartenterminal& terminal = kartenterminal();
        m_kartenterminal << connect(&terminal, &TKartenterminal::status_geaendert, lbl_status, &QLabel::setText);
        m_kartenterminal << connect(&terminal, &TKartenterminal::karte_aktiv, this,
                                    &Tfrm_spielerhinzufuegen::mitgliedskarte_gelesen);
        terminal.sprache_setzen(sprache);
        terminal.aktiv_setzen(true);
        // The signal reports changes from now on only, so the present status has to be fetched
        // once.
        lbl_status->setText(terminal.status());
    }
    // 5. the current members; the waiting member chosen
    ed_mitglied->setText(modus == aufrufmodus::wartendes_mitglied && platz ? QString::number(platz->Mitglied)
                                                                          : QString());
    // A waiting member is chosen by number. If no place was handed over, the empty text gives 0,
    // which matches no row unless a member has that number, and the first row is taken. In the
    // other modes -1 keeps the earlier choice, if there is one.
    mitglieder_laden(TMitgliederordnung::nachname,
                     modus == aufrufmodus::wartendes_mitglied ? ed_mitglied->text().toInt() : -1);
    // 6. a guest starts without a reduction, named "Gast" unless a waiting guest is seated
    ed_prozente->setValue(0);
    // A waiting guest brings the name from the list, or an empty field if no place was handed
    // over; otherwise the default guest name in the current language is proposed.
    if (modus == aufrufmodus::wartender_gast)
        ed_name->setText(platz ? platz->Name : QString());
    else
        ed_name->setText(gastname(sprache));
    // 7.-9. players, table, state
    tischkopf_zeigen();
    anzeige_aktualisieren();
    btn_artikelhinzu->setEnabled(fensterregister().vorhanden(QStringLiteral("frm_artikelzutisch")));
    // 10. focus by mode
    if (modus == aufrufmodus::wartender_gast)
        btn_normalhinzu->setFocus();
    else if (modus == aufrufmodus::wartendes_mitglied)
        btn_hinzu->setFocus();
    else if (modus == aufrufmodus::boden)
        ed_name->setFocus();
}

// Shows type and start of the table. A table that cannot be found gives a message and an empty
// type; a start of 0.0 stands for "not started" and leaves the field empty instead of showing a
// date.
void Tfrm_spielerhinzufuegen::tischkopf_zeigen()
{
    sicher([this] {
        const std::optional<TTischkopf> kopf = tischkopf_lesen(m_tisch);
        if (!kopf) {
            ed_bezeichnung->clear();
            dialoge().meldung(QStringLiteral("Tablenumber does not exist !"));
            return;
        }
        ed_bezeichnung->setText(kopf->Tischtyp);
        ed_start->setText(kopf->Startzeit != 0.0 ? aus_tageszahl(kopf->Startzeit).toString(zeitformat) : QString());
    });
}

// Rebuilds the grid from the open players of the table. m_laedt is set for the whole time, as each
// new item would otherwise count as a user's correction. After a failed read the grid is empty.
void Tfrm_spielerhinzufuegen::spieler_laden()
{
    m_laedt = true;
    // Must be read before the rows go, since removing them also removes the current row.
    const int vorher = gr_spieler->currentRow();
    gr_spieler->setRowCount(0);
    sicher([this] {
        const std::vector<TSpielerzeile> zeilen = offene_spielerzeilen(m_tisch);
        gr_spieler->setRowCount(int(zeilen.size()));
        for (int r = 0; r < int(zeilen.size()); ++r) {
            const TSpielerzeile& z = zeilen[size_t(r)];
            auto* name = new QTableWidgetItem(z.Name);
            auto* start = new QTableWidgetItem;
            // Stored as a date-time and not as text, so the delegate can format it and offer a
            // date-time editor.
            start->setData(Qt::EditRole, aus_tageszahl(z.Startzeit));
            auto* prozente = new QTableWidgetItem;
            prozente->setData(Qt::EditRole, z.Prozente);
            prozente->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* stop = new QTableWidgetItem;
            stop->setData(Qt::EditRole, aus_tageszahl(z.Stopzeit));
            auto* nummer = new QTableWidgetItem(QString::number(z.Spieler));
            // the row keeps its values as stored, so a change of one cell writes only that cell
            prozente->setData(Qt::UserRole, z.Prozente);
            stop->setData(Qt::UserRole, z.Stopzeit);
            start->setData(Qt::UserRole, z.Startzeit);
            // A player who is still playing carries the fixed value offene_stoppzeit; anything
            // else in that field is a real stop and turns the row yellow. The text is set to black
            // so it stays readable on yellow under a dark palette.
            const bool gestoppt = z.Stopzeit != offene_stoppzeit;
            for (QTableWidgetItem* it : {name, start, prozente, stop, nummer}) {
                if (gestoppt) {
                    it->setBackground(Qt::yellow);
                    it->setForeground(Qt::black);
                }
            }
            gr_spieler->setItem(r, s_name, name);
            gr_spieler->setItem(r, s_start, start);
            gr_spieler->setItem(r, s_prozente, prozente);
            gr_spieler->setItem(r, s_stop, stop);
            gr_spieler->setItem(r, s_spieler, nummer);
        }
    });
    // Returns to the old row as far as possible: if row 4 of 5 was current and one player is gone,
    // 4 is held at 3. Without an earlier row, -1 becomes 0.
    if (gr_spieler->rowCount() > 0)
        gr_spieler->setCurrentCell(std::clamp(vorher, 0, gr_spieler->rowCount() - 1), s_name);
    m_laedt = false;
}

// Turns an edited cell into a correction of the whole player record. Start, percentage and stop
// come from the values kept with the row, and only the edited one is replaced. Afterwards the grid
// is reloaded in any case, so a refused value vanishes again.
void Tfrm_spielerhinzufuegen::spieler_geaendert(QTableWidgetItem* item)
{
    if (m_laedt || !item)
        return;
    const int r = item->row();
    // A row without a number cell, or with a number below 1, belongs to no player and is left
    // alone.
    const int spieler = gr_spieler->item(r, s_spieler) ? gr_spieler->item(r, s_spieler)->text().toInt() : 0;
    if (spieler < 1)
        return;
    TSpielerkorrektur k;
    // The name needs no copy in the row: the cell's text is the stored name, or the new one if
    // just this cell was edited.
    k.Name = gr_spieler->item(r, s_name)->text();
    // Taken from UserRole, because the cell itself holds a date-time and converting it back could
    // differ slightly from the stored number. If only the percentage goes from 0 to 10, start and
    // stop are written back unchanged.
    k.Startzeit = gr_spieler->item(r, s_start)->data(Qt::UserRole).toDouble();
    k.Prozente = gr_spieler->item(r, s_prozente)->data(Qt::UserRole).toDouble();
    k.Stopzeit = gr_spieler->item(r, s_stop)->data(Qt::UserRole).toDouble();
    switch (item->column()) {
    case s_start:
        k.Startzeit = zu_tageszahl(item->data(Qt::EditRole).toDateTime());
        break;
    case s_stop:
        k.Stopzeit = zu_tageszahl(item->data(Qt::EditRole).toDateTime());
        break;
    case s_prozente:
        // Holds the value between 0 and 100 whatever way it came into the cell: 120 becomes 100.
        k.Prozente = std::clamp(item->data(Qt::EditRole).toDouble(), 0.0, 100.0);
        break;
    default:
        break;
    }
    // a stop before the start would bill the player nothing and drop him from the player counts
    TErgebnis e;
    sicher([&] { e = spielerzeile_korrigieren(m_tisch, spieler, k); });
    // These two reasons bring no message about time limits here; the reload below puts the grid
    // back to the stored values either way.
    if (!e && e.grund != tischspieler::nicht_offen && e.grund != grund_datenbank)
        dialoge().meldung(zeitgrenzen::text(e, sprache_lesen()));
    // reloaded on the next turn of the event loop: the view may still hold the edited item
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The call is bound to this window, so Qt drops it if the window is destroyed before
            // the event loop gets to it.
            spieler_laden();
            anzeige_aktualisieren();
        },
        Qt::QueuedConnection);
}

// Loads the members in the given order and chooses one: the number waehlen or, if that is
// negative, the member chosen before. The choice is remembered by member number, because the row
// changes with the order.
void Tfrm_spielerhinzufuegen::mitglieder_laden(TMitgliederordnung ordnung, int waehlen)
{
    m_ordnung = ordnung;
    // Must be read before list and grid are emptied. The bounds check covers the first call, when
    // there is neither a row nor a list.
    const int bisher = dg_mitglied1->currentRow() >= 0 && size_t(dg_mitglied1->currentRow()) < m_mitglieder.size()
                           ? m_mitglieder[size_t(dg_mitglied1->currentRow())].Mitgliedsnummer
                           : -1;
    if (waehlen < 0)
        waehlen = bisher;
    // Emptied before the grid, so a signal sent while the rows go finds no member and
    // mitglied_gewaehlt() simply clears the picture.
    m_mitglieder.clear();
    dg_mitglied1->setRowCount(0);
    sicher([&] { m_mitglieder = aktuelle_mitglieder(jetzt_tageszahl(), ordnung); });
    dg_mitglied1->setRowCount(int(m_mitglieder.size()));
    // The first row is the fallback when the wanted member is not in the list; -1 means that there
    // is nothing to choose.
    int zeile = m_mitglieder.empty() ? -1 : 0;
    // Grid row and position in m_mitglieder must stay equal, since picture and adding use the row
    // as index. Sorting is therefore done by loading again and never by the grid itself.
    for (int r = 0; r < int(m_mitglieder.size()); ++r) {
        const TMitglied& m = m_mitglieder[size_t(r)];
        auto* nr = new QTableWidgetItem(QString::number(m.Mitgliedsnummer));
        nr->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dg_mitglied1->setItem(r, 0, nr);
        dg_mitglied1->setItem(r, 1, new QTableWidgetItem(m.Nachname));
        dg_mitglied1->setItem(r, 2, new QTableWidgetItem(m.Vorname));
        if (m.Mitgliedsnummer == waehlen)
            zeile = r;
    }
    if (zeile >= 0)
        dg_mitglied1->setCurrentCell(zeile, 0);
    // Called directly as well, because an empty list sets no current cell and so sends no signal;
    // without this the old picture could stay.
    mitglied_gewaehlt();
}

// Shows the picture of the current member, or none if the row does not fit the list. That state
// occurs while the grid is emptied and filled, so the check is needed.
void Tfrm_spielerhinzufuegen::mitglied_gewaehlt()
{
    const int r = dg_mitglied1->currentRow();
    if (r < 0 || size_t(r) >= m_mitglieder.size()) {
        im_bild->clear();
        return;
    }
    // The size is that of im_bild, so a change there must be made here too.
    bild_laden(m_mitglieder[size_t(r)].Bildpfad, im_bild, 109, 97);
}

// Brings circle, player count and figures up to date. It does not touch the grid, so it is called
// after each step that may change the players.
void Tfrm_spielerhinzufuegen::anzeige_aktualisieren()
{
    // Free and 0 are what shows if the database cannot be read: no circle and no figures.
    TTischzustand zustand = TTischzustand::frei;
    int anzahl = 0;
    sicher([&] {
        zustand = tischfarbe_ermitteln(m_tisch);
        anzahl = anzahl_aktive_spieler(m_tisch);
    });
    // The circle appears only while somebody plays or waits stopped; a table with nothing but
    // articles, or a free one, shows none.
    const bool aktiv = zustand == TTischzustand::spielend || zustand == TTischzustand::gestoppt;
    sh_aktiv->farbe_setzen(zustandsfarbe(zustand, palette()));
    sh_aktiv->setVisible(aktiv);
    sh_aktiv->setAccessibleName(zustand_text(zustand, sprache_lesen()));
    ed_anzahl->setText(QString::number(anzahl));
    // Three players show the first three figures. Above ten none is shown at all, because a row of
    // ten would give a wrong count; ed_anzahl still tells the number.
    for (int i = 0; i < 10; ++i)
        shapes[size_t(i)]->setVisible(anzahl <= 10 && i < anzahl);
}

// Start of the next player as a day number. As long as the fields are disabled they are set to the
// time used, so the user can see it.
double Tfrm_spielerhinzufuegen::startmoment()
{
    // Until F4 the next player starts at the moment of the click, not when the window opened.
    if (!dtp_datum->isEnabled()) {
        const QDateTime jetzt_zeit = jetzt();
        dtp_datum->setDate(jetzt_zeit.date());
        dtp_zeit->setTime(jetzt_zeit.time());
        return zu_tageszahl(jetzt_zeit);
    }
    // moment_aus() gets two day numbers, that of the date alone and that of the date with the
    // time, and joins them into one moment.
    return moment_aus(zu_tageszahl(dtp_datum->date()), zu_tageszahl(QDateTime(dtp_datum->date(), dtp_zeit->time())));
}

// From here on startmoment() uses the typed values, for each further player too, until the window
// closes or opens a table again.
void Tfrm_spielerhinzufuegen::startzeit_freigeben()
{
    dtp_datum->setEnabled(true);
    dtp_zeit->setEnabled(true);
    dtp_zeit->setFocus();
}

// Common end of both ways of adding. The grid is reloaded even if nobody was added; only after
// success is the new player's row looked up and chosen.
void Tfrm_spielerhinzufuegen::nach_hinzufuegen(const TSpielerHinzugefuegt& r)
{
    spieler_laden();
    if (r.hinzugefuegt) {
        // Searched by number, since the new player need not be in the last row. It runs after
        // spieler_laden(), which has just gone back to the earlier row.
        for (int z = 0; z < gr_spieler->rowCount(); ++z)
            if (gr_spieler->item(z, s_spieler)->text().toInt() == r.Spieler)
                gr_spieler->setCurrentCell(z, s_name);
        // Type and start need a new read only if this player has activated the table; for later
        // players they stay as shown.
        if (r.aktivierung == TAktivierung::aktiviert)
            tischkopf_zeigen();
    }
    anzeige_aktualisieren();
}

// Shows the reason itself when the times are refused, so callers just return. A new player is
// checked with offene_stoppzeit as stop, as there is no stop yet.
bool Tfrm_spielerhinzufuegen::zeiten_erlaubt(const QString& name, double start, double stop)
{
    const TErgebnis pruefung = zeitgrenzen::spielerzeiten_pruefen(name, start, stop);
    if (!pruefung)
        dialoge().meldung(zeitgrenzen::text(pruefung, sprache_lesen()));
    return pruefung.ok();
}

// Adds a guest with the name and percentage entered. The window is refreshed only if the command
// ran without a database error; a refused start ends the method before anything is written.
void Tfrm_spielerhinzufuegen::gast_hinzufuegen_klick()
{
    if (m_tisch < 1)
        return;
    TSpielerHinzugefuegt r;
    // Taken once and used for check and command alike; a second reading of the clock could give a
    // moment that was never checked.
    const double start = startmoment();
    if (!zeiten_erlaubt(ed_name->text(), start, offene_stoppzeit))
        return;
    if (sicher([&] { r = gast_befehl(m_tisch, ed_name->text(), ed_prozente->value(), start,
                                          programmwerte().aufrufmodus); }))
        nach_hinzufuegen(r);
    // Goes back to the name, so the next guest can be typed at once.
    ed_name->setFocus();
}

// Same steps as for a guest, but name and data come from the chosen row. The last name stands in
// for the player's name in the time check. Without a table or a valid row nothing happens.
void Tfrm_spielerhinzufuegen::mitglied_hinzufuegen_klick()
{
    const int zeile = dg_mitglied1->currentRow();
    if (m_tisch < 1 || m_mitglieder.empty() || zeile < 0 || size_t(zeile) >= m_mitglieder.size())
        return;
    // A copy, so it does not depend on m_mitglieder, which is emptied by each reload and when the
    // window closes.
    const TMitglied m = m_mitglieder[size_t(zeile)];
    TSpielerHinzugefuegt r;
    const double start = startmoment();
    if (!zeiten_erlaubt(m.Nachname, start, offene_stoppzeit))
        return;
    if (sicher([&] { r = mitglied_befehl(m_tisch, m, start, programmwerte().aufrufmodus); }))
        nach_hinzufuegen(r);
    dg_mitglied1->setFocus();
}

// Chooses the member in the grid and then acts like a click on the add button. The result says
// whether the number is in the list, not whether the player was added: a start refused in the
// click still gives true.
bool Tfrm_spielerhinzufuegen::mitglied_hinzufuegen_nummer(int mitgliedsnummer)
{
    for (int r = 0; r < int(m_mitglieder.size()); ++r)
        if (m_mitglieder[size_t(r)].Mitgliedsnummer == mitgliedsnummer) {
            dg_mitglied1->setCurrentCell(r, 0);
            mitglied_hinzufuegen_klick();
            return true;
        }
    return false;
}

// Removes the player in the current row; the command gets the window title and language along with
// the numbers.
void Tfrm_spielerhinzufuegen::spieler_loeschen_klick()
{
    const int zeile = gr_spieler->currentRow();
    if (zeile < 0 || gr_spieler->rowCount() == 0)
        return;
    const int spieler = gr_spieler->item(zeile, s_spieler)->text().toInt();
    // Starts as refused, so a database error leaves the grid and the start field as they are.
    TEntfernen e = TEntfernen::abgelehnt;
    sicher([&] { e = entfernen_befehl(m_tisch, spieler, windowTitle(), sprache_lesen()); });
    if (e == TEntfernen::abgelehnt)
        return;
    spieler_laden();
    // Removing this player has freed the table, so its start no longer applies.
    if (e == TEntfernen::entfernt_tisch_frei)
        ed_start->clear();
    anzeige_aktualisieren();
}

// Reads the card, looks for its number among the current members and compares the name before
// adding, so a number alone is not enough. Every way that does not add ends at the message below,
// with the reason in fehler.
void Tfrm_spielerhinzufuegen::mitgliedskarte_gelesen()
{
    const TKartenantwort antwort = kartenterminal().befehl(QStringLiteral("Card,MemRead,20,70"));
    TMitgliedskartenfehler fehler = TMitgliedskartenfehler::keiner;
    // On an unreadable card the result is empty and fehler holds the reason, so the search is
    // skipped.
    const std::optional<TMitgliedskarte> karte = mitgliedskarte_lesen(antwort.daten, &fehler);
    if (karte) {
        const auto mitglied = std::find_if(m_mitglieder.begin(), m_mitglieder.end(), [&](const TMitglied& m) {
            return m.Mitgliedsnummer == karte->mitgliedsnummer;
        });
        if (mitglied == m_mitglieder.end())
            fehler = TMitgliedskartenfehler::nicht_gefunden;
        else if (!mitgliedskarte_name_passt(*karte, mitglied->Nachname, mitglied->Vorname))
            fehler = TMitgliedskartenfehler::name_falsch;
        else if (mitglied_hinzufuegen_nummer(karte->mitgliedsnummer))
            return;
        else
            fehler = TMitgliedskartenfehler::nicht_gefunden;
    }
    // An empty text means there is nothing to tell, and no message box opens.
    const QString text = mitgliedskarte_meldung(fehler, sprache_lesen());
    if (!text.isEmpty())
        dialoge().meldung(text);
}

// accept() and reject() both lead here, so the closing steps run however the dialog ends. The
// object can be opened again, so mode, handover, terminal and lists are put back to their idle
// state.
void Tfrm_spielerhinzufuegen::done(int ergebnis)
{
    dtp_datum->setEnabled(false);
    dtp_zeit->setEnabled(false);
    // Mode and handover are shared with the rest of the program; left standing, they would seat
    // the same waiting person at the next opening.
    programmwerte().aufrufmodus = aufrufmodus::keiner;
    wartelisten_uebergabe().reset();
    // The terminal is switched off only if this window switched it on, which the stored
    // connections show. Clearing the list lets the next tisch_oeffnen() connect again.
    if (!m_kartenterminal.isEmpty()) {
        kartenterminal().aktiv_setzen(false);
        for (const QMetaObject::Connection& v : std::as_const(m_kartenterminal))
            disconnect(v);
        m_kartenterminal.clear();
    }
    if (m_tisch >= 1) {
        // the window refreshes its table's tile when it closes, whatever was done in it
        tischanzeige_aktualisieren(m_tisch);
        licht_nach_spielern(m_tisch);
    }
    gr_spieler->setRowCount(0);
    // Done before the member list is emptied; a signal sent meanwhile finds no current row and
    // just clears the picture.
    dg_mitglied1->setRowCount(0);
    m_mitglieder.clear();
    // Saved before the base class closes the dialog, while the window still stands where the user
    // left it.
    fensterposition_speichern(this, fenstername);
    QDialog::done(ergebnis);
}
