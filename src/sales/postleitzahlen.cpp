#include "sales/postleitzahlen.h"

#include <QSqlQuery>
#include <QVariant>

void postleitzahl_erfassen(const QString& text, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Postleitzahlen (Postleitzahl, Anzahl) VALUES (:pplz, 1) "
                                         "ON CONFLICT (Postleitzahl) DO UPDATE SET Anzahl = COALESCE(Anzahl, 0) + 1"),
                          db);
    q.bindValue(QStringLiteral(":pplz"), text.trimmed().left(100));
    ausfuehren(q);
}
