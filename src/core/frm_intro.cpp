#include "core/frm_intro.h"
#include "core/benutzerwerte.h"
#include "core/bilder.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

Tfrm_intro::Tfrm_intro(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , TSprachfenster(QStringLiteral("Tfrm_intro"), QStringLiteral("frm_intro"), QStringLiteral("sh_intro"), 2)
{
    setObjectName(QStringLiteral("frm_intro"));
    setFixedSize(468, 266);
    texte().captions_setzen({QStringLiteral("Willkommen"), QStringLiteral("Das Programm wird geladen.Haben sie etwas Geduld.")},
                            {QStringLiteral("Welcome"), QStringLiteral("Loading application.Wait a moment.")});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    lbl_titel = new QLabel(QStringLiteral("CUEBRIX"), this);
    lbl_titel->setObjectName(QStringLiteral("lbl_titel"));
    lbl_titel->setAlignment(Qt::AlignHCenter);
    // fonts and palette rather than style sheets: a style sheet puts the
    // splash through the style-sheet engine before it can paint
    QPalette weiss = palette();
    weiss.setColor(QPalette::WindowText, Qt::white);
    QFont titel = font();
    titel.setPixelSize(40);
    titel.setBold(true);
    titel.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    lbl_titel->setFont(titel);
    lbl_titel->setPalette(weiss);
    lbl_text = new QLabel(this);
    lbl_text->setObjectName(QStringLiteral("lbl_text"));
    lbl_text->setAlignment(Qt::AlignHCenter);
    QFont zeile = font();
    zeile.setPixelSize(14);
    lbl_text->setFont(zeile);
    lbl_text->setPalette(weiss);
    layout->addWidget(lbl_titel);
    layout->addStretch();
    layout->addWidget(lbl_text);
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

void Tfrm_intro::texte_setzen()
{
    setWindowTitle(tx(0));
    lbl_text->setText(tx(1));
}

void Tfrm_intro::paintEvent(QPaintEvent*)
{
    // drawn once, then read back by every later start
    const QPixmap hintergrund =
        gespeichertes_bild(QStringLiteral("begruessung"), size(), QString(),
                           [](QPainter& p) {
                               p.setRenderHint(QPainter::Antialiasing);
                               QLinearGradient g(0, 0, 0, p.device()->height());
                               g.setColorAt(0, QColor(0x1f, 0x3f, 0x8f));
                               g.setColorAt(1, QColor(0x0b, 0x1e, 0x4a));
                               p.fillRect(QRect(0, 0, p.device()->width(), p.device()->height()), g);
                               billardtisch_malen(p, QRectF(114, 86, 240, 130));
                           },
                           false);
    QPainter p(this);
    p.drawPixmap(0, 0, hintergrund);
}
