/*
 * Runs SQL typed by the operator, shows the rows in a table model and exports them. A query goes
 * through abfragen, which copies all rows into memory and gives each column a kind; that kind then
 * steers display, parsing and export. Edits collect in one open row: setData changes the copy in
 * memory, buchen writes it to the database and verwerfen restores it. Statements that change data
 * take the separate path of sql_befehl_ausfuehren, which runs them in a transaction. Text output
 * is encoded as Windows-1252.
 */
#include "core/sqlkonsole.h"
#include "core/benachrichtiger.h"
#include "core/bericht.h"
#include "core/datum.h"
#include "core/tabellenexport.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <cmath>

namespace {
const QString sicherungspunkt = QStringLiteral("sqlkonsole");

bool sql(QSqlDatabase& db, const QString& text)
{
    QSqlQuery q(db);
    return q.exec(text);
}

// Matches parts of the declared type, since SQLite accepts free type names such as VARCHAR(40) or
// DECIMAL(10,2). Anything unknown, including an empty type, counts as text.
TSpaltenart art_aus_typ(const QString& deklariert)
{
    const QString t = deklariert.toUpper();
    // Has to come before the DATE test, because DATETIME contains DATE and would lose its time of
    // day.
    if (t.contains(QLatin1String("DATETIME")) || t.contains(QLatin1String("TIMESTAMP")))
        return TSpaltenart::Datumzeit;
    if (t.contains(QLatin1String("DATE")))
        return TSpaltenart::Datum;
    if (t.contains(QLatin1String("BOOL")))
        return TSpaltenart::Logisch;
    if (t.contains(QLatin1String("MONEY")) || t.contains(QLatin1String("CURRENCY")))
        return TSpaltenart::Waehrung;
    if (t.contains(QLatin1String("INT")))
        return TSpaltenart::Ganzzahl;
    if (t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA"))
        || t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")))
        return TSpaltenart::Zahl;
    return TSpaltenart::Text;
}

// For columns without a declared type, such as a sum or a count; only the storage type of the
// value is known here, so dates cannot be recognised.
TSpaltenart art_aus_wert(const QVariant& w)
{
    switch (w.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return TSpaltenart::Ganzzahl;
    case QMetaType::Double:
        return TSpaltenart::Zahl;
    default:
        return TSpaltenart::Text;
    }
}

bool ist_ganzzahltyp(const QVariant& w)
{
    const int t = w.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong;
}

// "1234567,5" -> "1.234.567,5"
QString gruppieren(const QString& ziffern, int nachkomma_ab)
{
    // nachkomma_ab is the index of the decimal point, -1 when there is none. For "-1234567.5" it
    // is 8: the whole part is "-1234567" and the rest "5".
    QString ganz = nachkomma_ab < 0 ? ziffern : ziffern.left(nachkomma_ab);
    const QString rest = nachkomma_ab < 0 ? QString() : ziffern.mid(nachkomma_ab + 1);
    QString vorzeichen;
    // The sign is taken off first; left in place it would count as a digit and "-123" would become
    // "-.123".
    if (ganz.startsWith(QLatin1Char('-'))) {
        vorzeichen = QStringLiteral("-");
        ganz.remove(0, 1);
    }
    // Working from the right keeps the remaining positions valid: "1234567" gets dots at 4 and
    // then at 1, which gives "1.234.567".
    for (int i = int(ganz.size()) - 3; i > 0; i -= 3)
        ganz.insert(i, QLatin1Char('.'));
    return vorzeichen + ganz + (rest.isEmpty() ? QString() : QStringLiteral(",") + rest);
}

QString zahl_text(double d, int nachkommastellen)
{
    // Infinity and NaN have no sensible text and come out empty.
    if (!std::isfinite(d))
        return {};
    QString s;
    if (nachkommastellen >= 0) {
        s = QString::number(d, 'f', nachkommastellen);
    } else {
        // as many decimals as the value has, at most 10
        s = QString::number(d, 'f', 10);
        // Zeros go only while a point is left: 12.5 shrinks from "12.5000000000" to "12.5", and
        // 100 loses its point last, so the zeros of the whole part stay.
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
            s.chop(1);
    }
    // A tiny negative such as -1e-12 rounds to zero and is trimmed to "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return gruppieren(s, int(s.indexOf(QLatin1Char('.'))));
}

// A number typed by the operator: "12,5", "1.234,5" or "12.5".
bool zahl_lesen(const QString& text, double& zahl)
{
    QString t = text.trimmed();
    // A comma marks the German notation: "1.234,5" loses its dot and becomes "1234.5". Without a
    // comma a dot is the decimal point, so "1.234" is a little more than one.
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    zahl = t.toDouble(&ok);
    return ok && std::isfinite(zahl);
}

// A typed value as the column stores it; false when it is none.
bool wert_lesen(const QVariant& eingabe, TSpaltenart art, QVariant& wert)
{
    // A null input stores NULL in a column of any kind.
    if (eingabe.isNull()) {
        wert = QVariant();
        return true;
    }
    const QString text = eingabe.toString();
    // Clearing a number or date cell means NULL; in a text column an empty string stays an empty
    // string.
    if (text.trimmed().isEmpty() && art != TSpaltenart::Text) {
        wert = QVariant();
        return true;
    }
    double zahl = 0;
    switch (art) {
    case TSpaltenart::Text:
        wert = text;
        return true;
    case TSpaltenart::Ganzzahl: {
        bool ok = false;
        // Strictly whole numbers: "12,5" and "1.234" are refused rather than rounded or regrouped.
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        wert = n;
        return true;
    }
    case TSpaltenart::Logisch: {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("wahr") || t == QLatin1String("true") || t == QLatin1String("1"))
            wert = 1;
        else if (t == QLatin1String("falsch") || t == QLatin1String("false") || t == QLatin1String("0"))
            wert = 0;
        else
            return false;
        return true;
    }
    case TSpaltenart::Datum:
    case TSpaltenart::Datumzeit: {
        const QString t = text.trimmed();
        // A pattern must fit the whole text, so the time forms and the plain date do not get in
        // each other's way. The last one takes single digits, as in "5.3.2024".
        for (const char* muster : {"dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm", "dd.MM.yyyy", "d.M.yyyy"}) {
            const QDateTime dt = QDateTime::fromString(t, QLatin1String(muster));
            if (dt.isValid()) {
                // In a pure date column a typed time is dropped.
                wert = art == TSpaltenart::Datum ? zu_tageszahl(dt.date()) : zu_tageszahl(dt);
                return true;
            }
        }
        // Text that fits no pattern may still be the day number itself.
        if (!zahl_lesen(t, zahl) || zahl < 0 || zahl > 2958465.0) // up to 31.12.9999
            return false;
        wert = zahl;
        return true;
    }
    case TSpaltenart::Zahl:
    case TSpaltenart::Waehrung:
        if (!zahl_lesen(text, zahl))
            return false;
        wert = zahl;
        return true;
    }
    return false;
}

QString html_text(const QString& text)
{
    QString r;
    for (const QChar c : text) {
        if (c == QLatin1Char('<'))
            r += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            r += QStringLiteral("&gt;");
        else if (c == QLatin1Char('&'))
            r += QStringLiteral("&amp;");
        else if (c == QLatin1Char('"'))
            r += QStringLiteral("&quot;");
        else if (c.unicode() > 0xff && nach_cp1252(QString(c)) == "?")
            r += QStringLiteral("&#%1;").arg(c.unicode());
        else
            r += c;
    }
    return r;
}

// Quotes only where a separator, quote or line break would split the field, and doubles inner
// quotes: a"b becomes "a""b".
QString csv_feld(const QString& text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    // Works on a copy, because replace changes the string in place.
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}
}

// Gives one byte per UTF-16 unit, so the output is as long as the text has units.
QByteArray nach_cp1252(const QString& text)
{
    static const struct { char16_t zeichen; char byte; } sonder[] = {
        {0x20AC, char(0x80)}, {0x201A, char(0x82)}, {0x0192, char(0x83)}, {0x201E, char(0x84)}, {0x2026, char(0x85)},
        {0x2020, char(0x86)}, {0x2021, char(0x87)}, {0x02C6, char(0x88)}, {0x2030, char(0x89)}, {0x0160, char(0x8A)},
        {0x2039, char(0x8B)}, {0x0152, char(0x8C)}, {0x017D, char(0x8E)}, {0x2018, char(0x91)}, {0x2019, char(0x92)},
        {0x201C, char(0x93)}, {0x201D, char(0x94)}, {0x2022, char(0x95)}, {0x2013, char(0x96)}, {0x2014, char(0x97)},
        {0x02DC, char(0x98)}, {0x2122, char(0x99)}, {0x0161, char(0x9A)}, {0x203A, char(0x9B)}, {0x0153, char(0x9C)},
        {0x017E, char(0x9E)}, {0x0178, char(0x9F)},
    };
    QByteArray r;
    r.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // In these two ranges the Windows-1252 byte equals the code point; the rest is looked up
        // in the table.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r += char(u);
            continue;
        }
        // Stays a question mark when the table has no entry. html_text relies on this to tell
        // which characters need a numeric reference.
        char byte = '?';
        for (const auto& s : sonder)
            if (s.zeichen == u)
                byte = s.byte;
        r += byte;
    }
    return r;
}

// The one place where a value becomes text for the grid and the exports. A value that does not fit
// its column's kind is shown as it is stored, since SQLite lets any column hold any type.
QString sql_exportwert(const QVariant& wert, TSpaltenart art)
{
    if (wert.isNull() || !wert.isValid())
        return {};
    bool zahl = false;
    const double d = wert.toDouble(&zahl);
    switch (art) {
    case TSpaltenart::Logisch:
        // Text needs its own reading: other words than true, false, 1 and 0 are shown unchanged
        // instead of being forced into a truth value.
        if (wert.typeId() == QMetaType::QString) {
            const QString t = wert.toString().trimmed().toLower();
            if (t == QLatin1String("true") || t == QLatin1String("1"))
                return QStringLiteral("Wahr");
            if (t == QLatin1String("false") || t == QLatin1String("0"))
                return QStringLiteral("Falsch");
            return wert.toString();
        }
        return wert.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    case TSpaltenart::Datum:
    case TSpaltenart::Datumzeit:
        // Outside the range of day numbers the raw value is shown, so an odd entry stays visible.
        if (!zahl || !std::isfinite(d) || d < 0 || d > 2958466.0)
            return wert.toString();
        // Day number 0 counts as no date.
        if (d == 0)
            return {};
        return art == TSpaltenart::Datum ? datum_aus_tageszahl(d).toString(QStringLiteral("dd.MM.yyyy"))
                                         : aus_tageszahl(d).toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    case TSpaltenart::Waehrung:
        if (!zahl)
            return wert.toString();
        // 1234.5 becomes "1.234,50 €".
        return zahl_text(d, 2) + QStringLiteral(" €");
    case TSpaltenart::Ganzzahl:
        // Real integers skip the double, which would lose digits above 2^53, and come out without
        // grouping. A fractional or textual number in such a column takes the grouped form below.
        if (ist_ganzzahltyp(wert))
            return QString::number(wert.toLongLong());
        if (!zahl)
            return wert.toString();
        return zahl_text(d, -1);
    case TSpaltenart::Zahl:
        if (!zahl)
            return wert.toString();
        return zahl_text(d, -1);
    case TSpaltenart::Text:
        // A double in a text column gets the decimal comma too: 2.5 reads "2,5".
        if (wert.typeId() == QMetaType::Double)
            return zahl_text(d, -1);
        return wert.toString();
    }
    return wert.toString();
}

// ---- the result rows ----

TSqlErgebnis::TSqlErgebnis(QObject* eltern) : QAbstractTableModel(eltern) {}

// Also drops an open row without writing it, so a caller that wants to keep an edit has to call
// buchen first.
void TSqlErgebnis::leeren()
{
    beginResetModel();
    m_spalten.clear();
    m_zeilen.clear();
    m_offen = false;
    m_editierbar = false;
    m_tabelle.clear();
    m_offene_zeile = -1;
    m_offene_werte.clear();
    endResetModel();
}

// Emptied at the start, the model shows no stale rows when the statement fails. The new rows are
// gathered in local lists and reach the model only at the end, so every error return leaves it
// empty.
TErgebnis TSqlErgebnis::abfragen(const QString& befehl, bool editierbar, QSqlDatabase db)
{
    leeren();
    m_db = db;
    m_letzter_fehler = TErgebnis::erfolg();
    // A statement that changes data must not slip through as a query: it runs
    // under a savepoint that is rolled back when the statement returns no rows.
    if (!sql(db, QStringLiteral("SAVEPOINT ") + sicherungspunkt))
        return TErgebnis::fehler(grund_sql_fehler, {db.lastError().text()});
    // ROLLBACK TO undoes the changes but keeps the savepoint open; RELEASE then removes it.
    // Without the second step it would stay on the connection and enclose whatever runs next.
    auto zuruecknehmen = [&db] {
        sql(db, QStringLiteral("ROLLBACK TO ") + sicherungspunkt);
        sql(db, QStringLiteral("RELEASE ") + sicherungspunkt);
    };

    QList<TSqlspalte> spalten;
    QList<QVariantList> zeilen;
    {
        QSqlQuery q(db);
        // Each row is copied out at once, so the query need not cache rows for going back.
        q.setForwardOnly(true);
        if (!q.exec(befehl)) {
            // The message is copied before finish, and finish comes before the rollback, so the
            // statement is no longer active when its changes are undone.
            const QString text = q.lastError().text();
            q.finish();
            zuruecknehmen();
            return TErgebnis::fehler(grund_sql_fehler, {text});
        }
        // True for a statement that yields a result set, even one with no rows; an empty SELECT
        // therefore passes.
        if (!q.isSelect()) {
            q.finish();
            zuruecknehmen();
            return TErgebnis::fehler(grund_sql_fehler, {QStringLiteral("The statement returns no rows (use \"execute Update/Insert\").")});
        }
        const QSqlRecord satz = q.record();
        // Text is only the starting kind; the declared type or the values replace it below.
        for (int i = 0; i < satz.count(); ++i)
            spalten.append({satz.fieldName(i), satz.field(i).tableName(), QString(), TSpaltenart::Text});
        while (q.next()) {
            QVariantList z;
            z.reserve(satz.count());
            for (int i = 0; i < satz.count(); ++i)
                z << q.value(i);
            zeilen << z;
        }
        // next() also returns false on an error in mid-read, which would otherwise look like the
        // end of a shorter result.
        if (q.lastError().isValid()) {
            const QString text = q.lastError().text();
            q.finish();
            zuruecknehmen();
            return TErgebnis::fehler(grund_sql_fehler, {text});
        }
        q.finish();
    }

    // The declared types of the fields shown, for the data formats and editing.
    QHash<QString, QHash<QString, QString>> typen; // table -> lower-case field -> (field, type)
    // Keeps the field's spelling as declared. The lookup runs in lower case because SQLite ignores
    // case in column names.
    QHash<QString, QHash<QString, QString>> feldnamen;
    for (TSqlspalte& s : spalten) {
        // Such a column keeps an empty feld: its kind comes from the values, and it rules out
        // editing.
        if (s.tabelle.isEmpty())
            continue;
        // The table is described once, however many of its columns are shown.
        if (!typen.contains(s.tabelle)) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(:tabelle)"));
            q.bindValue(QStringLiteral(":tabelle"), s.tabelle);
            QHash<QString, QString> t;
            QHash<QString, QString> n;
            if (q.exec())
                while (q.next()) {
                    t.insert(q.value(0).toString().toLower(), q.value(1).toString());
                    n.insert(q.value(0).toString().toLower(), q.value(0).toString());
                }
            typen.insert(s.tabelle, t);
            feldnamen.insert(s.tabelle, n);
        }
        const QString schluessel = s.name.toLower();
        // An alias that is no field name of the table finds nothing here and leaves feld empty.
        if (typen[s.tabelle].contains(schluessel)) {
            s.feld = feldnamen[s.tabelle].value(schluessel);
            s.art = art_aus_typ(typen[s.tabelle].value(schluessel));
        }
    }
    for (int i = 0; i < spalten.size(); ++i) {
        TSqlspalte& s = spalten[i];
        if (!s.feld.isEmpty())
            continue;
        // The first value that is not null decides for the whole column; if all are null it stays
        // text.
        for (const QVariantList& z : std::as_const(zeilen))
            if (!z.at(i).isNull()) {
                s.art = art_aus_wert(z.at(i));
                break;
            }
    }
    // Ends the savepoint without undoing anything; the error returns above have already closed it.
    sql(db, QStringLiteral("RELEASE ") + sicherungspunkt);

    // Editable when every column is a field of the same table, each shown once.
    bool bearbeitbar = editierbar && !spalten.isEmpty();
    QString tabelle;
    QSet<QString> gesehen;
    for (const TSqlspalte& s : std::as_const(spalten)) {
        // A computed column has no field to write to, a second table would need a second UPDATE,
        // and a field shown twice would be set twice in one. A join or "SELECT a, a FROM t" is
        // therefore read-only.
        if (s.feld.isEmpty() || (!tabelle.isEmpty() && s.tabelle != tabelle) || gesehen.contains(s.feld.toLower())) {
            bearbeitbar = false;
            break;
        }
        tabelle = s.tabelle;
        gesehen.insert(s.feld.toLower());
    }

    beginResetModel();
    m_spalten = spalten;
    m_zeilen = zeilen;
    m_offen = true;
    m_editierbar = bearbeitbar;
    // Empty for a read-only result; buchen needs it only after setData has accepted an edit, which
    // requires m_editierbar.
    m_tabelle = bearbeitbar ? tabelle : QString();
    endResetModel();
    return TErgebnis::erfolg();
}

QVariant TSqlErgebnis::wert(int zeile, int spalte) const
{
    // A position outside the result gives an invalid value, which sql_exportwert turns into an
    // empty text.
    if (zeile < 0 || zeile >= m_zeilen.size() || spalte < 0 || spalte >= m_spalten.size())
        return {};
    return m_zeilen.at(zeile).at(spalte);
}

int TSqlErgebnis::rowCount(const QModelIndex& eltern) const
{
    // A table has no child rows, so a valid parent has to answer 0.
    return eltern.isValid() ? 0 : int(m_zeilen.size());
}

int TSqlErgebnis::columnCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : int(m_spalten.size());
}

QVariant TSqlErgebnis::data(const QModelIndex& index, int rolle) const
{
    if (!index.isValid())
        return {};
    const QVariant w = wert(index.row(), index.column());
    const TSpaltenart art = m_spalten.at(index.column()).art;
    switch (rolle) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return sql_exportwert(w, art);
    // Currency 1234.5 is shown as "1.234,50 €" but edited as "1234,5": the plain number form
    // "1.234,5" without its dots. zahl_lesen turns that back into the same value.
    case Qt::EditRole:
        // edited as text in the same formats as shown (numbers without grouping)
        if (art == TSpaltenart::Zahl || art == TSpaltenart::Waehrung)
            return w.isNull() ? QString() : QString(sql_exportwert(w, TSpaltenart::Zahl)).remove(QLatin1Char('.'));
        return sql_exportwert(w, art);
    case Qt::TextAlignmentRole:
        if (art == TSpaltenart::Ganzzahl || art == TSpaltenart::Zahl || art == TSpaltenart::Waehrung)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant TSqlErgebnis::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    if (richtung == Qt::Horizontal && rolle == Qt::DisplayRole && abschnitt >= 0 && abschnitt < m_spalten.size())
        return m_spalten.at(abschnitt).name;
    return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
}

Qt::ItemFlags TSqlErgebnis::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editierbar && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

// Changes the copy in memory only. The edit reaches the database when buchen runs, at the latest
// when a cell of another row is edited. After a false return m_letzter_fehler holds the reason if
// the value or the booking failed.
bool TSqlErgebnis::setData(const QModelIndex& index, const QVariant& eingabe, int rolle)
{
    if (!m_editierbar || !index.isValid() || rolle != Qt::EditRole)
        return false;
    const int zeile = index.row();
    const int spalte = index.column();
    QVariant neu;
    // Checked before anything is touched, so a bad input neither books the open row nor opens a
    // new one.
    if (!wert_lesen(eingabe, m_spalten.at(spalte).art, neu)) {
        m_letzter_fehler = TErgebnis::fehler(grund_sql_wert, {eingabe.toString()});
        return false;
    }
    // Only one row can be open. If it cannot be written, the new edit is refused and the old row
    // stays open with its changes.
    if (m_offene_zeile >= 0 && m_offene_zeile != zeile) {
        if (TErgebnis e = buchen(); !e) {
            m_letzter_fehler = e;
            return false;
        }
    }
    if (m_offene_zeile < 0) {
        m_offene_zeile = zeile;
        // The row as it was read, taken before its first change. buchen finds the record by it and
        // verwerfen restores it, so further edits in the same row must not overwrite it.
        m_offene_werte = m_zeilen.at(zeile);
    }
    m_zeilen[zeile][spalte] = neu;
    Q_EMIT dataChanged(index, index);
    return true;
}

// Finds the record by comparing every shown column with its value as read, since the result need
// not contain a key. A row changed elsewhere in the meantime no longer matches and is not
// overwritten.
TErgebnis TSqlErgebnis::buchen()
{
    // Nothing open counts as success, so callers may book at any time.
    if (m_offene_zeile < 0)
        return TErgebnis::erfolg();
    const int zeile = m_offene_zeile;
    const QVariantList& neu = m_zeilen.at(zeile);
    const QSqlDriver* treiber = m_db.driver();
    QStringList setzen;
    QStringList bedingung;
    // For the columns id and name this builds SET "id" = :n0, "name" = :n1 WHERE "id" IS :a0 AND
    // "name" IS :a1. The numbered placeholders keep new and old values apart and do not depend on
    // the spelling of field names.
    for (int i = 0; i < m_spalten.size(); ++i) {
        const QString feld = treiber->escapeIdentifier(m_spalten.at(i).feld, QSqlDriver::FieldName);
        setzen << QStringLiteral("%1 = :n%2").arg(feld).arg(i);
        // IS also matches NULL with NULL, where = would find no row.
        bedingung << QStringLiteral("%1 IS :a%2").arg(feld).arg(i);
    }
    // Names come from the database's own description of the table, values are bound.
    const QString text = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(treiber->escapeIdentifier(m_tabelle, QSqlDriver::TableName),
                                  setzen.join(QStringLiteral(", ")), bedingung.join(QStringLiteral(" AND ")));
    try {
        TTransaktion t(m_db);
        QSqlQuery q = abfrage(text, m_db);
        for (int i = 0; i < m_spalten.size(); ++i) {
            q.bindValue(QStringLiteral(":n%1").arg(i), neu.at(i));
            q.bindValue(QStringLiteral(":a%1").arg(i), m_offene_werte.at(i));
        }
        ausfuehren(q);
        const int anzahl = q.numRowsAffected();
        // 0 means that the record has changed or is gone, 2 or more that the shown columns do not
        // tell records apart. The return comes before bestaetigen, and the row stays open for
        // another try or for verwerfen.
        if (anzahl != 1)
            return TErgebnis::fehler(grund_sql_zeile, {QStringLiteral("%1 rows match the edited row").arg(anzahl)});
        t.bestaetigen();
    } catch (const TDatenbankfehler& f) {
        return TErgebnis::fehler(grund_sql_fehler, {f.text()});
    }
    // Closed only after the transaction is confirmed; every failure above keeps the edit and the
    // old values.
    m_offene_zeile = -1;
    m_offene_werte.clear();
    // The operator may have edited any table, so the views are told to rebuild.
    Q_EMIT benachrichtiger().boden_neu_aufbauen();
    return TErgebnis::erfolg();
}

void TSqlErgebnis::verwerfen()
{
    if (m_offene_zeile < 0)
        return;
    const int zeile = m_offene_zeile;
    // Puts back the whole row, however many of its cells were edited, hence the signal from the
    // first to the last column.
    m_zeilen[zeile] = m_offene_werte;
    m_offene_zeile = -1;
    m_offene_werte.clear();
    Q_EMIT dataChanged(index(zeile, 0), index(zeile, int(m_spalten.size()) - 1));
}

// ---- commands ----

TErgebnis sql_befehl_ausfuehren(const QString& befehl, QSqlDatabase db)
{
    try {
        TTransaktion t(db);
        QSqlQuery q(db);
        // A failure returns before bestaetigen, so the transaction is not confirmed.
        if (!q.exec(befehl))
            return TErgebnis::fehler(grund_sql_fehler, {q.lastError().text()});
        // Closes the statement before the commit, which an active one could hold up.
        q.finish();
        t.bestaetigen();
    } catch (const TDatenbankfehler& f) {
        return TErgebnis::fehler(grund_sql_fehler, {f.text()});
    }
    // anything may have changed: the views read again what they show
    Q_EMIT benachrichtiger().boden_neu_aufbauen();
    return TErgebnis::erfolg();
}

// ---- export ----

TSqlexportformat sql_exportformat(const QString& datei)
{
    // Only the part after the last dot counts, in any case: "liste.2024.CSV" is csv. Without a
    // known ending the export is tab-separated text.
    const QString endung = QFileInfo(datei).suffix().toLower();
    if (endung == QLatin1String("csv"))
        return TSqlexportformat::Csv;
    if (endung == QLatin1String("htm") || endung == QLatin1String("html"))
        return TSqlexportformat::Html;
    if (endung == QLatin1String("xlsx"))
        return TSqlexportformat::Xlsx;
    if (endung == QLatin1String("pdf"))
        return TSqlexportformat::Pdf;
    return TSqlexportformat::Text;
}

TErgebnis sql_exportieren(const TSqlErgebnis& ergebnis, const QString& datei, TSqlexportformat format,
                          const QList<int>& spalten_wahl)
{
    // An empty choice means all columns. The entries are column numbers of the result and also set
    // the order of the output.
    QList<int> spalten = spalten_wahl;
    if (spalten.isEmpty())
        for (int i = 0; i < ergebnis.columnCount(); ++i)
            spalten << i;
    const int zeilen = ergebnis.rowCount();
    auto text = [&](int z, int s) { return sql_exportwert(ergebnis.wert(z, s), ergebnis.spalten().at(s).art); };

    if (format == TSqlexportformat::Xlsx) {
        // The workbook gets typed values instead of the display texts, so that dates and amounts
        // can be sorted and calculated with there.
        TTabelle t;
        for (int z = 0; z < zeilen; ++z) {
            QVariantList werte;
            for (int s : spalten) {
                const QVariant w = ergebnis.wert(z, s);
                const TSpaltenart art = ergebnis.spalten().at(s).art;
                bool zahl = false;
                const double d = w.toDouble(&zahl);
                // The order of the cases counts: null first, then dates, since a day number would
                // also pass as a plain number. Day number 0 gives an empty cell as in the text
                // formats. Numbers in a text column go out as text, so a stored "00123" keeps its
                // zeros.
                if (w.isNull())
                    werte << QVariant();
                else if ((art == TSpaltenart::Datum || art == TSpaltenart::Datumzeit) && zahl && d > 0 && d < 2958466.0)
                    werte << (art == TSpaltenart::Datum ? QVariant(datum_aus_tageszahl(d)) : QVariant(aus_tageszahl(d)));
                else if ((art == TSpaltenart::Datum || art == TSpaltenart::Datumzeit) && zahl && d == 0)
                    werte << QVariant();
                else if (art == TSpaltenart::Logisch)
                    werte << text(z, s);
                else if (zahl && std::isfinite(d) && art != TSpaltenart::Text)
                    werte << d;
                else
                    werte << text(z, s);
            }
            t.zeilen << werte;
        }
        QString fehler;
        if (!tabelle_exportieren(datei, t, &fehler))
            return TErgebnis::fehler(grund_sql_export, {fehler});
        return TErgebnis::erfolg();
    }

    if (format == TSqlexportformat::Pdf) {
        // The cursor and the table below work inside this document, so it must be filled before
        // ownership passes to the report.
        auto dokument = std::make_unique<QTextDocument>();
        QFont schrift(QStringLiteral("DejaVu Sans"));
        schrift.setPointSizeF(8);
        dokument->setDefaultFont(schrift);
        QTextCursor c(dokument.get());
        // A table needs at least one row and one column; an empty result gives a document without
        // one.
        if (zeilen > 0 && !spalten.isEmpty()) {
            QTextTableFormat f;
            f.setBorder(0.5);
            f.setCellPadding(2);
            f.setCellSpacing(0);
            f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            QTextTable* tabelle = c.insertTable(zeilen, int(spalten.size()), f);
            for (int z = 0; z < zeilen; ++z)
                for (int i = 0; i < spalten.size(); ++i)
                    tabelle->cellAt(z, i).firstCursorPosition().insertText(text(z, spalten.at(i)));
        }
        // Up to six columns stay upright, seven or more turn the page.
        const bool quer = spalten.size() > 6;
        QPageLayout layout = a4_hochformat(QMarginsF(12, 12, 12, 12));
        if (quer)
            layout.setOrientation(QPageLayout::Landscape);
        TTextbericht bericht(std::move(dokument), layout);
        bericht.titel_setzen(QFileInfo(datei).completeBaseName());
        QString fehler;
        if (bericht_als_pdf(bericht, datei, &fehler) <= 0)
            return TErgebnis::fehler(grund_sql_export, {fehler});
        return TErgebnis::erfolg();
    }

    QString inhalt;
    const QString zeilenende = QStringLiteral("\r\n");
    if (format == TSqlexportformat::Html) {
        // The charset named here has to match the bytes that nach_cp1252 writes at the end.
        inhalt += QStringLiteral("<!DOCTYPE html>") + zeilenende
                  + QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">")
                  + zeilenende + QStringLiteral("<title>") + html_text(QFileInfo(datei).completeBaseName())
                  + QStringLiteral("</title></head><body>") + zeilenende + QStringLiteral("<table border=\"1\">")
                  + zeilenende;
        for (int z = 0; z < zeilen; ++z) {
            inhalt += QStringLiteral("<tr>");
            for (int s : spalten) {
                const TSpaltenart art = ergebnis.spalten().at(s).art;
                const bool rechts = art == TSpaltenart::Ganzzahl || art == TSpaltenart::Zahl || art == TSpaltenart::Waehrung;
                inhalt += (rechts ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) + html_text(text(z, s))
                          + QStringLiteral("</td>");
            }
            inhalt += QStringLiteral("</tr>") + zeilenende;
        }
        inhalt += QStringLiteral("</table>") + zeilenende + QStringLiteral("</body></html>") + zeilenende;
    } else {
        const bool csv = format == TSqlexportformat::Csv;
        // CSV protects its separators by quoting. The text format has no quoting, so a tab inside
        // a value becomes a space and cannot shift the columns.
        for (int z = 0; z < zeilen; ++z) {
            QStringList felder;
            for (int s : spalten)
                felder << (csv ? csv_feld(text(z, s)) : QString(text(z, s)).replace(QLatin1Char('\t'), QLatin1Char(' ')));
            inhalt += felder.join(csv ? QLatin1Char(';') : QLatin1Char('\t')) + zeilenende;
        }
    }
    // QSaveFile writes beside the target and replaces it at commit, so a failed export leaves an
    // existing file as it was.
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly))
        return TErgebnis::fehler(grund_sql_export, {f.errorString()});
    f.write(nach_cp1252(inhalt));
    // Also false when the write before it failed, so that error is reported here.
    if (!f.commit())
        return TErgebnis::fehler(grund_sql_export, {f.errorString()});
    return TErgebnis::erfolg();
}
