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
    lbl_titel->setStyleSheet(QStringLiteral("color: white; font-size: 40px; font-weight: bold; letter-spacing: 6px;"));
    lbl_text = new QLabel(this);
    lbl_text->setObjectName(QStringLiteral("lbl_text"));
    lbl_text->setAlignment(Qt::AlignHCenter);
    lbl_text->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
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
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x1f, 0x3f, 0x8f));
    g.setColorAt(1, QColor(0x0b, 0x1e, 0x4a));
    p.fillRect(rect(), g);
    billardtisch_malen(p, QRectF(114, 86, 240, 130));
}
