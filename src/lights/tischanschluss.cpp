#include "lights/tischanschluss.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/benachrichtiger.h"
#include "core/einstellungen.h"
#include "core/programmwerte.h"
#include "lights/lichtanschluss.h"

namespace {
const QString p_tisch = QStringLiteral(":ptisch");
const QString p_anschluss = QStringLiteral(":panschluss");
const QString adressschluessel = QStringLiteral("/ed_ipadresse.Text");

std::optional<int> anschluss_aus(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}
}

std::vector<TTischanschluss> tischanschluesse_lesen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Tischnummer, Anschluss FROM Tische ORDER BY Tischnummer"), db);
    ausfuehren(q);
    std::vector<TTischanschluss> liste;
    while (q.next())
        liste.push_back({q.value(0).toInt(), anschluss_aus(q.value(1))});
    return liste;
}

std::optional<int> tischanschluss_lesen(int tisch, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Anschluss FROM Tische WHERE Tischnummer = :ptisch"), db);
    q.bindValue(p_tisch, tisch);
    ausfuehren(q);
    return q.next() ? anschluss_aus(q.value(0)) : std::nullopt;
}

TErgebnis anschluss_setzen(int tisch, std::optional<int> anschluss, QSqlDatabase db)
{
    if (anschluss && !anschluss_gueltig(*anschluss))
        return TErgebnis::fehler(grund_anschluss_bereich, {QString::number(*anschluss)});
    QSqlQuery q = abfrage(QStringLiteral("UPDATE Tische SET Anschluss = :panschluss WHERE Tischnummer = :ptisch"), db);
    q.bindValue(p_anschluss, anschluss ? QVariant(*anschluss) : QVariant(QMetaType(QMetaType::Int)));
    q.bindValue(p_tisch, tisch);
    ausfuehren(q);
    if (q.numRowsAffected() < 1)
        return TErgebnis::fehler(grund_tisch_fehlt, {QString::number(tisch)});
    Q_EMIT benachrichtiger().tisch_geaendert(tisch);
    return TErgebnis::erfolg();
}

int anschluesse_automatisch_vergeben(QSqlDatabase db)
{
    std::vector<int> tische;
    {
        QSqlQuery q = abfrage(QStringLiteral("SELECT Tischnummer FROM Tische ORDER BY Tischnummer"), db);
        ausfuehren(q);
        while (q.next() && int(tische.size()) < anschluss_max)
            tische.push_back(q.value(0).toInt());
    }
    {
        TTransaktion t(db);
        QSqlQuery u =
            abfrage(QStringLiteral("UPDATE Tische SET Anschluss = :panschluss WHERE Tischnummer = :ptisch"), db);
        for (size_t i = 0; i < tische.size(); ++i) {
            u.bindValue(p_anschluss, int(i) + 1);
            u.bindValue(p_tisch, tische[i]);
            ausfuehren(u);
        }
        t.bestaetigen();
    }
    for (int tisch : tische)
        Q_EMIT benachrichtiger().tisch_geaendert(tisch);
    return int(tische.size());
}

QHash<int, QString> schaltplan_lesen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Anschluss, Bezeichnung FROM Schaltplan "
                                         "WHERE Anschluss BETWEEN :pvon AND :pbis"),
                          db);
    q.bindValue(QStringLiteral(":pvon"), anschluss_min);
    q.bindValue(QStringLiteral(":pbis"), anschluss_max);
    ausfuehren(q);
    QHash<int, QString> namen;
    while (q.next())
        namen.insert(q.value(0).toInt(), q.value(1).toString());
    return namen;
}

QString relaisadresse_lesen()
{
    const QVariant v = registry()->value(fenstergruppe(QStringLiteral("frm_lichtsteuerung")) + adressschluessel);
    return v.isValid() ? v.toString() : standard_relaisadresse;
}

void relaisadresse_schreiben(const QString& adresse)
{
    registry()->setValue(fenstergruppe(QStringLiteral("frm_lichtsteuerung")) + adressschluessel, adresse);
}

bool lichtschaltung_lesen(QSqlDatabase db)
{
    const std::optional<TKennzahlen> k = kennzahlen_lesen(db);
    return k && k->Lichtschaltung;
}

void lichteinstellungen_uebernehmen(bool lichtschaltung, QSqlDatabase db)
{
    TKennzahlen k = kennzahlen_lesen(db).value_or(TKennzahlen{});
    k.Lichtschaltung = lichtschaltung;
    kennzahlen_schreiben(k, db);
    programmwerte().schaltwartezeit = k.Wartezeit;
}
