// The child of the crash test: works a hall on a real program folder as the
// staff would, in an endless loop, until the parent kills it. Each step goes
// through the same logic the windows call: seating guests, serving drinks,
// moving players (and closing the move window), stopping, billing, selling at
// the bar, and keeping window positions in the per-user store.
//
//   cuebrix_absturzkind <program folder> <seed> <start of the test, ms since the epoch>
//
// The hall's clock runs ten minutes per real second from the start of the
// test, so rents and stays have real lengths and times never go backwards
// from one child to the next.
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSqlQuery>
#include <QVariant>
#include <cstdio>
#include <random>

#include "core/datenbank.h"
#include "core/datum.h"
#include "core/dialoge.h"
#include "core/programmwerte.h"
#include "core/uhr.h"
#include "floor/spieler.h"
#include "floor/spielerbewegen.h"
#include "sales/abrechnung.h"
#include "sales/barverkauf.h"
#include "sales/tischartikel.h"

#include "absturzpruefung.h"

namespace {
// The staff say Yes to every question; messages are kept for the log.
class TJaDialoge : public TDialoge
{
public:
    void meldung(const QString& text) override { std::fprintf(stderr, "Meldung: %s\n", qPrintable(text)); }
    bool frage(const QString&) override { return true; }
};

class TLaufuhr : public TUhr
{
public:
    explicit TLaufuhr(qint64 start_ms) : m_start_ms(start_ms) {}
    QDateTime jetzt() const override
    {
        const qint64 vergangen = QDateTime::currentMSecsSinceEpoch() - m_start_ms;
        return absturz_hallenbeginn().addMSecs(vergangen * 600);
    }

private:
    qint64 m_start_ms;
};

class THalle
{
public:
    THalle(quint32 saat, QSqlDatabase verkauf) : m_zufall(saat), m_saat(saat), m_verkauf(std::move(verkauf)) {}

    void schritt()
    {
        switch (zahl(0, 9)) {
        case 0:
        case 1:
            gast_setzen();
            break;
        case 2:
        case 3:
            drinks();
            break;
        case 4:
        case 5:
            umleiten();
            break;
        case 6:
            stoppen();
            break;
        case 7:
        case 8:
            abrechnen_();
            break;
        default:
            barverkauf();
            break;
        }
    }

private:
    int zahl(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(m_zufall); }
    bool muenze() { return zahl(0, 1) == 1; }
    int tisch() { return zahl(1, absturz_tische); }

    void fenster_schliessen(const char* name)
    {
        // what every window does when it closes: its position goes to the per-user store
        registry()->setValue(fenstergruppe(QString::fromLatin1(name)) + QStringLiteral("/geometrie"),
                             QByteArray::number(zahl(0, 1 << 30)));
    }

    void gast_setzen()
    {
        const int t = tisch();
        const QString name = QStringLiteral("G%1_%2").arg(m_saat).arg(++m_gaeste);
        gast_hinzufuegen(t, name, 0, jetzt_tageszahl(), aufrufmodus::boden);
        fenster_schliessen("frm_spielerhinzufuegen");
    }

    void drinks()
    {
        const int t = tisch();
        const int a = zahl(1, absturz_artikel);
        artikel_hinzufuegen(t, a, absturz_artikelname(a));
        fenster_schliessen("frm_artikelzutisch");
    }

    void umleiten()
    {
        const int quelle = tisch();
        const std::vector<TSpielerzeile> spielend = spielende_spielerzeilen(quelle);
        const std::vector<TArtikeleinheit> einheiten = artikeleinheiten_lesen(quelle);
        if (spielend.empty() && einheiten.empty())
            return;
        int ziel = tisch();
        if (ziel == quelle)
            ziel = ziel % absturz_tische + 1;
        auswahl_setzen(quelle, true);
        for (const TSpielerzeile& z : spielend)
            if (muenze())
                spieler_waehlen(quelle, z.Spieler, false);
        std::vector<TArtikeleinheit> mit;
        for (const TArtikeleinheit& e : einheiten)
            if (muenze())
                mit.push_back(e);
        spieler_umleiten(quelle, ziel, zahl(0, 3), jetzt_tageszahl(), mit, 1);
        // closing the move window ends the source's rental when nobody is left
        tisch_freigeben_wenn_leer(quelle);
        fenster_schliessen("frm_spielerbewegen");
    }

    void stoppen()
    {
        const int t = tisch();
        const std::vector<TSpielerzeile> spielend = spielende_spielerzeilen(t);
        if (spielend.empty())
            return;
        auswahl_setzen(t, false);
        spieler_waehlen(t, spielend[size_t(zahl(0, int(spielend.size()) - 1))].Spieler, true);
        spieler_stoppen(t, jetzt_tageszahl());
    }

    void abrechnen_()
    {
        const int t = tisch();
        const std::vector<TSpielerzeile> offen = offene_spieler_lesen(t);
        const std::vector<TArtikellinie> linien = artikellinien_lesen(t);
        if (offen.empty() && linien.empty())
            return;
        TAbrechnungsauftrag a;
        a.tisch = t;
        a.stufe = zahl(0, 3);
        a.bis = jetzt_tageszahl();
        a.vorschau = false;
        bool etwas = false;
        const bool alle = muenze();
        for (const TSpielerzeile& z : offen) {
            const bool ja = alle || muenze();
            abrechnen_setzen(t, z.Spieler, ja);
            etwas = etwas || ja;
        }
        for (const TArtikellinie& l : linien)
            if (alle || muenze()) {
                a.artikel.push_back(l);
                etwas = true;
            }
        if (!etwas)
            return;
        abrechnen(a);
        fenster_schliessen("frm_spielerabrechnen");
    }

    void barverkauf()
    {
        barverkauf_leeren(m_verkauf);
        const int zeilen = zahl(1, 4);
        for (int i = 0; i < zeilen; ++i)
            barverkauf_tippen(zahl(1, absturz_artikel), false, 0, QStringLiteral("Shop"), QString(), m_verkauf);
        TBarkunde kunde; // the walk-in customer
        barverkauf_speichern(kunde, 0, false, 1, QStringLiteral("Shop"), m_verkauf);
        fenster_schliessen("frm_barverkauf");
    }

    std::mt19937 m_zufall;
    quint32 m_saat;
    QSqlDatabase m_verkauf;
    int m_gaeste = 0;
};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: cuebrix_absturzkind <program folder> <seed> <test start ms>\n");
        return 2;
    }
    const QString ordner = QString::fromLocal8Bit(argv[1]);
    const quint32 saat = quint32(QByteArray(argv[2]).toUInt());
    TLaufuhr uhr_des_tests(QByteArray(argv[3]).toLongLong());
    uhr_setzen(&uhr_des_tests);
    TJaDialoge ja;
    dialoge_setzen(&ja);
    programmwerte().angemeldeter_benutzer = QStringLiteral("Absturztest");

    try {
        datenbank_oeffnen(ordner);
        TBarverkaufsverbindung verkauf;
        THalle halle(saat, verkauf.db());
        QFile langsam(ordner + QStringLiteral("/langsame_schritte.txt"));
        for (;;) {
            QElapsedTimer dauer;
            dauer.start();
            halle.schritt();
            // a step that hangs (a stale lock of the per-user store) is a fault of its own
            if (dauer.elapsed() > absturz_langsamer_schritt_ms && langsam.open(QIODevice::Append)) {
                langsam.write(QByteArray::number(dauer.elapsed()) + '\n');
                langsam.close();
            }
        }
    } catch (const TDatenbankfehler& f) {
        std::fprintf(stderr, "%s\n", qPrintable(f.text()));
        return 1;
    }
}
