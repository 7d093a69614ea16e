/*
 * Writes .xlsx files through libxlsxwriter, either one table of rows under an optional title line
 * or several sheets of cells that carry their own position and look. Both public functions pass
 * their writer to `mit_xlsx`, which also turns a failed library load into the usual message. Each
 * writer checks the folder, creates the workbook, picks the cell kind from the type of each
 * QVariant, sets the column widths and closes the workbook, which is what produces the file.
 * Failures return false and fill `fehler` if the caller passed one; success clears it.
 */
#include "core/tabellenexport.h"
#include "core/spaetbibliothek.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <xlsxwriter.h>

namespace {

// Milliseconds go into the fractional seconds: 5 s and 250 ms become 5.25. The fields are copied
// as they stand, without a time zone conversion.
lxw_datetime xlsx_zeit(const QDate& d, const QTime& t)
{
    lxw_datetime z{};
    z.year = d.year();
    z.month = d.month();
    z.day = d.day();
    z.hour = t.hour();
    z.min = t.minute();
    z.sec = t.second() + t.msec() / 1000.0;
    return z;
}

// Goes by the stored type, not by whether the value could be converted, so a text such as "007"
// stays a text cell and keeps its zeros.
bool ist_zahl(const QVariant& w)
{
    switch (w.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Both languages share the two placeholders. The two-argument `arg` replaces them in one pass, so
// a "%2" inside a file name is left alone.
QString meldung(const QString& datei, const QString& grund)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2\n"
                          "The file \"%1\" cannot be written: %2")
        .arg(QDir::toNativeSeparators(datei), grund);
}

bool tabelle_schreiben(const QString& datei, const TTabelle& tabelle, QString* fehler)
{
    // Returns false so that a failing step can report and leave in one statement.
    auto melden = [&](const QString& grund) {
        if (fehler)
            *fehler = meldung(datei, grund);
        return false;
    };
    // libxlsxwriter only finds out at the end that the folder is missing; ask first.
    if (!QFileInfo(QFileInfo(datei).absolutePath()).isDir())
        return melden(QStringLiteral("Ordner fehlt / folder missing"));

    const QByteArray name = QFile::encodeName(datei);
    lxw_workbook* buch = workbook_new(name.constData());
    if (!buch)
        return melden(QStringLiteral("workbook_new"));
    // Excel allows at most 31 characters in a sheet name.
    const QByteArray blattname = (tabelle.blatt.isEmpty() ? QStringLiteral("Tabelle1") : tabelle.blatt.left(31)).toUtf8();
    lxw_worksheet* blatt = workbook_add_worksheet(buch, blattname.constData());

    // Formats belong to the workbook and are freed with it, so they must not be used after
    // `workbook_close`.
    lxw_format* fett = workbook_add_format(buch);
    format_set_bold(fett);
    lxw_format* datum = workbook_add_format(buch);
    format_set_num_format(datum, "dd.mm.yyyy");
    lxw_format* zeit = workbook_add_format(buch);
    format_set_num_format(zeit, "dd.mm.yyyy hh:mm:ss");

    // Columns as wide as their longest text, within reason.
    QList<int> breiten;
    // Widths only grow, with two characters of padding and limits of 8 and 60: 4 characters give
    // 8, 10 give 12, 100 give 60. Columns skipped so far are filled in with 8.
    auto breite_merken = [&](int spalte, int zeichen) {
        while (breiten.size() <= spalte)
            breiten << 8;
        breiten[spalte] = std::clamp(std::max(breiten[spalte], zeichen + 2), 8, 60);
    };

    // Keeps the first error and lets the writing go on, since an early return would skip
    // `workbook_close` and leak the workbook.
    lxw_error fehlercode = LXW_NO_ERROR;
    auto merken = [&](lxw_error e) {
        if (e != LXW_NO_ERROR && fehlercode == LXW_NO_ERROR)
            fehlercode = e;
    };
    for (int s = 0; s < tabelle.titel.size(); ++s) {
        merken(worksheet_write_string(blatt, 0, lxw_col_t(s), tabelle.titel[s].toUtf8().constData(), fett));
        breite_merken(s, int(tabelle.titel[s].size()));
    }
    // Without titles the data starts in the top row instead of leaving an empty one.
    lxw_row_t zeile = tabelle.titel.isEmpty() ? 0 : 1;
    for (const QVariantList& werte : tabelle.zeilen) {
        for (int s = 0; s < werte.size(); ++s) {
            const QVariant& w = werte[s];
            const lxw_col_t spalte = lxw_col_t(s);
            // An empty value leaves its cell unwritten, but the row still counts, so later rows
            // keep their place.
            if (w.isNull() || !w.isValid()) {
                continue;
            } else if (w.typeId() == QMetaType::QDate) {
                lxw_datetime z = xlsx_zeit(w.toDate(), QTime(0, 0));
                merken(worksheet_write_datetime(blatt, zeile, spalte, &z, datum));
                breite_merken(s, 10);
            } else if (w.typeId() == QMetaType::QDateTime) {
                const QDateTime dt = w.toDateTime();
                lxw_datetime z = xlsx_zeit(dt.date(), dt.time());
                merken(worksheet_write_datetime(blatt, zeile, spalte, &z, zeit));
                breite_merken(s, 19);
            } else if (w.typeId() == QMetaType::Bool) {
                merken(worksheet_write_boolean(blatt, zeile, spalte, w.toBool(), nullptr));
            } else if (ist_zahl(w)) {
                merken(worksheet_write_number(blatt, zeile, spalte, w.toDouble(), nullptr));
                breite_merken(s, 10);
            } else {
                const QString text = w.toString();
                // Written as a string, not as a formula, so a value that starts with "=" appears
                // as it stands.
                merken(worksheet_write_string(blatt, zeile, spalte, text.toUtf8().constData(), nullptr));
                breite_merken(s, int(text.size()));
            }
        }
        ++zeile;
    }
    for (int s = 0; s < breiten.size(); ++s)
        worksheet_set_column(blatt, lxw_col_t(s), lxw_col_t(s), breiten[s], nullptr);

    const lxw_error ende = workbook_close(buch); // frees the workbook in every case
    // A cell error outranks the result of closing and fails the export even when closing
    // succeeded; a file may exist by then.
    if (fehlercode != LXW_NO_ERROR)
        return melden(QString::fromUtf8(lxw_strerror(fehlercode)));
    if (ende != LXW_NO_ERROR)
        return melden(QString::fromUtf8(lxw_strerror(ende)));
    if (fehler)
        fehler->clear();
    return true;
}

// Cells may come in any order because each names its row and column; a later cell at the same
// position replaces the earlier one.
bool arbeitsmappe_schreiben(const QString& datei, const QList<TBlatt>& blaetter, QString* fehler)
{
    auto melden = [&](const QString& grund) {
        if (fehler)
            *fehler = meldung(datei, grund);
        return false;
    };
    if (blaetter.isEmpty())
        return melden(QStringLiteral("keine Daten / no data"));
    if (!QFileInfo(QFileInfo(datei).absolutePath()).isDir())
        return melden(QStringLiteral("Ordner fehlt / folder missing"));

    const QByteArray name = QFile::encodeName(datei);
    lxw_workbook* buch = workbook_new(name.constData());
    if (!buch)
        return melden(QStringLiteral("workbook_new"));

    // one format per look: bold, colour, number format and whether it is a date or a date-time
    QHash<QString, lxw_format*> formate;
    // Returns the shared format for a cell's look, or null for the default look. A date format
    // passed in takes precedence over the cell's own number format.
    auto format_fuer = [&](const TZelle& z, const char* datumsformat) -> lxw_format* {
        const QString zahl = datumsformat ? QString::fromLatin1(datumsformat) : z.zahlformat;
        if (!z.fett && z.farbe == 0 && zahl.isEmpty())
            return nullptr;
        // Bold text in colour 255 with format "0%" gives "1|255|0%". The number format is inserted
        // last, so a percent sign in it cannot be mistaken for a placeholder.
        const QString schluessel = QStringLiteral("%1|%2|%3").arg(z.fett).arg(z.farbe).arg(zahl);
        if (lxw_format* f = formate.value(schluessel))
            return f;
        lxw_format* f = workbook_add_format(buch);
        if (z.fett)
            format_set_bold(f);
        // Keeps only the RGB part: 0xFFCC0000 becomes 0xCC0000.
        if (z.farbe != 0)
            format_set_font_color(f, lxw_color_t(z.farbe & 0xFFFFFF));
        if (!zahl.isEmpty())
            format_set_num_format(f, zahl.toUtf8().constData());
        formate.insert(schluessel, f);
        return f;
    };

    lxw_error fehlercode = LXW_NO_ERROR;
    auto merken = [&](lxw_error e) {
        if (e != LXW_NO_ERROR && fehlercode == LXW_NO_ERROR)
            fehlercode = e;
    };
    int nummer = 0;
    for (const TBlatt& b : blaetter) {
        ++nummer;
        // The number counts named sheets too, so an unnamed sheet after a named one becomes
        // "Tabelle2".
        const QString blattname = b.name.isEmpty() ? QStringLiteral("Tabelle%1").arg(nummer) : b.name.left(31);
        lxw_worksheet* blatt = workbook_add_worksheet(buch, blattname.toUtf8().constData());
        // The library returns null for a name it refuses, for instance when two long names agree
        // in their first 31 characters. Leaving the loop avoids writing to a null sheet and still
        // reaches `workbook_close`.
        if (!blatt) {
            merken(LXW_ERROR_SHEETNAME_ALREADY_USED);
            break;
        }
        QList<int> breiten;
        auto breite_merken = [&](int spalte, int zeichen) {
            while (breiten.size() <= spalte)
                breiten << 8;
            breiten[spalte] = std::clamp(std::max(breiten[spalte], zeichen + 2), 8, 60);
        };
        for (const TZelle& z : b.zellen) {
            // The library's row and column types are unsigned, so a negative position would turn
            // into a huge one.
            if (z.zeile < 0 || z.spalte < 0)
                continue;
            const lxw_row_t zeile = lxw_row_t(z.zeile);
            const lxw_col_t spalte = lxw_col_t(z.spalte);
            const QVariant& w = z.wert;
            if (w.isNull() || !w.isValid()) {
                continue;
            } else if (w.typeId() == QMetaType::QDate) {
                lxw_datetime d = xlsx_zeit(w.toDate(), QTime(0, 0));
                merken(worksheet_write_datetime(blatt, zeile, spalte, &d, format_fuer(z, "dd.mm.yyyy")));
                breite_merken(z.spalte, 10);
            } else if (w.typeId() == QMetaType::QDateTime) {
                const QDateTime dt = w.toDateTime();
                lxw_datetime d = xlsx_zeit(dt.date(), dt.time());
                // Shows no seconds, though the cell value keeps them; 16 is the length of this
                // format.
                merken(worksheet_write_datetime(blatt, zeile, spalte, &d, format_fuer(z, "dd.mm.yyyy hh:mm")));
                breite_merken(z.spalte, 16);
            } else if (w.typeId() == QMetaType::Bool) {
                merken(worksheet_write_boolean(blatt, zeile, spalte, w.toBool(), format_fuer(z, nullptr)));
            } else if (ist_zahl(w)) {
                merken(worksheet_write_number(blatt, zeile, spalte, w.toDouble(), format_fuer(z, nullptr)));
                breite_merken(z.spalte, 12);
            } else {
                const QString text = w.toString();
                merken(worksheet_write_string(blatt, zeile, spalte, text.toUtf8().constData(), format_fuer(z, nullptr)));
                breite_merken(z.spalte, int(text.size()));
            }
        }
        for (int s = 0; s < breiten.size(); ++s)
            worksheet_set_column(blatt, lxw_col_t(s), lxw_col_t(s), breiten[s], nullptr);
    }

    // Also reached after a refused sheet name, because closing is what frees the workbook and the
    // formats held in `formate`.
    const lxw_error ende = workbook_close(buch);
    if (fehlercode != LXW_NO_ERROR)
        return melden(QString::fromUtf8(lxw_strerror(fehlercode)));
    if (ende != LXW_NO_ERROR)
        return melden(QString::fromUtf8(lxw_strerror(ende)));
    if (fehler)
        fehler->clear();
    return true;
}

// A spreadsheet library that cannot be loaded is a file that cannot be written.
template <class TSchreiben>
bool mit_xlsx(const QString& datei, QString* fehler, TSchreiben&& schreiben)
{
    // The second callable supplies the result when the library is not available, so callers get
    // false and a message in the same form as for a write error.
    return mit_spaeter_bibliothek(std::forward<TSchreiben>(schreiben), [&](const char* grund) {
        if (fehler)
            *fehler = meldung(datei, QString::fromLocal8Bit(grund));
        return false;
    });
}

} // namespace

bool tabelle_exportieren(const QString& datei, const TTabelle& tabelle, QString* fehler)
{
    return mit_xlsx(datei, fehler, [&] { return tabelle_schreiben(datei, tabelle, fehler); });
}

bool arbeitsmappe_exportieren(const QString& datei, const QList<TBlatt>& blaetter, QString* fehler)
{
    return mit_xlsx(datei, fehler, [&] { return arbeitsmappe_schreiben(datei, blaetter, fehler); });
}
