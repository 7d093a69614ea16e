#include "core/haushalt.h"
#include "core/datum.h"
#include "core/programmwerte.h"

#include <QSqlQuery>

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
    e.tischspieler = loeschen(db, QStringLiteral("DELETE FROM Tischspieler WHERE Startzeit <= :pstartzeit"),
                              QStringLiteral(":pstartzeit"), jetzt.addDays(-10));
    e.warteliste = loeschen(db, QStringLiteral("DELETE FROM Warteliste WHERE Zeit <= :pstartzeit"),
                            QStringLiteral(":pstartzeit"), jetzt.addDays(-1));
    e.protokoll = loeschen(db, QStringLiteral("DELETE FROM Protokoll WHERE Zeit < :pzeit"), QStringLiteral(":pzeit"),
                           jetzt.addDays(-40));
    t.bestaetigen();
    return e;
}

void tischstatistik_loeschen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Tischstat"), db);
    ausfuehren(q);
}
