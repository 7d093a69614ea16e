/*
 * Reads the activity log from the table Protokoll and passes it on to the spreadsheet writer.
 * protokoll_lesen() lets a database error through to its caller, while protokoll_exportieren()
 * reports each refusal as a TErgebnis with a reason.
 */
#include "staff/protokollansicht.h"

#include "core/datum.h"
#include "core/dienste.h"
#include "core/tabellenexport.h"

#include <QSqlQuery>
#include <QVariant>

QList<TProtokolleintrag> protokoll_lesen(QSqlDatabase db)
{
    QList<TProtokolleintrag> liste;
    QSqlQuery q = abfrage(QStringLiteral("SELECT Zeit, Angestellter, Fenster, Tisch, Aktion FROM Protokoll "
                                         "ORDER BY Zeit DESC"),
                          db);
    ausfuehren(q);
    while (q.next()) {
        TProtokolleintrag e;
        e.Zeit = q.value(0).toDouble();
        e.Angestellter = q.value(1).toString();
        e.Fenster = q.value(2).toString();
        e.Tisch = q.value(3).toInt();
        e.Aktion = q.value(4).toString();
        liste.append(e);
    }
    return liste;
}

TErgebnis protokoll_exportieren(const QString& dateiname, const QList<TProtokolleintrag>& eintraege,
                                const QStringList& titel)
{
    // Cleaned before any check, so every outcome below can hand the name back at index 0.
    const QString datei = anfuehrungszeichen_entfernen(dateiname);
    if (eintraege.isEmpty())
        return TErgebnis::fehler(protokollgrund::leer, {datei});
    if (datei.trimmed().isEmpty())
        return TErgebnis::fehler(protokollgrund::kein_name, {datei});
    TTabelle t;
    t.titel = titel;
    for (const TProtokolleintrag& e : eintraege)
        t.zeilen.append({aus_tageszahl(e.Zeit), e.Angestellter, e.Fenster, e.Tisch, e.Aktion});
    QString fehler;
    // On a write failure the file name stays at index 0 and the writer's message follows at index
    // 1, which is where the window reads them.
    if (!tabelle_exportieren(datei, t, &fehler))
        return TErgebnis::fehler(protokollgrund::schreiben, {datei, fehler});
    return TErgebnis::fehler(0, {datei});
}
