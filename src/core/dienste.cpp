/*
 * Small helpers for database lookups, log entries, picture sizes and texts that keep no state of
 * their own. The query functions build a statement on the connection they are given, bind their
 * values, run it and read at most one row. Article lookups share one SELECT and the VAT getters
 * another. Where a lookup finds no row, the caller gets a default value and not an error.
 */
#include "core/dienste.h"
#include "core/benutzerwerte.h"
#include "core/programmordner.h"
#include "core/programmwerte.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSqlRecord>

#include "core/geld.h"

void protokoll_schreiben(int tisch, const QString& angestellter, const QString& fenster, double zeit,
                         const QString& aktion, QSqlDatabase db)
{
    try {
        protokoll_eintragen(tisch, angestellter, fenster, zeit, aktion, db);
    } catch (...) {
        // the log must never disturb the counter
    }
}

void protokoll_eintragen(int tisch, const QString& angestellter, const QString& fenster, double zeit,
                         const QString& aktion, QSqlDatabase db)
{
    {
        QString text = aktion;
        // Takes out ampersands one at a time, so "&sichern" is logged as "sichern" and a doubled
        // && disappears entirely; after 201 removals the loop stops in any case.
        for (int entfernt = 0; entfernt < 201; ++entfernt) {
            const int pos = text.indexOf(QLatin1Char('&'));
            if (pos < 0)
                break;
            text.remove(pos, 1);
        }
        QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Protokoll (Angestellter, Tisch, Fenster, Aktion, Zeit) "
                                             "VALUES (:angestellter, :tisch, :fenster, :aktion, :zeit)"),
                              db);
        q.bindValue(QStringLiteral(":angestellter"), angestellter.left(50));
        q.bindValue(QStringLiteral(":tisch"), tisch);
        q.bindValue(QStringLiteral(":fenster"), fenster.left(50));
        // Cut to 200 characters only after the ampersands are gone, so they do not use up room in
        // the entry.
        q.bindValue(QStringLiteral(":aktion"), text.left(200));
        q.bindValue(QStringLiteral(":zeit"), zeit);
        ausfuehren(q);
    }
}

namespace {
// Returns the executed query still standing before its first row, so callers must call next().
// They read by index (price at 1, number at 4), so a change to the column order has to be made in
// both callers too.
QSqlQuery artikel_abfrage(int artikelnummer, QSqlDatabase& db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Artikelbezeichnung, Artikelverkaufpreis, MWST, Artikelgruppe, "
                                         "Artikelnummer FROM Artikeln WHERE Artikelnummer = :partikel"),
                          db);
    q.bindValue(QStringLiteral(":partikel"), artikelnummer);
    ausfuehren(q);
    return q;
}

// The column name is put into the SQL text because names cannot be bound as values; pass only
// fixed names from the code, as the three VAT getters do. An empty table gives 0.0.
double kennzahl(const char* feld, QSqlDatabase& db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT %1 FROM Kennzahlen").arg(QLatin1String(feld)), db);
    ausfuehren(q);
    return q.next() ? q.value(0).toDouble() : 0.0;
}
}

// 0.0 stands for an unknown article as well as for a price of zero; artikeldaten_lesen tells the
// two apart through gefunden.
double artikelpreis(int artikelnummer, QSqlDatabase db)
{
    QSqlQuery q = artikel_abfrage(artikelnummer, db);
    return q.next() ? q.value(1).toDouble() : 0.0;
}

TArtikelDaten artikeldaten_lesen(int artikelnummer, QSqlDatabase db)
{
    TArtikelDaten d;
    QSqlQuery q = artikel_abfrage(artikelnummer, db);
    if (q.next()) {
        d.gefunden = true;
        d.Artikelbezeichnung = q.value(0).toString();
        d.Artikelverkaufpreis = q.value(1).toDouble();
        d.MWST = q.value(2).toString();
        d.Artikelgruppe = q.value(3).toInt();
        d.Artikelnummer = q.value(4).toInt();
    }
    return d;
}

double mwst_satz_a(QSqlDatabase db) { return kennzahl("MWST_A", db); }
double mwst_satz_b(QSqlDatabase db) { return kennzahl("MWST_B", db); }
double mwst_satz_c(QSqlDatabase db) { return kennzahl("MWST_C", db); }

// A negative menge takes stock out. A stock of NULL counts as 0, so booking -2 on it stores -2.
void lager_buchen(int inventar_id, double menge, QSqlDatabase db)
{
    // One statement: only a managed row changes, and stock may go below 0.
    QSqlQuery q = abfrage(QStringLiteral("UPDATE Inventar SET Lagerbestand = COALESCE(Lagerbestand, 0) + :menge "
                                         "WHERE Inventar_id = :pinventar AND Lagerverwalten"),
                          db);
    q.bindValue(QStringLiteral(":menge"), menge);
    q.bindValue(QStringLiteral(":pinventar"), inventar_id);
    ausfuehren(q);
}

int tischbild_ermitteln(int tisch, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Tischfarben.Tischbild FROM Tische, Tischfarben "
                                         "WHERE Tische.Tischnummer = :ptisch AND Tische.TypNr = Tischfarben.TypNr"),
                          db);
    q.bindValue(QStringLiteral(":ptisch"), tisch);
    ausfuehren(q);
    return q.next() ? q.value(0).toInt() : -1;
}

bool hat_artikel_am_tisch(int tisch, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT SUM(Menge) AS Menge FROM Artikelpositionen WHERE Tischnummer = :ptisch"),
                          db);
    q.bindValue(QStringLiteral(":ptisch"), tisch);
    ausfuehren(q);
    // SUM over no rows still returns one row, holding NULL, hence the isNull check. Quantities
    // that cancel out, such as 2 and -2, count as no article.
    return q.next() && !q.value(0).isNull() && q.value(0).toLongLong() != 0;
}

QSize bildgroesse_einpassen(const QSize& bild, int maxbreite, int maxhoehe)
{
    if (maxbreite <= 0 || maxhoehe <= 0 || bild.width() <= 0 || bild.height() <= 0)
        return {0, 0};
    // Pictures are only ever made smaller; one that already fits keeps its size.
    if (bild.width() <= maxbreite && bild.height() <= maxhoehe)
        return bild;
    const double r = double(bild.height()) / double(bild.width());
    // Compares the shapes to find the side that limits. For 800 x 600 in a 400 x 400 box, r is
    // 0.75 and the box gives 1, so the width limits and the result is 400 x 300.
    if (r >= double(maxhoehe) / double(maxbreite))
        return {int(gerade_runden(maxhoehe / r)), maxhoehe};
    return {maxbreite, int(gerade_runden(r * maxbreite))};
}

QSize bildgroesse_einpassen(const QImage* bild, int maxbreite, int maxhoehe)
{
    return bild ? bildgroesse_einpassen(bild->size(), maxbreite, maxhoehe) : QSize(0, 0);
}

QString bilddatei_finden(const QString& pfad)
{
    if (pfad.trimmed().isEmpty())
        return {};
    // A relative name is tried against the current working directory first, so a file there wins
    // over one of the same name under Pictures.
    if (QFileInfo(pfad).isFile())
        return pfad;
    const QString imOrdner = QDir(programmpfad(QStringLiteral("Pictures"))).filePath(pfad);
    return QFileInfo(imOrdner).isFile() ? imOrdner : QString();
}

QString anfuehrungszeichen_entfernen(const QString& text)
{
    // Removes at most one quote at each end, each independently of the other; a text that is just
    // one quote becomes empty.
    QString t = text;
    if (t.startsWith(QLatin1Char('"')))
        t.remove(0, 1);
    if (t.endsWith(QLatin1Char('"')))
        t.chop(1);
    return t;
}

int sprache_lesen()
{
    return benutzerwerte().sprache();
}

void sprache_schreiben(int sprache)
{
    benutzerwerte().sprache_setzen(sprache);
}
