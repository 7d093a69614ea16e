#include "core/haushalt.h"
#include "core/tischspieler.h"
#include "core/datum.h"
#include "core/programmwerte.h"

#include <QPointer>
#include <algorithm>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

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
    // Tables whose open players go with the old rows end their rental here:
    // left running, an old start would be taken by the next quick start and billed.
    const TAltzeilen alt = alte_spielerzeilen_loeschen(zu_tageszahl(jetzt.addDays(-10)), db);
    e.tischspieler = alt.geloescht;
    e.tische = alt.tische;
    e.warteliste = loeschen(db, QStringLiteral("DELETE FROM Warteliste WHERE Zeit <= :pstartzeit"),
                            QStringLiteral(":pstartzeit"), jetzt.addDays(-1));
    e.protokoll = loeschen(db, QStringLiteral("DELETE FROM Protokoll WHERE Zeit < :pzeit"), QStringLiteral(":pzeit"),
                           jetzt.addDays(-40));
    t.bestaetigen();
    e.schritte = 1;
    return e;
}

namespace {
// One of the five deletes: table, date field, cut-off, and whether a row
// exactly at the cut-off goes too. Names are the program's own constants.
struct TAltdaten
{
    QString tabelle;
    QString feld;
    QDateTime grenze;
    bool einschliesslich;
    int THaushaltErgebnis::*zaehler;
};

struct TAltdatenAbfragen
{
    QSqlQuery naechste; // the date up to which the next step deletes
    QSqlQuery bis;      // rows up to that date, that date included
    QSqlQuery rest;     // the last step: the rows inside the cut-off
    bool spieler = false; // player rows go through their owner, with the rentals they end
};

TAltdatenAbfragen abfragen_vorbereiten(const TAltdaten& a, QSqlDatabase& db)
{
    const QString op = a.einschliesslich ? QStringLiteral("<=") : QStringLiteral("<");
    TAltdatenAbfragen q;
    q.naechste = abfrage(QStringLiteral("SELECT %1 FROM %2 WHERE %1 %3 :pgrenze ORDER BY %1 LIMIT 1 OFFSET :pzeilen")
                             .arg(a.feld, a.tabelle, op),
                         db);
    // player rows go through their owner, up to and including their cut-off
    q.spieler = a.tabelle == QLatin1String("Tischspieler");
    if (q.spieler)
        return q;
    q.bis = abfrage(QStringLiteral("DELETE FROM %1 WHERE %2 <= :pbis").arg(a.tabelle, a.feld), db);
    q.rest = abfrage(QStringLiteral("DELETE FROM %1 WHERE %2 %3 :pbis").arg(a.tabelle, a.feld, op), db);
    return q;
}

// One step: the oldest rows of the table up to the date of the n-th row
// inside the cut-off (that date lies inside it too), or all rows inside the
// cut-off when fewer than n are left. Rows of the same date go together, so
// a step never splits them. true when another step may find rows.
bool altdaten_schritt(const TAltdaten& a, TAltdatenAbfragen& q, int zeilen, THaushaltErgebnis& e, QSqlDatabase& db)
{
    TTransaktion t(db);
    q.naechste.bindValue(QStringLiteral(":pgrenze"), zu_tageszahl(a.grenze));
    q.naechste.bindValue(QStringLiteral(":pzeilen"), zeilen - 1);
    ausfuehren(q.naechste);
    // the n-th row inside the cut-off: this step stops at its date; without it this is the last step
    const bool mehr = q.naechste.next();
    const QVariant bis = mehr ? q.naechste.value(0) : QVariant(zu_tageszahl(a.grenze));
    q.naechste.finish();
    int geloescht = 0;
    std::vector<int> tische;
    if (q.spieler) {
        const TAltzeilen alt = alte_spielerzeilen_loeschen(bis.toDouble(), db);
        geloescht = alt.geloescht;
        tische = alt.tische;
    } else {
        QSqlQuery& loeschen = mehr ? q.bis : q.rest;
        loeschen.bindValue(QStringLiteral(":pbis"), bis);
        ausfuehren(loeschen);
        geloescht = loeschen.numRowsAffected();
    }
    t.bestaetigen();
    e.*(a.zaehler) += geloescht;
    for (int tisch : tische)
        if (std::find(e.tische.begin(), e.tische.end(), tisch) == e.tische.end())
            e.tische.push_back(tisch);
    ++e.schritte;
    return mehr;
}
}

THaushaltErgebnis altdaten_schrittweise_loeschen(const QDateTime& jetzt, int tage_monatsrabatt, QSqlDatabase db,
                                                 const THaushaltsschritte& schritte, const std::atomic<bool>* abbrechen)
{
    // Cut-offs are whole days before now at the same time of day, taken once.
    const std::vector<TAltdaten> arbeit{
        {QStringLiteral("Monatsrabatt"), QStringLiteral("Spieldatum"), jetzt.addDays(-tage_monatsrabatt), false,
         &THaushaltErgebnis::monatsrabatt},
        {QStringLiteral("Tischstat"), QStringLiteral("Eintragungsdatum"), jetzt.addDays(-40), false,
         &THaushaltErgebnis::tischstat},
        {QStringLiteral("Tischspieler"), QStringLiteral("Startzeit"), jetzt.addDays(-10), true,
         &THaushaltErgebnis::tischspieler},
        {QStringLiteral("Warteliste"), QStringLiteral("Zeit"), jetzt.addDays(-1), true, &THaushaltErgebnis::warteliste},
        {QStringLiteral("Protokoll"), QStringLiteral("Zeit"), jetzt.addDays(-40), false, &THaushaltErgebnis::protokoll},
    };
    // every statement first: a table or field that is not there stops the run before anything goes
    std::vector<TAltdatenAbfragen> abfragen;
    for (const TAltdaten& a : arbeit)
        abfragen.push_back(abfragen_vorbereiten(a, db));
    THaushaltErgebnis e;
    const int zeilen = qMax(1, schritte.zeilen);
    for (size_t i = 0; i < arbeit.size(); ++i) {
        bool mehr = true;
        while (mehr) {
            if (abbrechen && abbrechen->load())
                return e;
            mehr = altdaten_schritt(arbeit[i], abfragen[i], zeilen, e, db);
            if (schritte.nach_schritt && !schritte.nach_schritt())
                return e;
        }
    }
    return e;
}

struct THaushaltslauf::TLauf
{
    std::thread faden;
    std::atomic<bool> fertig{false};
    std::atomic<bool> abbrechen{false};
};

THaushaltslauf::THaushaltslauf(const QDateTime& jetzt, int tage_monatsrabatt, QSqlDatabase db, QObject* eltern,
                               THaushaltsschritte schritte)
    : QObject(eltern), m_lauf(std::make_unique<TLauf>())
{
    static const int angemeldet = qRegisterMetaType<THaushaltErgebnis>();
    Q_UNUSED(angemeldet);
    const QString datei = db.databaseName();
    const QString optionen = db.connectOptions();
    QPointer<THaushaltslauf> ziel(this);
    TLauf* lauf = m_lauf.get();
    m_lauf->faden = std::thread([this, lauf, ziel, datei, optionen, jetzt, tage_monatsrabatt, schritte] {
        // Old rows can wait: the counter's own work (its window, its writes) goes first on a busy machine.
        // Only a little lower, so the step that holds the write lock is not starved either.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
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
                e = altdaten_schrittweise_loeschen(jetzt, tage_monatsrabatt, eigene, schritte, &lauf->abbrechen);
            } catch (const TDatenbankfehler& f) {
                fehler = f.text();
            } catch (const std::exception& f) {
                fehler = QString::fromLocal8Bit(f.what());
            }
            eigene.close();
        }
        QSqlDatabase::removeDatabase(name);
        lauf->fertig = true;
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
    // the worker stops after the step it is in: what went so far is complete
    m_lauf->abbrechen = true;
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
