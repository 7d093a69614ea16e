/*
 * Reads, checks and writes the rows of the table Inventar, formats their numbers and dates, and
 * builds the printed list from them. Inserting and changing take the same path: limits first, then
 * whether the number is free, then the statement, then a signal to the rest of the program; a
 * refusal returns before anything is written. A missing date is an invalid QDate in memory and
 * NULL in the table. The grid and the printed list use the same three format functions, so both
 * show a row alike.
 */
#include "articles/inventar.h"

#include <QLocale>
#include <QSqlQuery>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QVariant>

#include "articles/artikel.h"
#include "core/benachrichtiger.h"
#include "core/bericht.h"
#include "core/datum.h"
#include "core/eingabegrenzen.h"

// si_name leaves the switch and shares the last return with any value outside the enum.
QString ordnungsname(TInventarordnung o)
{
    switch (o) {
    case TInventarordnung::si_kategorie:
        return QStringLiteral("si_kategorie");
    case TInventarordnung::si_nummer:
        return QStringLiteral("si_nummer");
    case TInventarordnung::si_name:
        break;
    }
    return QStringLiteral("si_name");
}

// Accepts any int: a stored index that matches no order, or the -1 of a button group without a
// checked button, gives si_name.
TInventarordnung ordnung_aus_index(int index)
{
    if (index == int(TInventarordnung::si_kategorie))
        return TInventarordnung::si_kategorie;
    if (index == int(TInventarordnung::si_nummer))
        return TInventarordnung::si_nummer;
    return TInventarordnung::si_name;
}

namespace {
QString sortierung(TInventarordnung o)
{
    // Equal names or categories keep the order of their numbers.
    switch (o) {
    // NOCASE in SQLite folds the letters A to Z only, so "cola" and "Cola" count as equal and the
    // number decides between them, while "ä" and "Ä" stay different.
    case TInventarordnung::si_kategorie:
        return QStringLiteral("Kategorie COLLATE NOCASE, Inventar_id");
    case TInventarordnung::si_nummer:
        return QStringLiteral("Inventar_id");
    case TInventarordnung::si_name:
        break;
    }
    return QStringLiteral("Name COLLATE NOCASE, Inventar_id");
}

// An invalid date becomes a null of type double, the type in which inventar_lesen() reads the day
// number back.
QVariant datum_wert(const QDate& d)
{
    return d.isValid() ? QVariant(zu_tageszahl(d)) : QVariant(QMetaType(QMetaType::Double));
}

// Shared by the INSERT and the UPDATE, so both statements must use these eight placeholders; the
// extra :alt of the UPDATE is bound by its caller.
void zeile_binden(QSqlQuery& q, const TInventarzeile& z)
{
    q.bindValue(QStringLiteral(":id"), z.Inventar_id);
    q.bindValue(QStringLiteral(":name"), z.Name);
    q.bindValue(QStringLiteral(":kategorie"), z.Kategorie);
    q.bindValue(QStringLiteral(":datum"), datum_wert(z.Datum));
    q.bindValue(QStringLiteral(":bestand"), z.Lagerbestand);
    q.bindValue(QStringLiteral(":wert"), z.Wert);
    q.bindValue(QStringLiteral(":beschreibung"), z.Beschreibung);
    q.bindValue(QStringLiteral(":verwalten"), z.Lagerverwalten);
}

// Only the existence of the row matters, so a constant is selected and next() is true exactly when
// the number is taken.
bool nummer_vorhanden(int nummer, const QSqlDatabase& db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT 1 FROM Inventar WHERE Inventar_id = :pinventar"), db);
    q.bindValue(QStringLiteral(":pinventar"), nummer);
    ausfuehren(q);
    return q.next();
}
}

QList<TInventarzeile> inventar_lesen(TInventarordnung ordnung, QSqlDatabase db)
{
    // The order is one of three fixed texts, never user input.
    QSqlQuery q = abfrage(QStringLiteral("SELECT Inventar_id, Name, Kategorie, Datum, Lagerbestand, Wert, "
                                         "Beschreibung, Lagerverwalten FROM Inventar ORDER BY ")
                              + sortierung(ordnung),
                          db);
    ausfuehren(q);
    QList<TInventarzeile> r;
    while (q.next()) {
        TInventarzeile z;
        // The positions follow the column list of the SELECT, so the two have to change together.
        z.Inventar_id = q.value(0).toInt();
        z.Name = q.value(1).toString();
        z.Kategorie = q.value(2).toString();
        // NULL and 0 both leave the date invalid, which inventardatum_format() shows as empty
        // text; without the test a 0 would be converted like a real day number.
        if (!q.value(3).isNull() && q.value(3).toDouble() != 0.0)
            z.Datum = datum_aus_tageszahl(q.value(3).toDouble());
        z.Lagerbestand = q.value(4).toDouble();
        z.Wert = q.value(5).toDouble();
        z.Beschreibung = q.value(6).toString();
        z.Lagerverwalten = q.value(7).toBool();
        r << z;
    }
    return r;
}

QString inventarwert_format(double wert)
{
    QLocale l;
    // Clearing the omit flag turns the thousands separators on: with a German locale 1234.5 gives
    // "1.234,50".
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    if (wert == 0.0)
        wert = 0.0; // no "-0.00"
    return l.toString(wert, 'f', 2);
}

QString lagerbestand_format(double bestand)
{
    QLocale l;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    // Negative zero equals zero too, so this takes its sign off and the text is "0", not "-0".
    if (bestand == 0.0)
        bestand = 0.0;
    return l.toString(bestand, 'f', QLocale::FloatingPointShortest);
}

QString inventardatum_format(const QDate& datum)
{
    if (!datum.isValid())
        return {};
    // Uses the default locale, so the order of day and month depends on it.
    return QLocale().toString(datum, QLocale::ShortFormat);
}

// Checks the two amounts against their limits, the stock first, and reports the first one out of
// range. The number is left to the callers, because an insert and a change ask differently whether
// it is free.
TErgebnis inventarzeile_pruefen(const TInventarzeile& z, int sprache)
{
    if (!eingabegrenzen::bestand.enthaelt(z.Lagerbestand))
        return TErgebnis::fehler(grund_artikel_grenze,
                                 {eingabegrenzen::meldung(dt_en(sprache, QStringLiteral("Bestand"), QStringLiteral("Stock")),
                                                          eingabegrenzen::bestand, sprache)});
    if (!eingabegrenzen::geld.enthaelt(z.Wert))
        return TErgebnis::fehler(grund_artikel_grenze,
                                 {eingabegrenzen::meldung(dt_en(sprache, QStringLiteral("Wert"), QStringLiteral("Value")),
                                                          eingabegrenzen::geld, sprache)});
    return TErgebnis::erfolg();
}

TErgebnis inventarzeile_einfuegen(const TInventarzeile& z, int sprache, QSqlDatabase db)
{
    if (TErgebnis e = inventarzeile_pruefen(z, sprache); !e.ok())
        return e;
    if (nummer_vorhanden(z.Inventar_id, db))
        return TErgebnis::fehler(grund_artikel_nummer_vergeben, {meldung_nummer_vergeben(z.Inventar_id, sprache)});
    QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Inventar (Inventar_id, Name, Kategorie, Datum, Lagerbestand, "
                                         "Wert, Beschreibung, Lagerverwalten) VALUES (:id, :name, :kategorie, "
                                         ":datum, :bestand, :wert, :beschreibung, :verwalten)"),
                          db);
    zeile_binden(q, z);
    ausfuehren(q);
    // Sent after the statement has run, so that listeners who read the table find the new row.
    Q_EMIT benachrichtiger().artikel_geaendert();
    return TErgebnis::erfolg();
}

TErgebnis inventarzeile_aendern(const TInventarzeile& alt, const TInventarzeile& neu, int sprache, QSqlDatabase db)
{
    if (TErgebnis e = inventarzeile_pruefen(neu, sprache); !e.ok())
        return e;
    // Asked only when the number changes, as a row that keeps it would find itself: saving number
    // 5 with a new price skips the query, while changing 5 to 8 looks for an 8.
    if (neu.Inventar_id != alt.Inventar_id && nummer_vorhanden(neu.Inventar_id, db))
        return TErgebnis::fehler(grund_artikel_nummer_vergeben, {meldung_nummer_vergeben(neu.Inventar_id, sprache)});
    QSqlQuery q = abfrage(QStringLiteral("UPDATE Inventar SET Inventar_id = :id, Name = :name, Kategorie = :kategorie, "
                                         "Datum = :datum, Lagerbestand = :bestand, Wert = :wert, "
                                         "Beschreibung = :beschreibung, Lagerverwalten = :verwalten "
                                         "WHERE Inventar_id = :alt"),
                          db);
    zeile_binden(q, neu);
    // zeile_binden() has set :id to the new number; the WHERE needs the old one, which the record
    // still bears when the statement runs.
    q.bindValue(QStringLiteral(":alt"), alt.Inventar_id);
    ausfuehren(q);
    Q_EMIT benachrichtiger().artikel_geaendert();
    return TErgebnis::erfolg();
}

// Deletes by number alone; the other fields of z play no part.
void inventarzeile_entfernen(const TInventarzeile& z, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Inventar WHERE Inventar_id = :pinventar"), db);
    q.bindValue(QStringLiteral(":pinventar"), z.Inventar_id);
    ausfuehren(q);
    Q_EMIT benachrichtiger().artikel_geaendert();
}

// --- printed list ---

std::unique_ptr<TTextbericht> inventarliste_bauen(const QList<TInventarzeile>& zeilen,
                                                  const TInventarlistentexte& texte, const QDate& druckdatum)
{
    auto dokument = std::make_unique<QTextDocument>();
    dokument->setDocumentMargin(0);
    dokument->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    // The document is built once and not edited afterwards, so no undo steps need to be kept.
    dokument->setUndoRedoEnabled(false);

    // Built through the cursor with plain text: names and descriptions are
    // shown as typed, never read as markup.
    QTextCursor c(dokument.get());
    QTextCharFormat titelformat;
    titelformat.setFontPointSize(14);
    titelformat.setFontWeight(QFont::Bold);
    c.insertText(texte.titel, titelformat);

    QTextBlockFormat kopfzeile;
    kopfzeile.setTopMargin(4);
    kopfzeile.setBottomMargin(8);
    c.insertBlock(kopfzeile, QTextCharFormat());
    c.insertText(inventardatum_format(druckdatum) + QStringLiteral("        ") + texte.ordnung_nach + QLatin1Char(' ')
                 + texte.ordnung);

    // Seven is built into the widths, the captions and the cells written below. The percentages
    // add up to 100: 8 + 21 + 13 + 13 + 7 + 10 + 28.
    const int spaltenzahl = 7;
    QTextTableFormat tabelle;
    // Qt repeats a header row at the top of each page the table runs on to.
    tabelle.setHeaderRowCount(1);
    tabelle.setCellPadding(2.5);
    tabelle.setCellSpacing(0);
    tabelle.setBorder(0);
    tabelle.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tabelle.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 8),
                                       QTextLength(QTextLength::PercentageLength, 21),
                                       QTextLength(QTextLength::PercentageLength, 13),
                                       QTextLength(QTextLength::PercentageLength, 13),
                                       QTextLength(QTextLength::PercentageLength, 7),
                                       QTextLength(QTextLength::PercentageLength, 10),
                                       QTextLength(QTextLength::PercentageLength, 28)});
    // One row more than there are items, for the header; with no items the table is just that row.
    QTextTable* t = c.insertTable(int(zeilen.size()) + 1, spaltenzahl, tabelle);

    QTextCharFormat fett;
    fett.setFontWeight(QFont::Bold);
    QTextBlockFormat rechts;
    rechts.setAlignment(Qt::AlignRight);
    // Writes one cell. The padding is added to the cell's present format and not to a fresh one,
    // so a background set before stays. The alignment belongs to the block, the bold type to the
    // inserted text.
    const auto zelle = [&](int zeile, int spalte, const QString& text, bool rechtsbuendig, const QTextCharFormat& f) {
        QTextTableCell z = t->cellAt(zeile, spalte);
        if (spalte == 6) {
            // the description starts clear of the right-aligned value before it
            QTextTableCellFormat abstand = z.format().toTableCellFormat();
            abstand.setLeftPadding(8);
            z.setFormat(abstand);
        }
        QTextCursor zc = z.firstCursorPosition();
        if (rechtsbuendig)
            zc.setBlockFormat(rechts);
        zc.insertText(text, f);
    };

    for (int s = 0; s < spaltenzahl; ++s) {
        QTextTableCell kopf = t->cellAt(0, s);
        QTextCharFormat hintergrund = kopf.format();
        hintergrund.setBackground(QColor(0xE4, 0xE4, 0xE4));
        kopf.setFormat(hintergrund);
        // Columns 0, 4 and 5 are right-aligned like the figures below them. value() gives an empty
        // text if there are fewer captions than columns.
        zelle(0, s, texte.spalten.value(s), s == 0 || s == 4 || s == 5, fett);
    }
    const QTextCharFormat normal;
    for (int i = 0; i < zeilen.size(); ++i) {
        const TInventarzeile& z = zeilen.at(i);
        // Row 0 is the header, so item i stands in row i + 1. Even rows get the stripe: the first
        // item (r = 1) stays plain, the second (r = 2) is shaded.
        const int r = i + 1;
        if (r % 2 == 0)
            for (int s = 0; s < spaltenzahl; ++s) {
                // light stripes guide the eye along a row
                QTextTableCell streifen = t->cellAt(r, s);
                QTextCharFormat f = streifen.format();
                f.setBackground(QColor(0xF3, 0xF3, 0xF3));
                streifen.setFormat(f);
            }
        // The order of the cells must match the captions that liste_bauen() passes in
        // texte.spalten.
        zelle(r, 0, QString::number(z.Inventar_id), true, normal);
        zelle(r, 1, z.Name, false, normal);
        zelle(r, 2, z.Kategorie, false, normal);
        zelle(r, 3, inventardatum_format(z.Datum), false, normal);
        zelle(r, 4, lagerbestand_format(z.Lagerbestand), true, normal);
        zelle(r, 5, inventarwert_format(z.Wert), true, normal);
        zelle(r, 6, z.Beschreibung, false, normal);
    }

    // The report takes over the document; after the move dokument is null and must not be used
    // again.
    auto bericht = std::make_unique<TTextbericht>(std::move(dokument), a4_hochformat());
    bericht->titel_setzen(texte.titel);
    // The footer function can run after this one has returned, when texte may be gone, so it holds
    // its own copy of the text. With the German wording page 3 gives "Seite : 3".
    const QString seite = texte.seite;
    bericht->fusszeile_setzen([seite](int nr, int) -> QString { return seite + QLatin1Char(' ') + QString::number(nr); });
    return bericht;
}
