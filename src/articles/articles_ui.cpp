#include "articles/articles_ui.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include "articles/frm_artikeldaten.h"
#include "articles/frm_inventar.h"
#include "core/bei_bedarf.h"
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

// The windows live from their first opening to the end of the program and
// take part in every language switch from then on.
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

namespace {
// A group picture drawn from its SVG at the size a button asks for, once per
// size and mode: nothing is drawn for pictures and sizes nobody shows, and no
// icon plugin is needed.
class TGruppenbildzeichner : public QIconEngine
{
public:
    explicit TGruppenbildzeichner(QString datei) : m_datei(std::move(datei)) {}
    QIconEngine* clone() const override { return new TGruppenbildzeichner(*this); }
    bool isNull() override { return false; }
    QSize actualSize(const QSize& groesse, QIcon::Mode, QIcon::State) override
    {
        const int kante = qMin(groesse.width(), groesse.height());
        return {kante, kante};
    }
    void paint(QPainter* maler, const QRect& rahmen, QIcon::Mode modus, QIcon::State zustand) override
    {
        maler->drawPixmap(rahmen, pixmap(rahmen.size(), modus, zustand));
    }
    QPixmap pixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State) override
    {
        const QSize kante = actualSize(groesse, modus, QIcon::Off);
        if (kante.isEmpty())
            return {};
        const quint64 schluessel = (quint64(kante.width()) << 8) | quint64(modus);
        const auto gefunden = m_bilder.constFind(schluessel);
        if (gefunden != m_bilder.constEnd())
            return *gefunden;
        QPixmap p(kante);
        p.fill(Qt::transparent);
        {
            QSvgRenderer svg(m_datei);
            QPainter maler(&p);
            maler.setRenderHint(QPainter::Antialiasing);
            svg.render(&maler);
        }
        if (modus != QIcon::Normal && qApp) {
            // disabled and selected looks as the style makes them for any picture
            QStyleOption option;
            option.palette = QApplication::palette();
            p = QApplication::style()->generatedIconPixmap(modus, p, &option);
        }
        m_bilder.insert(schluessel, p);
        return p;
    }

private:
    QString m_datei;
    QHash<quint64, QPixmap> m_bilder;
};
}

QIcon gruppenbild(int nr)
{
    if (nr < 0 || nr >= int(std::size(gruppenbilder)))
        return {};
    artikelbilder_laden();
    static QIcon bilder[std::size(gruppenbilder)];
    QIcon& bild = bilder[nr];
    if (bild.isNull())
        bild = QIcon(new TGruppenbildzeichner(
            QStringLiteral(":/artikel/bilder/%1.svg").arg(QLatin1String(gruppenbilder[nr].datei))));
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
    if (qApp)
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
            delete frm_artikeldaten.data();
            delete frm_inventar.data();
        });
    fensterregister().anmelden(QStringLiteral("frm_artikeldaten"),
                               [](QWidget* eltern) { modal_zeigen(bei_bedarf(frm_artikeldaten), eltern); });
    fensterregister().anmelden(QStringLiteral("frm_inventar"),
                               [](QWidget* eltern) { modal_zeigen(bei_bedarf(frm_inventar), eltern); });
}
