#include "core/haushalt.h"
#include "core/datum.h"
#include "core/programmwerte.h"

#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <thread>

int monatsrabatt_tage_lesen()
{
    auto s = registry();
    bool ok = false;
    const int tage = s->value(fenstergruppe(QStringLiteral("frm_monatsrabatte")) + QStringLiteral("/ed_tage"), 40)
                         .toInt(&ok);
    if (!ok)
        return 40;
    return qBound(40, tage, 366);
}

void monatsrabatt_tage_schreiben(int tage)
{
    registry()->setValue(fenstergruppe(QStringLiteral("frm_monatsrabatte")) + QStringLiteral("/ed_tage"),
                         qBound(40, tage, 366));
}

namespace {
int loeschen(QSqlDatabase& db, const QString& sql, const QString& parameter, const QDateTime& grenze)
{
    QSqlQuery q = abfrage(sql, db);
    q.bindValue(parameter, zu_tageszahl(grenze));
    ausfuehren(q);
    return q.numRowsAffected();
}
}

THaushaltErgebnis altdaten_loeschen(const QDateTime& jetzt, int tage_monatsrabatt, QSqlDatabase db)
{
    // Cut-offs are whole days before now at the same time of day.
    THaushaltErgebnis e;
    TTransaktion t(db);
    e.monatsrabatt = loeschen(db, QStringLiteral("DELETE FROM Monatsrabatt WHERE Spieldatum < :pdatum"),
                              QStringLiteral(":pdatum"), jetzt.addDays(-tage_monatsrabatt));
    e.tischstat = loeschen(db, QStringLiteral("DELETE FROM Tischstat WHERE Eintragungsdatum < :pdatum"),
                           QStringLiteral(":pdatum"), jetzt.addDays(-40));
    {
        QSqlQuery offen = abfrage(QStringLiteral("SELECT DISTINCT Tisch FROM Tischspieler "
                                                 "WHERE Startzeit <= :pstartzeit AND Kategorie = 1"),
                                  db);
        offen.bindValue(QStringLiteral(":pstartzeit"), zu_tageszahl(jetzt.addDays(-10)));
        ausfuehren(offen);
        while (offen.next())
            e.tische.push_back(offen.value(0).toInt());
    }
    e.tischspieler = loeschen(db, QStringLiteral("DELETE FROM Tischspieler WHERE Startzeit <= :pstartzeit"),
                              QStringLiteral(":pstartzeit"), jetzt.addDays(-10));
    // A table whose open players went with them ends its rental here: left
    // running, its old start would be taken by the next quick start and billed.
    // Free, or articles only when drinks are still on it (that state is derived).
    for (int tisch : e.tische) {
        QSqlQuery frei = abfrage(QStringLiteral("UPDATE Tische SET Aktiv = 0, Startzeit = 0, Stopzeit = 0 "
                                                "WHERE Tischnummer = :ptisch AND NOT EXISTS (SELECT 1 FROM Tischspieler "
                                                "WHERE Tisch = :ptisch2 AND Kategorie = 1)"),
                                 db);
        frei.bindValue(QStringLiteral(":ptisch"), tisch);
        frei.bindValue(QStringLiteral(":ptisch2"), tisch);
        ausfuehren(frei);
    }
    e.warteliste = loeschen(db, QStringLiteral("DELETE FROM Warteliste WHERE Zeit <= :pstartzeit"),
                            QStringLiteral(":pstartzeit"), jetzt.addDays(-1));
    e.protokoll = loeschen(db, QStringLiteral("DELETE FROM Protokoll WHERE Zeit < :pzeit"), QStringLiteral(":pzeit"),
                           jetzt.addDays(-40));
    t.bestaetigen();
    return e;
}

struct THaushaltslauf::TLauf
{
    std::thread faden;
    std::atomic<bool> fertig{false};
};

THaushaltslauf::THaushaltslauf(const QDateTime& jetzt, int tage_monatsrabatt, QSqlDatabase db, QObject* eltern)
    : QObject(eltern), m_lauf(std::make_unique<TLauf>())
{
    static const int angemeldet = qRegisterMetaType<THaushaltErgebnis>();
    Q_UNUSED(angemeldet);
    const QString datei = db.databaseName();
    const QString optionen = db.connectOptions();
    QPointer<THaushaltslauf> ziel(this);
    m_lauf->faden = std::thread([this, ziel, datei, optionen, jetzt, tage_monatsrabatt] {
        static std::atomic<int> nummer{0};
        const QString name = QStringLiteral("haushalt_%1").arg(++nummer);
        THaushaltErgebnis e;
        QString fehler;
        {
            QSqlDatabase eigene = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            eigene.setDatabaseName(datei);
            eigene.setConnectOptions(optionen);
            try {
                if (!eigene.open())
                    throw TDatenbankfehler(eigene.lastError().text());
                QSqlQuery s(eigene);
                if (!s.exec(QStringLiteral("PRAGMA synchronous=FULL")))
                    throw TDatenbankfehler(s.lastError().text());
                e = altdaten_loeschen(jetzt, tage_monatsrabatt, eigene);
            } catch (const TDatenbankfehler& f) {
                fehler = f.text();
            } catch (const std::exception& f) {
                fehler = QString::fromLocal8Bit(f.what());
            }
            eigene.close();
        }
        QSqlDatabase::removeDatabase(name);
        m_lauf->fertig = true;
        // reaches the object only while it lives; its destructor waits for this thread
        QMetaObject::invokeMethod(
            this, [ziel, e, fehler] {
                if (ziel)
                    Q_EMIT ziel->beendet(e, fehler);
            },
            Qt::QueuedConnection);
    });
}

THaushaltslauf::~THaushaltslauf()
{
    abwarten();
}

bool THaushaltslauf::fertig() const
{
    return m_lauf->fertig;
}

void THaushaltslauf::abwarten()
{
    if (m_lauf->faden.joinable())
        m_lauf->faden.join();
}

void tischstatistik_loeschen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Tischstat"), db);
    ausfuehren(q);
}
