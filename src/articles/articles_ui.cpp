#include "articles/articles_ui.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSvgRenderer>

#include "articles/frm_artikeldaten.h"
#include "articles/frm_inventar.h"
#include "core/dienste.h"
#include "core/fensterregister.h"

// Outside any namespace, as Q_INIT_RESOURCE requires; the pictures live in
// a static library, so nothing would pull them in otherwise.
static void artikelbilder_laden()
{
    static const bool geladen = [] {
        Q_INIT_RESOURCE(artikelbilder);
        return true;
    }();
    (void)geladen;
}

namespace {
struct TGruppenbild
{
    const char* datei;
    const char* deutsch;
    const char* englisch;
};

const TGruppenbild gruppenbilder[] = {
    {"00_getraenke", "Getränke", "Drinks"},         {"01_bier", "Bier", "Beer"},
    {"02_kaffee", "Kaffee", "Coffee"},              {"03_snacks", "Snacks", "Snacks"},
    {"04_eis", "Eis", "Ice cream"},                 {"05_wein", "Wein", "Wine"},
    {"06_cocktails", "Cocktails", "Cocktails"},     {"07_tee", "Tee", "Tea"},
    {"08_spirituosen", "Spirituosen", "Spirits"},   {"09_wasser", "Wasser", "Water"},
    {"10_pizza", "Pizza", "Pizza"},                 {"11_burger", "Burger", "Burgers"},
    {"12_suesses", "Süßes", "Sweets"},              {"13_tabak", "Tabak", "Tobacco"},
    {"14_billard", "Billardzubehör", "Billiard supplies"}, {"15_sonstiges", "Sonstiges", "Other"},
};
static_assert(std::size(gruppenbilder) == 16);

// The windows live as long as the program; they are built at start-up so
// that they take part when a language is applied.
QPointer<Tfrm_artikeldaten> frm_artikeldaten;
QPointer<Tfrm_inventar> frm_inventar;

template <class T>
void modal_zeigen(T* fenster, QWidget* eltern)
{
    if (!fenster)
        return;
    // shown over the window that opened it, then back on its own
    const Qt::WindowFlags flags = fenster->windowFlags();
    if (eltern)
        fenster->setParent(eltern->window(), flags);
    fenster->exec();
    fenster->setParent(nullptr, flags);
}
}

QIcon gruppenbild(int nr)
{
    if (nr < 0 || nr >= int(std::size(gruppenbilder)))
        return {};
    artikelbilder_laden();
    static QIcon bilder[std::size(gruppenbilder)];
    QIcon& bild = bilder[nr];
    if (bild.isNull()) {
        // drawn once per size that buttons commonly use, so no icon plugin is needed
        QSvgRenderer svg(QStringLiteral(":/artikel/bilder/%1.svg").arg(QLatin1String(gruppenbilder[nr].datei)));
        for (int groesse : {16, 24, 32, 48, 64, 96, 128}) {
            QPixmap p(groesse, groesse);
            p.fill(Qt::transparent);
            QPainter maler(&p);
            maler.setRenderHint(QPainter::Antialiasing);
            svg.render(&maler);
            maler.end();
            bild.addPixmap(p);
        }
    }
    return bild;
}

QString gruppenbild_name(int nr, int sprache)
{
    if (nr < 0 || nr >= int(std::size(gruppenbilder)))
        return {};
    return dt_en(sprache, QString::fromUtf8(gruppenbilder[nr].deutsch), QString::fromUtf8(gruppenbilder[nr].englisch));
}

void articles_fenster_anmelden()
{
    if (!frm_artikeldaten)
        frm_artikeldaten = new Tfrm_artikeldaten;
    if (!frm_inventar)
        frm_inventar = new Tfrm_inventar;
    if (qApp)
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
            delete frm_artikeldaten.data();
            delete frm_inventar.data();
        });
    fensterregister().anmelden(QStringLiteral("frm_artikeldaten"),
                               [](QWidget* eltern) { modal_zeigen(frm_artikeldaten.data(), eltern); });
    fensterregister().anmelden(QStringLiteral("frm_inventar"),
                               [](QWidget* eltern) { modal_zeigen(frm_inventar.data(), eltern); });
}
