#pragma once
// One object through which the logic announces changes; views refresh what
// they show from the database instead of reaching into other windows.
#include <QObject>
#include <QString>

class TBenachrichtiger : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void tisch_geaendert(int tisch);
    // the floor destroys and rebuilds its tiles (settings changed)
    void boden_neu_aufbauen();
    void waehrung_geaendert(const QString& waehrung);
    void genauigkeit_geaendert();
    // tariffs changed: a type's prices or profile, the weights, the discount
    // thresholds, precision or grace time (running rents are worth again)
    void preise_geaendert();
    // a waiting-list row was added, changed or removed
    void warteliste_geaendert();
    // the stored light state of card 1..5 changed
    void modulstatus_geaendert(int karte);
    // a switching command for this light connection was queued or has ended
    void licht_geaendert(int anschluss);
    // the light device answered or stopped answering
    void lichtgeraet_geaendert();
    // rows of Tischabrechnung were settled, entered or deleted (closings, cancellations)
    void abrechnungen_geaendert();
    // a login replaced the rights of the logged-in user (core/rechte.h)
    void rechte_geaendert();
    // an article group, an article or a stock row was added, changed or removed
    void artikel_geaendert();
};

TBenachrichtiger& benachrichtiger();
