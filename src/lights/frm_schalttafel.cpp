/*
 * Builds a dialog with a lamp, a name, an on and an off button for each light connection, grouped
 * by card, and passes the clicks to the switching service. A click only queues a command; the lamp
 * is redrawn from the stored card state, the pending commands and the known flags, never from the
 * click itself. Signals of the notifier bring later changes back to the lamps and to the device
 * line at the bottom. Texts are set once all widgets exist and the names are read on showing, both
 * ending in the same two drawing methods.
 */
#include "lights/frm_schalttafel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/benachrichtiger.h"
#include "core/dienste.h"
#include "core/sprachen.h"
#include "lights/lichtschaltung.h"
#include "lights/lichttexte.h"
#include "lights/modulstatus.h"
#include "lights/tischanschluss.h"

namespace {
const QString fenstername = QStringLiteral("frm_schalttafel");

// Position counts: texte_setzen takes entry 0 for the title and heading and entry 1 for the close
// button. Both languages need the same order, and the constructor passes the count, 2, to
// TSprachfenster.
const QStringList& liste_d()
{
    static const QStringList l{QStringLiteral("Schalttafel"), QStringLiteral("&Schließen")};
    return l;
}

const QStringList& liste_e()
{
    static const QStringList l{QStringLiteral("Switchpanel"), QStringLiteral("&Close")};
    return l;
}
}

TLampe::TLampe(QWidget* eltern) : QWidget(eltern)
{
    setMinimumSize(22, 22);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Unchanged values return early, so the repeated calls from the signals cause no needless repaint.
void TLampe::setzen(bool an, bool wartet, bool bekannt)
{
    if (an == m_an && wartet == m_wartet && bekannt == m_bekannt)
        return;
    m_an = an;
    m_wartet = wartet;
    m_bekannt = bekannt;
    update();
}

// Waiting and unknown do not alter the colour; paintEvent draws them over or around the disc.
QColor TLampe::farbe() const
{
    return m_an ? QColor(Qt::red) : QColor(Qt::black);
}

void TLampe::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves a 3 pixel margin for the ring: at 22 x 22 the disc is 16 wide.
    const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(farbe());
    p.drawEllipse(r);
    if (m_wartet) {
        // a command is on its way: the lamp changes only when the device took it
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 200, 0), 3));
        // Half the pen width as inset keeps the 3 pixel stroke wholly inside the widget, so its
        // edge is not clipped.
        p.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
    if (!m_bekannt && !m_an) {
        p.setPen(QColor(200, 200, 200));
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
    }
}

Tfrm_schalttafel::Tfrm_schalttafel(QWidget* eltern)
    : QDialog(eltern)
    , TSprachfenster(QStringLiteral("Tfrm_schalttafel"), fenstername, QStringLiteral("sh_schalttafel"), 2)
{
    setObjectName(fenstername);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    texte().captions_setzen(liste_d(), liste_e());

    lbl_head = new QLabel(this);
    lbl_head->setObjectName(QStringLiteral("lbl_head"));
    QFont kopf = lbl_head->font();
    kopf.setBold(true);
    kopf.setPointSizeF(kopf.pointSizeF() * 1.5);
    lbl_head->setFont(kopf);

    auto* bloecke = new QHBoxLayout;
    for (int karte = 1; karte <= kartenanzahl; ++karte) {
        auto* block = new QGroupBox(this);
        block->setObjectName(QStringLiteral("gb_karte%1").arg(karte));
        m_bloecke[size_t(karte - 1)] = block;
        auto* raster = new QGridLayout(block);
        raster->setHorizontalSpacing(4);
        raster->setVerticalSpacing(3);
        for (int bit = 0; bit < kanaele_je_karte; ++bit) {
            // Connections run on across the cards: card 2, bit 0 gives 9, kept at index 8 of the
            // arrays.
            const int n = anschluss_von(karte, bit);
            auto* lampe = new TLampe(block);
            lampe->setObjectName(QStringLiteral("pnl_lampe%1").arg(n));
            auto* name = new QLabel(block);
            name->setObjectName(QStringLiteral("lbl_name%1").arg(n));
            name->setMinimumWidth(90);
            auto* ein = new QPushButton(block);
            ein->setObjectName(QStringLiteral("btn_ein%1").arg(n));
            auto* aus = new QPushButton(block);
            aus->setObjectName(QStringLiteral("btn_aus%1").arg(n));
            for (QPushButton* b : {ein, aus}) {
                // schalten reads the connection back from this property, so it has to be set on
                // both buttons.
                b->setProperty("Tag", n);
                // Without this, Enter in the dialog could press a switch button and change a
                // light.
                b->setAutoDefault(false);
                b->setMinimumWidth(44);
            }
            connect(ein, &QPushButton::clicked, this, [this, ein] { schalten(ein, true); });
            connect(aus, &QPushButton::clicked, this, [this, aus] { schalten(aus, false); });
            raster->addWidget(lampe, bit, 0);
            raster->addWidget(name, bit, 1);
            raster->addWidget(ein, bit, 2);
            raster->addWidget(aus, bit, 3);
            m_lampen[size_t(n - 1)] = lampe;
            m_namen[size_t(n - 1)] = name;
            m_ein[size_t(n - 1)] = ein;
            m_aus[size_t(n - 1)] = aus;
        }
        bloecke->addWidget(block);
    }

    lbl_zustand = new QLabel(this);
    lbl_zustand->setObjectName(QStringLiteral("lbl_zustand"));
    lbl_unbekannt = new QLabel(this);
    lbl_unbekannt->setObjectName(QStringLiteral("lbl_unbekannt"));
    lbl_unbekannt->setWordWrap(true);
    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setAutoDefault(false);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* unten = new QHBoxLayout;
    auto* hinweise = new QVBoxLayout;
    hinweise->addWidget(lbl_zustand);
    hinweise->addWidget(lbl_unbekannt);
    unten->addLayout(hinweise, 1);
    unten->addWidget(btn_close, 0, Qt::AlignBottom);

    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_head);
    haupt->addLayout(bloecke);
    haupt->addLayout(unten);

    TBenachrichtiger& b = benachrichtiger();
    // One stored byte covers a whole card, so its eight lamps are redrawn together: card 2 means 9
    // to 16. Other card numbers would index past the arrays.
    connect(&b, &TBenachrichtiger::modulstatus_geaendert, this, [this](int karte) {
        if (karte < 1 || karte > kartenanzahl)
            return;
        for (int bit = 0; bit < kanaele_je_karte; ++bit)
            lampe_malen(anschluss_von(karte, bit));
    });
    // The service announces whatever number it was given, even one outside 1..40, hence the check
    // before the array access. It lowers the pending count before it announces an answer, so the
    // ring goes with the last one.
    connect(&b, &TBenachrichtiger::licht_geaendert, this, [this](int n) {
        if (anschluss_gueltig(n))
            lampe_malen(n);
    });
    connect(&b, &TBenachrichtiger::lichtgeraet_geaendert, this, &Tfrm_schalttafel::zustand_zeigen);

    // Needs every label, button and lamp in place, as it goes through all of them.
    texte_setzen();
    fensterposition_laden(this, fenstername);
    sprachverwaltung().anmelden(this);
    sprache_anwenden(sprachverwaltung().aktuelle_sprache());
}

// The language manager was given this window's pointer and must drop it before the window is gone.
Tfrm_schalttafel::~Tfrm_schalttafel()
{
    sprachverwaltung().abmelden(this);
}

void Tfrm_schalttafel::texte_setzen()
{
    setWindowTitle(ohne_zugriffstasten(tx(0)));
    lbl_head->setText(ohne_zugriffstasten(tx(0)));
    btn_close->setText(tx(1));
    // texts the list does not hold follow the stored language
    m_sprache = sprache_lesen();
    // Must be set before the loop and zustand_zeigen, which build their texts from m_sprache.
    const int s = m_sprache;
    for (int karte = 1; karte <= kartenanzahl; ++karte)
        static_cast<QGroupBox*>(m_bloecke[size_t(karte - 1)])
            ->setTitle(dt_en(s, QStringLiteral("Karte %1"), QStringLiteral("Card %1")).arg(karte));
    for (int n = anschluss_min; n <= anschluss_max; ++n) {
        // Names from the plan are kept in a language change; only the general ones are translated.
        // Until laden has run the plan is empty, so all get the general name.
        if (!m_schaltplan.contains(n))
            name(n)->setText(licht_name(s, n));
        knopf_ein(n)->setText(dt_en(s, QStringLiteral("ein"), QStringLiteral("on")));
        knopf_aus(n)->setText(dt_en(s, QStringLiteral("aus"), QStringLiteral("off")));
        knopf_ein(n)->setAccessibleName(licht_name(s, n) + QLatin1Char(' ') + knopf_ein(n)->text());
        knopf_aus(n)->setAccessibleName(licht_name(s, n) + QLatin1Char(' ') + knopf_aus(n)->text());
        lampe(n)->setAccessibleName(dt_en(s, QStringLiteral("Lampe %1"), QStringLiteral("Lamp %1")).arg(n));
        lampe_malen(n);
    }
    zustand_zeigen();
}

void Tfrm_schalttafel::laden()
{
    try {
        m_schaltplan = schaltplan_lesen();
    } catch (const std::exception&) {
        // the names are a help only; the switches work without them
        m_schaltplan.clear();
    }
    for (int n = anschluss_min; n <= anschluss_max; ++n) {
        const auto it = m_schaltplan.constFind(n);
        // Set before lampe_malen, which copies the label's text into the tooltip.
        name(n)->setText(it != m_schaltplan.constEnd() ? *it : licht_name(m_sprache, n));
        lampe_malen(n);
    }
    zustand_zeigen();
}

void Tfrm_schalttafel::lampe_malen(int n)
{
    const TLichtschaltung& s = lichtschaltung();
    TLampe* l = lampe(n);
    const bool an = modulstatus_an(n);
    // A lit light counts as known even if no command has confirmed it yet, so "?" appears only on
    // a dark lamp.
    l->setzen(an, s.wartet(n), an || s.bekannt(n));
    QString wie;
    // The order decides the wording: a light that is on and has a command pending reads "being
    // switched", not "on".
    if (s.wartet(n))
        wie = dt_en(m_sprache, QStringLiteral("wird geschaltet"), QStringLiteral("being switched"));
    else if (an)
        wie = dt_en(m_sprache, QStringLiteral("an"), QStringLiteral("on"));
    else if (!s.bekannt(n))
        wie = dt_en(m_sprache, QStringLiteral("unbekannt"), QStringLiteral("unknown"));
    else
        wie = dt_en(m_sprache, QStringLiteral("aus"), QStringLiteral("off"));
    l->setAccessibleDescription(name(n)->text() + QStringLiteral(": ") + wie);
    l->setToolTip(l->accessibleDescription());
}

void Tfrm_schalttafel::zustand_zeigen()
{
    lbl_zustand->setText(geraetezustand_text(m_sprache));
    QPalette p = lbl_zustand->palette();
    // The normal colour comes from the dialog's palette, not the label's, which may still hold the
    // red of an earlier failure.
    p.setColor(QPalette::WindowText, lichtschaltung().zustand() == TLichtgeraetzustand::antwortet_nicht
                                         ? QColor(190, 0, 0)
                                         : palette().color(QPalette::WindowText));
    lbl_zustand->setPalette(p);
    const QString unbekannt = zustaende_unbekannt_text(m_sprache);
    lbl_unbekannt->setText(unbekannt);
    lbl_unbekannt->setVisible(!unbekannt.isEmpty());
}

void Tfrm_schalttafel::schalten(QPushButton* knopf, bool ein)
{
    const int n = knopf->property("Tag").toInt();
    // A missing property reads as 0 and ends here.
    if (n < 1)
        return;
    if (ein)
        lichtschaltung().licht_ein(n);
    else
        lichtschaltung().licht_aus(n);
    // the lamp follows when the device has taken the command (modulstatus_geaendert)
    if (n <= anschluss_max)
        lampe_malen(n);
}

void Tfrm_schalttafel::showEvent(QShowEvent* e)
{
    // Spontaneous events come from the window system, such as restoring a minimised window; only a
    // show by the program reads the plan again.
    if (!e->spontaneous())
        laden();
    QDialog::showEvent(e);
}

void Tfrm_schalttafel::keyPressEvent(QKeyEvent* e)
{
    // F9 counts only without modifiers; all else, Escape included, goes to QDialog.
    if (e->key() == Qt::Key_F9 && e->modifiers() == Qt::NoModifier) {
        uebersetzung_oeffnen(this);
        return;
    }
    QDialog::keyPressEvent(e);
}

// The close button, Escape and the title bar all end here, so the position is saved whichever way
// the user closes, and before QDialog hides the window.
void Tfrm_schalttafel::done(int ergebnis)
{
    fensterposition_speichern(this, fenstername);
    QDialog::done(ergebnis);
}
