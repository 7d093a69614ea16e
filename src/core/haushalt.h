#pragma once
// Start-up housekeeping: old play minutes, statistics, player rows, waiting
// list entries and log rows are deleted by their cut-offs.
#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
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
};
Q_DECLARE_METATYPE(THaushaltErgebnis)

// Days of play minutes kept, as stored by the monthly-discount overview (40..366, default 40).
int monatsrabatt_tage_lesen();
void monatsrabatt_tage_schreiben(int tage);

// All five deletes in one transaction: either all happen or none.
THaushaltErgebnis altdaten_loeschen(const QDateTime& jetzt, int tage_monatsrabatt, QSqlDatabase db = rudovavo());

// The same deletes on a connection of their own in a worker thread, so the
// window answers while years of old rows go. The cut-offs are taken when the
// run starts; other connections that write meanwhile wait for the lock (their
// busy time-out), readers do not wait at all. The object waits for the worker
// when it is destroyed.
class THaushaltslauf : public QObject
{
    Q_OBJECT
public:
    THaushaltslauf(const QDateTime& jetzt, int tage_monatsrabatt, QSqlDatabase db = rudovavo(),
                   QObject* eltern = nullptr);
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
