#include "core/frm_intro.h"
#include "core/benutzerwerte.h"
#include "core/bilder.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

Tfrm_intro::Tfrm_intro(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , TSprachfenster(QStringLiteral("Tfrm_intro"), QStringLiteral("frm_intro"), QStringLiteral("sh_intro"), 2)
{
    setObjectName(QStringLiteral("frm_intro"));
    setFixedSize(468, 266);
    texte().captions_setzen({QStringLiteral("Willkommen"), QStringLiteral("Das Programm wird geladen.Haben sie etwas Geduld.")},
                            {QStringLiteral("Welcome"), QStringLiteral("Loading application.Wait a moment.")});
    if (const QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void Tfrm_intro::sprache_waehlen()
{
    const int sprache = benutzerwerte().gespeicherte_sprache().value_or(1);
    try {
        if (sprache == 0 || sprache == 1) {
            sprache_anwenden(sprache);
            return;
        }
        const QString datei = sprachdatei((sprache >= 2 && sprache <= 17) ? sprache : 12);
        if (sprachdatei_liste_lesen(datei, texte().klasse, QStringLiteral("sh_own"), texte().sh.own)
            && texte().sh.own.size() >= 2) {
            sprache_anwenden(sprache);
            return;
        }
    } catch (...) {
    }
    sprache_anwenden(1);
}

void Tfrm_intro::zeigen()
{
    // Before the event loop runs, showing a splash already handles its first
    // expose and paints it. A second paint would first wait until the display
    // server has taken the first picture over, for nothing.
    show();
    if (!m_gemalt)
        repaint();
}

void Tfrm_intro::texte_setzen()
{
    setWindowTitle(tx(0));
    m_zeile = tx(1);
    setAccessibleDescription(m_zeile);
    update();
}

void Tfrm_intro::paintEvent(QPaintEvent*)
{
    // Title and line are part of the picture, which is drawn once per text
    // and then read back by every later start: the splash needs no fonts of
    // its own sizes until the text changes.
    const QFont schrift = font();
    const QString zeile = m_zeile;
    const QPixmap bild = gespeichertes_bild(
        QStringLiteral("begruessung"), size(), zeile + QLatin1Char('|') + schrift.toString(),
        [&schrift, &zeile](QPainter& p) {
            const QRect flaeche(0, 0, p.device()->width(), p.device()->height());
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient g(0, 0, 0, flaeche.height());
            g.setColorAt(0, QColor(0x1f, 0x3f, 0x8f));
            g.setColorAt(1, QColor(0x0b, 0x1e, 0x4a));
            p.fillRect(flaeche, g);
            billardtisch_malen(p, QRectF(114, 86, 240, 130));
            const QRect innen = flaeche.adjusted(24, 24, -24, -24);
            p.setPen(Qt::white);
            QFont titel = schrift;
            titel.setPixelSize(40);
            titel.setBold(true);
            titel.setLetterSpacing(QFont::AbsoluteSpacing, 6);
            p.setFont(titel);
            p.drawText(innen, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("CUEBRIX"));
            QFont klein = schrift;
            klein.setPixelSize(14);
            p.setFont(klein);
            p.drawText(innen, Qt::AlignHCenter | Qt::AlignBottom, zeile);
        },
        false);
    QPainter p(this);
    p.drawPixmap(0, 0, bild);
    m_gemalt = true;
}
