#pragma once
// Start-up housekeeping: old play minutes, statistics, player rows, waiting
// list entries and log rows are deleted by their cut-offs.
#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "core/datenbank.h"

struct THaushaltErgebnis
{
    int monatsrabatt = 0;
    int tischstat = 0;
    int tischspieler = 0;
    int warteliste = 0;
    int protokoll = 0;
    std::vector<int> tische; // tables whose open player rows went (their tiles change)
    int schritte = 0;        // committed steps of a run in steps (1 for the one-transaction form)
};
Q_DECLARE_METATYPE(THaushaltErgebnis)

// Days of play minutes kept, as stored by the monthly-discount overview (40..366, default 40).
int monatsrabatt_tage_lesen();
void monatsrabatt_tage_schreiben(int tage);

// All five deletes in one transaction: either all happen or none.
THaushaltErgebnis altdaten_loeschen(const QDateTime& jetzt, int tage_monatsrabatt, QSqlDatabase db = rudovavo());

struct THaushaltsschritte
{
    // rows deleted per step at most (rows with the same date go together)
    int zeilen = 2000;
    // runs after each committed step, on the thread doing the work; false stops the run there
    std::function<bool()> nach_schritt;
};

// The same deletes in small steps, each step its own short write transaction,
// so another connection (the counter) can write between two steps instead of
// waiting for a whole backlog. Each step deletes the oldest rows of a table
// up to a date inside its cut-off, so after every step the database is what a
// complete housekeeping with an earlier cut-off leaves: a table whose open
// players went ends its rental in the same step. Every statement is prepared
// before the first delete, so a missing table or field deletes nothing.
// abbrechen (may be null) is looked at between steps.
THaushaltErgebnis altdaten_schrittweise_loeschen(const QDateTime& jetzt, int tage_monatsrabatt, QSqlDatabase db,
                                                 const THaushaltsschritte& schritte = {},
                                                 const std::atomic<bool>* abbrechen = nullptr);

// The deletes in steps on a connection of their own in a worker thread, so
// the window answers while years of old rows go and the counter's writes
// wait for one short step at most. The cut-offs are taken when the run
// starts. The object stops the worker after its current step and waits for
// it when it is destroyed.
class THaushaltslauf : public QObject
{
    Q_OBJECT
public:
    THaushaltslauf(const QDateTime& jetzt, int tage_monatsrabatt, QSqlDatabase db = rudovavo(),
                   QObject* eltern = nullptr, THaushaltsschritte schritte = {});
    ~THaushaltslauf() override;
    bool fertig() const;
    // blocks until the worker is done (the signal still comes through the event loop)
    void abwarten();

Q_SIGNALS:
    // in the thread of this object; fehler is empty on success
    void beendet(const THaushaltErgebnis& ergebnis, const QString& fehler);

private:
    struct TLauf;
    std::unique_ptr<TLauf> m_lauf;
};

// "Statistik löschen": every row of Tischstat.
void tischstatistik_loeschen(QSqlDatabase db = rudovavo());
