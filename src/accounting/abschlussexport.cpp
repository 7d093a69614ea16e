/*
 * Turns settled bill rows into files, either a workbook built from cells or semicolon-separated
 * text. For the workbook, the rows of a date range are read from the database, cut into one list
 * per closing, laid out cell by cell in a sheet builder and handed over for writing in one call.
 * The text exports take rows the caller already has, turn each into a list of finished fields and
 * share one writer. Both paths refuse an empty row list before a file is touched, and the workbook
 * layouts depend on the order in which the query delivers the rows.
 */
#include "accounting/abschlussexport.h"

#include <QSaveFile>

#include "core/datum.h"
#include "core/dienste.h"
#include "core/geld.h"
#include "core/tabellenexport.h"

namespace {
const QString geldformat = QStringLiteral("#,##0.00");

struct TExporttexte
{
    // Filled by position in exporttexte(), so a new or moved field must change in both places; a
    // mix-up would still compile and put the wrong heading over a column.
    QString folge, datum, tisch, drinks, summe, gesamt, tischnummer, tagesbetrag, alle, start, stop;
};

TExporttexte exporttexte(int sprache)
{
    const auto t = [sprache](const char* d, const char* e) {
        return dt_en(sprache, QString::fromUtf8(d), QString::fromUtf8(e));
    };
    return {t("Abrechnungsfolge", "account nr."),
            t("Abrechnungsdatum", "account date"),
            t("Tischegesamtbetrag", "sum of tablerents"),
            t("Essen und Trinken", "sum of drinks&snacks"),
            t("Summe", "sum of both"),
            t("Gesamt", "Sum of all"),
            t("Tischnummer", "tablenumber"),
            t("Tagesbetrag", "daily account"),
            t("Alle Tagesabrechnungen", "all daily accounts"),
            t("Startzeit", "start"),
            t("Stopzeit", "stop")};
}

// Collects the cells of one sheet in call order. Rows and columns count from 0, and nothing checks
// whether a position is written twice.
class TBlattbau
{
public:
    explicit TBlattbau(QString name) { m_blatt.name = std::move(name); }
    void text(int z, int s, const QString& t, bool fett = false) { m_blatt.zellen << TZelle{z, s, t, fett, 0, {}}; }
    void zahl(int z, int s, int n, bool fett = false) { m_blatt.zellen << TZelle{z, s, n, fett, 0, {}}; }
    void zeit(int z, int s, double tage, bool fett = false)
    {
        // A time of 0 means not set: the cell is left out and stays blank instead of showing the
        // day on which the count starts.
        if (tage != 0)
            m_blatt.zellen << TZelle{z, s, aus_tageszahl(tage), fett, 0, {}};
    }
    void geld(int z, int s, double betrag, QRgb farbe, bool fett = false)
    {
        // The stored value itself is rounded, not just its display, so calculations in the
        // spreadsheet start from the cents shown.
        m_blatt.zellen << TZelle{z, s, auf_cent_runden(betrag), fett, farbe, geldformat};
    }
    // table rent, drinks and both, from column s on
    void drei(int z, int s, const TSummen& summen, bool fett = false)
    {
        // Takes up columns s to s + 2, which the callers' headings must leave free.
        geld(z, s, summen.tischbetrag, exportfarbe_tisch, fett);
        geld(z, s + 1, summen.drinksundsnacks, exportfarbe_drinks, fett);
        geld(z, s + 2, summen.summe(), 0, fett);
    }
    TBlatt& blatt() { return m_blatt; }

private:
    TBlatt m_blatt;
};

QList<QList<TAbrechnungszeile>> nach_abschluss(const QList<TAbrechnungszeile>& zeilen)
{
    QList<QList<TAbrechnungszeile>> r;
    for (const TAbrechnungszeile& z : zeilen) {
        // Compares with the last group alone, so rows of one closing must stand together: 7, 7, 8
        // gives two groups, while 7, 8, 7 would give three. Each group gets its first row at once,
        // which is why the layouts may call first() unchecked.
        if (r.isEmpty() || r.last().first().Abrechnungsfolge != z.Abrechnungsfolge)
            r.append(QList<TAbrechnungszeile>());
        r.last() << z;
    }
    return r;
}

QList<TBlatt> nur_gesamt(const QList<QList<TAbrechnungszeile>>& abschluesse, const TExporttexte& t)
{
    TBlattbau b(QStringLiteral("Tagesabrechnungen"));
    const QStringList titel{t.folge, t.datum, t.tisch, t.drinks, t.summe};
    for (int s = 0; s < titel.size(); ++s)
        b.text(2, s, titel[s], true);
    int z = 3;
    QList<TAbrechnungszeile> alle;
    for (const QList<TAbrechnungszeile>& a : abschluesse) {
        b.zahl(z, 0, a.first().Abrechnungsfolge);
        b.zeit(z, 1, a.first().Abrechnungsdatum);
        b.drei(z, 2, summen_bilden(a));
        alle << a;
        ++z;
    }
    // z is already the next free row, so this leaves a blank one: two closings fill rows 3 and 4,
    // and the total lands in row 6.
    ++z;
    b.text(z, 1, t.gesamt, true);
    // Summed from the bill rows again, not from the rounded cells above.
    b.drei(z, 2, summen_bilden(alle), true);
    return {b.blatt()};
}

QList<TBlatt> je_abschluss(const QList<QList<TAbrechnungszeile>>& abschluesse, const TExporttexte& t, bool details)
{
    QList<TBlatt> blaetter;
    QList<TAbrechnungszeile> alle;
    for (int n = 0; n < abschluesse.size(); ++n) {
        const QList<TAbrechnungszeile>& a = abschluesse[n];
        TBlattbau b(QString::number(a.first().Abrechnungsfolge));
        b.text(0, 0, t.folge, true);
        b.text(0, 1, t.datum, true);
        b.zahl(1, 0, a.first().Abrechnungsfolge);
        b.zeit(1, 1, a.first().Abrechnungsdatum);
        QStringList titel{t.tischnummer, t.tisch, t.drinks, t.summe};
        // These two headings belong to columns 4 and 5, which are filled for single bills alone.
        if (details)
            titel << t.start << t.stop;
        for (int s = 0; s < titel.size(); ++s)
            b.text(3, s, titel[s], true);
        int z = 4;
        // Runs on across the tables and must not be reset per table. This works because
        // tischsummen() keeps the order of the rows and the query sorts them by table within a
        // closing.
        int i = 0;
        for (const TTischsumme& tisch : tischsummen(a)) {
            if (details) {
                // every bill of the table, then the table's sums in bold
                for (; i < a.size() && a[i].Tischnummer == tisch.Tischnummer; ++i) {
                    b.zahl(z, 0, a[i].Tischnummer);
                    b.drei(z, 1, TSummen{a[i].Betrag, a[i].DrinksundSnacks});
                    b.zeit(z, 4, a[i].Startzeit);
                    b.zeit(z, 5, a[i].Stopzeit);
                    ++z;
                }
            }
            // With details the sum line is bold to stand out from its bills; without them it is
            // the table's one line and stays plain.
            b.zahl(z, 0, tisch.Tischnummer, details);
            b.drei(z, 1, TSummen{tisch.Betrag, tisch.DrinksundSnacks}, details);
            ++z;
        }
        ++z;
        b.text(z, 0, t.tagesbetrag, true);
        b.drei(z, 1, summen_bilden(a), true);
        alle << a;
        // By the last sheet alle holds the rows of every closing, so the overall sum appears there
        // and nowhere else. Two tables without details fill rows 4 and 5, the day's sum goes to
        // row 7 and this one to row 9.
        if (n == abschluesse.size() - 1) {
            z += 2;
            b.text(z, 0, t.alle, true);
            b.drei(z, 1, summen_bilden(alle), true);
        }
        blaetter << b.blatt();
    }
    return blaetter;
}
}

TErgebnis abschluesse_exportieren(const QString& datei, const TDatumsbereich& bereich, TExportart art, int sprache,
                                  QSqlDatabase db)
{
    QList<TAbrechnungszeile> zeilen;
    try {
        // The number limits span the full range, so the dates alone select; the end of the range
        // is exclusive.
        zeilen = abschlussbericht_zeilen(bereich.anfang(), bereich.ende(), 0, abschlussnummer_hoechste, db);
    } catch (const TDatenbankfehler& f) {
        return TErgebnis::fehler(grund_datenbank, {f.text()});
    }
    // Must come before the layouts, as je_abschluss() would otherwise return no sheet at all.
    if (zeilen.isEmpty())
        return TErgebnis::fehler(grund_export_keine_daten);
    const QList<QList<TAbrechnungszeile>> abschluesse = nach_abschluss(zeilen);
    const TExporttexte t = exporttexte(sprache);
    const QList<TBlatt> blaetter = art == TExportart::nur_gesamtbetraege
                                       ? nur_gesamt(abschluesse, t)
                                       : je_abschluss(abschluesse, t, art == TExportart::tischdetailbetraege);
    QString fehler;
    if (!arbeitsmappe_exportieren(datei, blaetter, &fehler))
        return TErgebnis::fehler(grund_export_datei, {fehler});
    return TErgebnis::erfolg();
}

// ---- CSV ----

QString csv_betrag(double betrag)
{
    // QString::number ignores the locale and writes a point without grouping, so swapping that one
    // character is enough: 1234.5 becomes 1234,50.
    QString s = QString::number(auf_cent_runden(betrag), 'f', 2);
    // A tiny negative amount such as -0.001 can round to negative zero, which would print with its
    // sign.
    if (s == QLatin1String("-0.00"))
        s = QStringLiteral("0.00");
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString csv_text(const QString& text)
{
    // A comma needs no quoting because fields are split at semicolons. The text a;b"c comes out as
    // "a;b""c".
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString t = text;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

namespace {
QString csv_zeit(double tage)
{
    // An unset time gives an empty field, which keeps the later columns in place.
    if (tage == 0)
        return {};
    const QDateTime z = aus_tageszahl(tage);
    return z.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

TErgebnis csv_schreiben(const QString& datei, const QList<QStringList>& zeilen)
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed export
    // leaves an existing file as it was.
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly))
        return TErgebnis::fehler(grund_export_datei, {f.errorString()});
    QByteArray inhalt("\xEF\xBB\xBF"); // UTF-8 mark, so spreadsheet programs read umlauts right
    // Fields are joined as they are, so free text must have passed through csv_text() before it
    // gets here.
    for (const QStringList& z : zeilen)
        inhalt += z.join(QLatin1Char(';')).toUtf8() + "\r\n";
    f.write(inhalt);
    // commit() also fails when an earlier write did, so this check covers the write above too.
    if (!f.commit())
        return TErgebnis::fehler(grund_export_datei, {f.errorString()});
    return TErgebnis::erfolg();
}
}

TErgebnis abschluesse_csv(const QString& datei, const QList<TAbrechnungszeile>& zeilen)
{
    if (zeilen.isEmpty())
        return TErgebnis::fehler(grund_export_keine_daten);
    QList<QStringList> r;
    // Fixed field names, the same in any language. Their order must match the 13 values put
    // together for each row below.
    r << QStringList{QStringLiteral("Abrechnungsfolge"), QStringLiteral("Abrechnungsdatum"), QStringLiteral("Tischnummer"),
                     QStringLiteral("Einschreibdatum"), QStringLiteral("Startzeit"), QStringLiteral("Stopzeit"),
                     QStringLiteral("Betrag"), QStringLiteral("DrinksundSnacks"), QStringLiteral("TischundArtikeln"),
                     QStringLiteral("AnzahlStorno"), QStringLiteral("BetragStorno"), QStringLiteral("Text1"),
                     QStringLiteral("Text2")};
    for (const TAbrechnungszeile& z : zeilen)
        r << QStringList{QString::number(z.Abrechnungsfolge), abrechnungsdatum_text(z.Abrechnungsdatum),
                         QString::number(z.Tischnummer), csv_zeit(z.Einschreibdatum), csv_zeit(z.Startzeit),
                         csv_zeit(z.Stopzeit), csv_betrag(z.Betrag), csv_betrag(z.DrinksundSnacks),
                         csv_betrag(z.TischundArtikeln()), QString::number(z.AnzahlStorno), csv_betrag(z.BetragStorno),
                         csv_text(z.Text1), csv_text(z.Text2)};
    return csv_schreiben(datei, r);
}

TErgebnis artikel_csv(const QString& datei, const QList<TArtikelberichtzeile>& zeilen)
{
    if (zeilen.isEmpty())
        return TErgebnis::fehler(grund_export_keine_daten);
    QList<QStringList> r;
    r << QStringList{QStringLiteral("Detailfolge"), QStringLiteral("Gruppe"), QStringLiteral("Rabatt"),
                     QStringLiteral("Artikel"), QStringLiteral("Betrag"), QStringLiteral("Mengensumme"),
                     QStringLiteral("Betragsumme")};
    // Group and article names are free text and get quoted where needed; the discount is written
    // like an amount, with two decimals.
    for (const TArtikelberichtzeile& z : zeilen)
        r << QStringList{QString::number(z.Detailfolge), csv_text(z.Gruppe), csv_betrag(z.Rabatt), csv_text(z.Artikel),
                         csv_betrag(z.Betrag), QString::number(z.Mengensumme), csv_betrag(z.Betragsumme)};
    return csv_schreiben(datei, r);
}
