/*
 * Lists the table types to choose from and inserts the row of a new table, announcing the table
 * once the row is stored.
 */
#include "floor/tischerzeugung.h"

#include "floor/tischdienste.h"

QList<TTischtypwahl> tischtypen_lesen(QSqlDatabase db)
{
    // TypNr as second key keeps types of the same name in a steady order.
    QSqlQuery q = abfrage(QStringLiteral("SELECT TypNr, Tischtyp, Tischbild FROM Tischfarben ORDER BY Tischtyp, TypNr"), db);
    ausfuehren(q);
    QList<TTischtypwahl> typen;
    while (q.next())
        typen.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt()});
    return typen;
}

TTischanlage tisch_anlegen(int tisch, int typnr, bool vertikal, QSqlDatabase db)
{
    TTischanlage r;
    if (tisch < 1 || tisch > 99) {
        r.fehler = TAnlagefehler::bereich;
        r.fehlerfeld = TTischfeld::nummer;
        return r;
    }
    try {
        QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Tische (Tischnummer, Aktiv, Startzeit, Stopzeit, LetzteAbrechnung, "
                                             "\"Summe Laufzeit\", XPosition, YPosition, Winkel, TypNr, Abrechnungsart) "
                                             "VALUES (:ptisch, 0, 0, 0, 0, 0, 0, 0, :pwinkel, :ptyp, 2)"),
                              db);
        q.bindValue(QStringLiteral(":ptisch"), tisch);
        q.bindValue(QStringLiteral(":pwinkel"), vertikal ? 90 : 0);
        q.bindValue(QStringLiteral(":ptyp"), typnr);
        // Whether the number is free is not asked beforehand: the insert itself is the test, and a
        // refusal arrives as TDatenbankfehler. Exceptions of other kinds pass on to the caller.
        ausfuehren(q);
    } catch (const TDatenbankfehler&) {
        r.fehler = TAnlagefehler::nicht_angelegt;
        r.fehlerfeld = TTischfeld::nummer;
        return r;
    }
    r.angelegt = true;
    r.Tischnummer = tisch;
    tischanzeige_aktualisieren(tisch);
    return r;
}
