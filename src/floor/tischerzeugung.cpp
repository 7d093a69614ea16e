#include "floor/tischerzeugung.h"

#include "core/dialoge.h"
#include "floor/bodentexte.h"

QList<TTischtyp> tischtypen_lesen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT TypNr, Tischtyp, Tischbild FROM Tischfarben ORDER BY Tischtyp, TypNr"), db);
    ausfuehren(q);
    QList<TTischtyp> typen;
    while (q.next())
        typen.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt()});
    return typen;
}

TTischanlage tisch_anlegen(const QString& nummer, std::optional<int> typnr, bool vertikal,
                           const TFenstertexte& bodentexte, QSqlDatabase db)
{
    TTischanlage r;
    if (!typnr) {
        dialoge().meldung(bodentexte.meldung(bodenmeldung::kein_tischtyp));
        r.fehlerfeld = TTischfeld::typ;
        return r;
    }
    bool ok = false;
    const int n = nummer.trimmed().toInt(&ok);
    if (!ok) {
        dialoge().meldung(bodentexte.meldung(bodenmeldung::keine_ganze_zahl) + QStringLiteral("\n\n")
                          + bodentexte.meldung(bodenmeldung::tischnummer_eingeben));
        r.fehlerfeld = TTischfeld::nummer;
        return r;
    }
    if (n < 1 || n > 99) {
        dialoge().meldung(bodentexte.meldung(bodenmeldung::tischnummer_bereich));
        r.fehlerfeld = TTischfeld::nummer;
        return r;
    }
    try {
        QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Tische (Tischnummer, Aktiv, Startzeit, Stopzeit, LetzteAbrechnung, "
                                             "\"Summe Laufzeit\", XPosition, YPosition, Winkel, TypNr, Abrechnungsart) "
                                             "VALUES (:ptisch, 0, 0, 0, 0, 0, 0, 0, :pwinkel, :ptyp, 2)"),
                              db);
        q.bindValue(QStringLiteral(":ptisch"), n);
        q.bindValue(QStringLiteral(":pwinkel"), vertikal ? 90 : 0);
        q.bindValue(QStringLiteral(":ptyp"), *typnr);
        ausfuehren(q);
    } catch (const TDatenbankfehler&) {
        dialoge().meldung(bodentexte.meldung(bodenmeldung::nicht_angelegt));
        r.fehlerfeld = TTischfeld::nummer;
        return r;
    }
    r.angelegt = true;
    r.Tischnummer = n;
    return r;
}
