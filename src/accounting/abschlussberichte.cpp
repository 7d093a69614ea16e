/*
 * Reads settled bills and sold articles and lays them out as A4 reports in a QTextDocument. The
 * reading functions return sorted lists, and the building functions form their groups by comparing
 * neighbouring rows, so they rely on that order. Each builder works out the number of table rows
 * beforehand and then fills the table with a running index r, so a line added to the layout has to
 * be added to the row count too. The finished document is handed over to a TTextbericht, which
 * gets its page lines as callbacks.
 */
#include "accounting/abschlussberichte.h"

#include <QLocale>
#include <QSqlQuery>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QVariant>

#include "core/bericht.h"
#include "core/datum.h"
#include "core/geld.h"

QString abrechnungsdatum_text(double tage)
{
    // A day count of 0 means no date; without this test it would be printed as a calendar day.
    if (tage == 0)
        return {};
    return datum_aus_tageszahl(tage).toString(QStringLiteral("dd.MM.yyyy"));
}

QString abrechnungszeit_text(double tage)
{
    if (tage == 0)
        return {};
    // In Qt's format MM is the month and mm the minute, and hh runs from 00 to 23 because no AM/PM
    // is asked for.
    return aus_tageszahl(tage).toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

QList<TAbrechnungszeile> abschlussbericht_zeilen(double von, double bis, int nr_von, int nr_bis, QSqlDatabase db)
{
    // The time range leaves out its end, but BETWEEN includes both numbers: 5 to 7 gives closings
    // 5, 6 and 7, and a first number above the last gives no rows. Sorting by Abrechnungsfolge and
    // then Tischnummer is what abschlussbericht_bauen and tischsummen need to form their groups.
    QSqlQuery q = abfrage(QStringLiteral("SELECT ") + abrechnungsfelder()
                              + QStringLiteral(" FROM Tischabrechnung WHERE Abgerechnet = TRUE "
                                               "AND Abrechnungsdatum >= :pvon AND Abrechnungsdatum < :pbis "
                                               "AND Abrechnungsfolge BETWEEN :pnrvon AND :pnrbis "
                                               "ORDER BY Abrechnungsfolge, Tischnummer, Einschreibdatum, Detailfolge"),
                          db);
    q.bindValue(QStringLiteral(":pvon"), von);
    q.bindValue(QStringLiteral(":pbis"), bis);
    q.bindValue(QStringLiteral(":pnrvon"), nr_von);
    q.bindValue(QStringLiteral(":pnrbis"), nr_bis);
    ausfuehren(q);
    QList<TAbrechnungszeile> r;
    while (q.next())
        r << abrechnungszeile_lesen(q);
    return r;
}

QList<TAbrechnungszeile> abschlussbericht_zeilen_fuer(int nummer, double moment, QSqlDatabase db)
{
    // The number selects the closing, and a day on either side spares an exact comparison of
    // doubles while it keeps out rows with the same number from other times. A moment of 45000.5
    // searches from 44999.5 up to but not including 45001.5.
    return abschlussbericht_zeilen(moment - 1.0, moment + 1.0, nummer, nummer, std::move(db));
}

QList<TTischsumme> tischsummen(const QList<TAbrechnungszeile>& zeilen)
{
    // Expects the rows sorted by table, because only the last entry is compared: a table that came
    // up again later would get a second entry. Bills of 10.00 and 5.50 at table 3 and 8.00 at
    // table 4 give the sums 15.50 and 8.00.
    QList<TTischsumme> r;
    long double betrag = 0, drinks = 0;
    // Writes the running sums into the last entry and sets them back to 0 for the next table. With
    // an empty list there is nothing to close.
    auto abschliessen = [&] {
        if (r.isEmpty())
            return;
        r.last().Betrag = auf_cent_runden(double(betrag));
        r.last().DrinksundSnacks = auf_cent_runden(double(drinks));
        betrag = drinks = 0;
    };
    for (const TAbrechnungszeile& z : zeilen) {
        if (r.isEmpty() || r.last().Tischnummer != z.Tischnummer) {
            // Has to come before the new entry is appended, or the sums of the previous table
            // would land in the new one.
            abschliessen();
            TTischsumme s;
            s.Tischnummer = z.Tischnummer;
            // The first row of a table decides whether the whole entry counts as a cancellation.
            s.storno = z.ist_storno();
            r << s;
        }
        // Fetched anew for each row, since appending to the list can move its entries.
        TTischsumme& s = r.last();
        betrag += z.Betrag;
        drinks += z.DrinksundSnacks;
        if (s.storno) {
            // Only the units are added up; amount, kind and person come from the last row. Two
            // rows with 2 and 1 units and an amount of 3.00 each give 3 units at 3.00.
            s.AnzahlStorno += z.AnzahlStorno;
            s.BetragStorno = z.BetragStorno;
            s.art = z.Text2;
            s.erfasser = z.Text1;
        }
    }
    // The loop closes a table only when the next one begins, so the last table is closed here.
    abschliessen();
    return r;
}

QString stornotext(const TTischsumme& s)
{
    if (!s.storno)
        return {};
    // Empty parts are left out so that no double blanks appear: 3 units without a kind give "3 X",
    // the amount and the person.
    QStringList teile{QString::number(s.AnzahlStorno), QStringLiteral("X"), betrag_format(s.BetragStorno).trimmed()};
    if (!s.art.isEmpty())
        teile << s.art;
    if (!s.erfasser.isEmpty())
        teile << s.erfasser;
    return teile.join(QLatin1Char(' '));
}

namespace {
const QColor kopffarbe(0xE4, 0xE4, 0xE4);
const QColor summenfarbe(0xF3, 0xF3, 0xF3);

std::unique_ptr<QTextDocument> neues_dokument()
{
    auto d = std::make_unique<QTextDocument>();
    d->setDocumentMargin(0);
    d->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    // The document is built once and not edited, so no undo steps are recorded for the many cell
    // changes.
    d->setUndoRedoEnabled(false);
    return d;
}

QTextTableFormat tabellenformat(const QList<int>& prozente)
{
    QTextTableFormat f;
    // Qt repeats this header row at the top of each page the table runs on to.
    f.setHeaderRowCount(1);
    f.setCellPadding(2.5);
    f.setCellSpacing(0);
    f.setBorder(0);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> breiten;
    // The widths are percentages of the table width, and the lists passed in add up to 100, for
    // example 13 + 19 + 17 + 17 + 16 + 18.
    for (int p : prozente)
        breiten << QTextLength(QTextLength::PercentageLength, p);
    f.setColumnWidthConstraints(breiten);
    return f;
}

// Fills one cell with plain text (names typed by staff are never read as markup).
void zelle(QTextTable* t, int zeile, int spalte, const QString& text, bool rechts, bool fett = false,
           const QColor& hintergrund = QColor())
{
    QTextTableCell z = t->cellAt(zeile, spalte);
    if (spalte == 1) {
        // the text after the right-aligned table number starts clear of it
        QTextTableCellFormat abstand = z.format().toTableCellFormat();
        abstand.setLeftPadding(10);
        z.setFormat(abstand);
    }
    if (hintergrund.isValid()) {
        // Starts from the present format of the cell, so the padding set above survives the new
        // background.
        QTextCharFormat f = z.format();
        f.setBackground(hintergrund);
        z.setFormat(f);
    }
    QTextCursor c = z.firstCursorPosition();
    if (rechts) {
        QTextBlockFormat b;
        b.setAlignment(Qt::AlignRight);
        c.setBlockFormat(b);
    }
    QTextCharFormat schrift;
    if (fett)
        schrift.setFontWeight(QFont::Bold);
    c.insertText(text, schrift);
}

void zeile_faerben(QTextTable* t, int zeile, const QColor& farbe)
{
    // In a merged row cellAt returns the same cell for each column it covers, so that cell simply
    // gets the same format again.
    for (int s = 0; s < t->columns(); ++s) {
        QTextTableCell z = t->cellAt(zeile, s);
        QTextCharFormat f = z.format();
        f.setBackground(farbe);
        z.setFormat(f);
    }
}

void linie_oben(QTextTable* t, int zeile)
{
    for (int s = 0; s < t->columns(); ++s) {
        QTextTableCell z = t->cellAt(zeile, s);
        QTextTableCellFormat f = z.format().toTableCellFormat();
        f.setTopBorder(0.8);
        f.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        f.setTopBorderBrush(Qt::black);
        z.setFormat(f);
    }
}

void absatz(QTextCursor& c, const QString& text, double punkt, bool fett, bool neue_seite, double abstand_unten = 4)
{
    QTextBlockFormat b;
    b.setBottomMargin(abstand_unten);
    if (neue_seite)
        b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCharFormat f;
    f.setFontPointSize(punkt);
    if (fett)
        f.setFontWeight(QFont::Bold);
    // Begins a new paragraph each time. Used for the first text of a document, it would leave an
    // empty line at the top.
    c.insertBlock(b, f);
    c.insertText(text, f);
}

TTextbericht::TZeilentext seitenzahl(const QString& seite)
{
    // Keeps its own copy of the word because the report calls this later. With "Seite", page 2 of
    // 5 becomes "Seite 2 / 5".
    return [seite](int nr, int anzahl) { return QStringLiteral("%1 %2 / %3").arg(seite).arg(nr).arg(anzahl); };
}
}

std::unique_ptr<TTextbericht> abschlussbericht_bauen(const QList<TAbrechnungszeile>& zeilen,
                                                     const TAbschlussberichttexte& texte)
{
    auto dokument = neues_dokument();
    QTextCursor c(dokument.get());

    // the rows come ordered by closing; each closing starts its own page
    QList<QList<TAbrechnungszeile>> abschluesse;
    for (const TAbrechnungszeile& z : zeilen) {
        // A new list gets its first row straight away, so no closing is empty and first() is valid
        // here and below.
        if (abschluesse.isEmpty() || abschluesse.last().first().Abrechnungsfolge != z.Abrechnungsfolge)
            abschluesse.append(QList<TAbrechnungszeile>());
        abschluesse.last() << z;
    }

    const bool d = texte.mit_details;
    // columns: table | bill time | start | stop | amount | drinks; without details the
    // three time columns become one column for the cancellation details
    const QList<int> breiten = d ? QList<int>{13, 19, 17, 17, 16, 18} : QList<int>{16, 48, 17, 19};
    const int spalten = int(breiten.size());
    // Counted from the right, so the same code serves both layouts: columns 4 and 5 with details,
    // 2 and 3 without.
    const int sp_betrag = spalten - 2;
    const int sp_drinks = spalten - 1;

    bool erste = true;
    for (const QList<TAbrechnungszeile>& abschluss : abschluesse) {
        const TAbrechnungszeile& kopf = abschluss.first();
        if (erste) {
            // the document starts with an empty block: use it for the first heading
            QTextBlockFormat b;
            b.setBottomMargin(4);
            QTextCharFormat f;
            f.setFontPointSize(10);
            f.setFontWeight(QFont::Bold);
            c.setBlockFormat(b);
            c.setCharFormat(f);
            c.insertText(texte.abrechnung + QLatin1Char(' ') + QString::number(kopf.Abrechnungsfolge), f);
        } else {
            absatz(c, texte.abrechnung + QLatin1Char(' ') + QString::number(kopf.Abrechnungsfolge), 10, true, true);
        }
        erste = false;
        absatz(c, texte.tagesabschluss + QLatin1Char(' ') + abrechnungszeit_text(kopf.Abrechnungsdatum), 10, true, false, 8);

        const QList<TTischsumme> tische = tischsummen(abschluss);
        const int detailzeilen = d ? int(abschluss.size()) : 0;
        // One header row, the bills if details are wanted, one sum line per table and two lines
        // for the day. Five bills at two tables make 1 + 5 + 2 + 2 = 10 rows with details and 5
        // without.
        QTextTable* t = c.insertTable(1 + detailzeilen + int(tische.size()) + 2, spalten, tabellenformat(breiten));
        if (d) {
            const QStringList titel{texte.nummer, texte.tischab, texte.start, texte.stop, texte.betrag, texte.drinks};
            for (int s = 0; s < spalten; ++s)
                zelle(t, 0, s, titel[s], s == 0 || s >= sp_betrag, true, kopffarbe);
        } else {
            const QStringList titel{texte.nummer, QString(), texte.betrag, texte.drinks};
            for (int s = 0; s < spalten; ++s)
                zelle(t, 0, s, titel[s], s == 0 || s >= sp_betrag, true, kopffarbe);
        }

        int r = 1;
        // Runs on across all tables and is not reset: each table takes its own bills from where
        // the one before stopped. This works because tischsummen keeps the order of the rows.
        int i = 0;
        for (const TTischsumme& tisch : tische) {
            if (d) {
                for (; i < abschluss.size() && abschluss[i].Tischnummer == tisch.Tischnummer; ++i) {
                    const TAbrechnungszeile& z = abschluss[i];
                    zelle(t, r, 0, QString::number(z.Tischnummer), true);
                    zelle(t, r, 1, abrechnungszeit_text(z.Einschreibdatum), false);
                    zelle(t, r, 2, abrechnungszeit_text(z.Startzeit), false);
                    zelle(t, r, 3, abrechnungszeit_text(z.Stopzeit), false);
                    zelle(t, r, sp_betrag, betrag_format(z.Betrag), true);
                    zelle(t, r, sp_drinks, betrag_format(z.DrinksundSnacks), true);
                    ++r;
                }
            }
            // the table's sum line; a cancellation also shows units, "X", amount, kind and person
            zelle(t, r, 0, QString::number(tisch.Tischnummer), true, true);
            if (tisch.storno) {
                // With details the text needs the three time columns joined; without them column 1
                // is already wide enough.
                if (d)
                    t->mergeCells(r, 1, 1, 3);
                zelle(t, r, 1, stornotext(tisch), false, true);
            }
            zelle(t, r, sp_betrag, betrag_format(tisch.Betrag), true, true);
            zelle(t, r, sp_drinks, betrag_format(tisch.DrinksundSnacks), true, true);
            if (d) {
                // The shading sets the sum line apart from the bills above it. Without details
                // each table has only its sum line, so none is shaded.
                zeile_faerben(t, r, summenfarbe);
            }
            ++r;
        }

        // the day's sums: table amounts, drinks & snacks, and both with the currency
        const TSummen summen = summen_bilden(abschluss);
        linie_oben(t, r);
        // Joins the columns left of the amounts, four with details and two without.
        t->mergeCells(r, 0, 1, sp_betrag);
        zelle(t, r, 0, texte.summe, false, true);
        zelle(t, r, sp_betrag, betrag_format(summen.tischbetrag), true, true);
        zelle(t, r, sp_drinks, betrag_format(summen.drinksundsnacks), true, true);
        ++r;
        t->mergeCells(r, 0, 1, sp_betrag);
        // The last line holds a single figure, table amounts and drinks together, so both amount
        // columns are joined for it and the cell to their left stays empty.
        t->mergeCells(r, sp_betrag, 1, 2);
        zelle(t, r, sp_betrag,
              betrag_format(auf_cent_runden(summen.summe())).trimmed() + QLatin1Char(' ') + texte.waehrung, true,
              true);
        // insertTable leaves the cursor in the first cell; without this step the next closing
        // would be written into this table.
        c.movePosition(QTextCursor::End);
    }

    auto bericht = std::make_unique<TTextbericht>(std::move(dokument), a4_hochformat());
    bericht->titel_setzen(texte.kopf);
    // The callback outlives this call, so it captures a copy and not the reference to texte.
    const QString kopftext = texte.kopf;
    bericht->kopfzeile_setzen([kopftext](int, int) { return kopftext; });
    bericht->fusszeile_setzen(seitenzahl(texte.seite));
    return bericht;
}

// ---- article report ----

namespace {
TArtikelberichtzeile artikelzeile_lesen(const QSqlQuery& q, bool mit_folge)
{
    TArtikelberichtzeile z;
    // Counts the columns as they are read, so the optional Detailfolge moves the rest by one:
    // Gruppe is column 1 with it and 0 without. The order of the reads has to match both SELECT
    // lists.
    int s = 0;
    if (mit_folge)
        z.Detailfolge = q.value(s++).toInt();
    z.Gruppe = q.value(s++).toString();
    z.Rabatt = q.value(s++).toDouble();
    z.Artikel = q.value(s++).toString();
    z.Betrag = q.value(s++).toDouble();
    z.Mengensumme = q.value(s++).toInt();
    z.Betragsumme = auf_cent_runden(q.value(s++).toDouble());
    return z;
}
}

QList<TArtikelberichtzeile> artikelbericht_bereich(const TDatumsbereich& bereich, QSqlDatabase db)
{
    // Betrag is the price of one unit and part of the grouping, so an article sold at two prices
    // gets two lines. Sales of 3 and 2 units at 2.50 become one line with 5 units and 12.50.
    QSqlQuery q = abfrage(QStringLiteral("SELECT a.Gruppe, a.Rabatt, a.Artikel, a.Betrag, SUM(a.Menge), "
                                         "SUM(a.Betrag * a.Menge) FROM Detailartikel a, Tischabrechnung t "
                                         "WHERE t.Detailfolge = a.Detailfolge AND t.Abgerechnet = TRUE "
                                         "AND t.Abrechnungsdatum >= :pvon AND t.Abrechnungsdatum < :pbis "
                                         "GROUP BY a.Gruppe, a.Rabatt, a.Artikel, a.Betrag "
                                         "ORDER BY a.Gruppe, a.Rabatt, a.Artikel, a.Betrag"),
                          db);
    q.bindValue(QStringLiteral(":pvon"), bereich.anfang());
    q.bindValue(QStringLiteral(":pbis"), bereich.ende());
    ausfuehren(q);
    QList<TArtikelberichtzeile> r;
    while (q.next())
        r << artikelzeile_lesen(q, false);
    return r;
}

QList<TArtikelberichtzeile> artikelbericht_abschluss(int abrechnungsfolge, QSqlDatabase db)
{
    // Also grouped by Detailfolge, so the same article in two bills stays on two lines, listed
    // bill by bill.
    QSqlQuery q = abfrage(QStringLiteral("SELECT a.Detailfolge, a.Gruppe, a.Rabatt, a.Artikel, a.Betrag, SUM(a.Menge), "
                                         "SUM(a.Betrag * a.Menge) FROM Detailartikel a, Tischabrechnung t "
                                         "WHERE t.Detailfolge = a.Detailfolge AND t.Abgerechnet = TRUE "
                                         "AND t.Abrechnungsfolge = :pfolge "
                                         "GROUP BY a.Detailfolge, a.Gruppe, a.Rabatt, a.Artikel, a.Betrag "
                                         "ORDER BY a.Detailfolge, a.Gruppe, a.Rabatt, a.Artikel, a.Betrag"),
                          db);
    q.bindValue(QStringLiteral(":pfolge"), abrechnungsfolge);
    ausfuehren(q);
    QList<TArtikelberichtzeile> r;
    while (q.next())
        r << artikelzeile_lesen(q, true);
    return r;
}

std::unique_ptr<TTextbericht> artikelbericht_bauen(const QList<TArtikelberichtzeile>& zeilen,
                                                   const TArtikelberichttexte& texte)
{
    auto dokument = neues_dokument();
    QTextCursor c(dokument.get());
    {
        QTextBlockFormat b;
        b.setBottomMargin(2);
        QTextCharFormat f;
        f.setFontPointSize(14);
        f.setFontWeight(QFont::Bold);
        c.setBlockFormat(b);
        c.insertText(texte.ueberschrift, f);
    }
    absatz(c, texte.untertitel, 10, false, false, 10);

    // a group's lines, then its sum line
    struct TGruppe
    {
        QString name;
        QList<TArtikelberichtzeile> zeilen;
    };
    QList<TGruppe> gruppen;
    for (const TArtikelberichtzeile& z : zeilen) {
        // Only the group before is compared, so a Gruppe that returns after another one opens a
        // new block. The order of artikelbericht_bereich keeps each Gruppe together.
        if (gruppen.isEmpty() || gruppen.last().name != z.Gruppe)
            gruppen.append(TGruppe{z.Gruppe, {}});
        gruppen.last().zeilen << z;
    }

    // One header row, the articles, a name line and a sum line per group, and the total. Three
    // articles in two groups make 1 + 3 + 4 + 1 = 9 rows.
    const int zeilenzahl = 1 + int(zeilen.size()) + 2 * int(gruppen.size()) + 1;
    QTextTable* t = c.insertTable(zeilenzahl, 5, tabellenformat({40, 16, 12, 18, 14}));
    const QStringList titel{texte.artikel, texte.betrag, texte.anzahl, texte.summe, texte.prozent};
    for (int s = 0; s < 5; ++s)
        zelle(t, 0, s, titel[s], s > 0, true, kopffarbe);

    const auto prozent = [](double p) {
        // No discount leaves the cell empty; otherwise only the digits needed are shown, so 10 has
        // no decimals and 12.5 has one.
        return p == 0 ? QString() : QLocale().toString(p, 'f', QLocale::FloatingPointShortest);
    };
    long double menge_gesamt = 0, betrag_gesamt = 0;
    int r = 1;
    for (const TGruppe& g : gruppen) {
        t->mergeCells(r, 0, 1, 5);
        zelle(t, r, 0, g.name, false, true);
        ++r;
        long double menge = 0, betrag = 0;
        for (const TArtikelberichtzeile& z : g.zeilen) {
            zelle(t, r, 0, QStringLiteral("    ") + z.Artikel, false);
            zelle(t, r, 1, betrag_format(z.Betrag), true);
            zelle(t, r, 2, QString::number(z.Mengensumme), true);
            zelle(t, r, 3, betrag_format(z.Betragsumme), true);
            zelle(t, r, 4, prozent(z.Rabatt), true);
            menge += z.Mengensumme;
            betrag += z.Betragsumme;
            ++r;
        }
        zeile_faerben(t, r, summenfarbe);
        zelle(t, r, 0, g.name, false, true);
        // The quantities are whole numbers, so the conversion loses nothing. Columns 1 and 4 stay
        // empty because unit prices and percentages have no meaningful sum.
        zelle(t, r, 2, QString::number(qint64(menge)), true, true);
        zelle(t, r, 3, betrag_format(auf_cent_runden(double(betrag))), true, true);
        menge_gesamt += menge;
        // Adds the group's unrounded running sum; the total is rounded once, when it is printed.
        betrag_gesamt += betrag;
        ++r;
    }
    // r now stands on the last row. Without any articles that is row 1, and the report shows a
    // total of 0.
    linie_oben(t, r);
    zelle(t, r, 0, texte.total, false, true);
    zelle(t, r, 2, QString::number(qint64(menge_gesamt)), true, true);
    zelle(t, r, 3, betrag_format(auf_cent_runden(double(betrag_gesamt))), true, true);

    auto bericht = std::make_unique<TTextbericht>(std::move(dokument), a4_hochformat());
    bericht->titel_setzen(texte.ueberschrift);
    bericht->fusszeile_setzen(seitenzahl(texte.seite));
    return bericht;
}
