/*
 * Turns a bill, a cash sale, an order or a table start/end into a TBeleg, a list of ready-laid
 * text lines, and keeps the slip settings in the registry. Each builder takes its data plus a
 * TBelegumgebung holding settings, rates, money format and printer kind, sets the line width first
 * because wrapping depends on it, and then appends lines in the order they appear on paper.
 * Printer control strings travel in the same list, marked by their kind. VAT rates and article
 * letters are read from the database by separate functions; the builders themselves touch neither
 * the database nor the registry.
 */
#include "sales/beleg.h"

#include <QLocale>
#include <QSqlQuery>
#include <QVariant>

#include "core/datum.h"
#include "core/dienste.h"
#include "core/geld.h"
#include "core/programmwerte.h"

namespace {
// Reading and writing both build their keys here, under the group of frm_bondruck, so a setting is
// found again only if both sides use the same name.
QString schluessel(const char* name)
{
    return fenstergruppe(QStringLiteral("frm_bondruck")) + QLatin1Char('/') + QLatin1String(name);
}

// A missing key leaves ziel as it was, which is how the defaults of TBelegeinstellungen survive. A
// stored empty text counts as present and does overwrite.
void lies(QSettings& s, const char* name, QString& ziel)
{
    const QVariant v = s.value(schluessel(name));
    if (v.isValid())
        ziel = v.toString();
}
// The same rule for switches: ziel changes only when a stored value exists and can be read as a
// bool.
void lies(QSettings& s, const char* name, bool& ziel)
{
    const QVariant v = s.value(schluessel(name));
    if (v.isValid() && v.canConvert<bool>())
        ziel = v.toBool();
}
// A number outside von..bis is dropped, not clamped: a stored 150 for ed_copies (1 to 99) keeps
// the default. Missing or unreadable values fail the ok test. Whole-number targets lose any
// fraction, so 2.7 becomes 2.
template <typename T> void lies_zahl(QSettings& s, const char* name, T& ziel, T von, T bis)
{
    bool ok = false;
    const double d = s.value(schluessel(name)).toDouble(&ok);
    if (ok && d >= von && d <= bis)
        ziel = static_cast<T>(d);
}

QString kurzdatum(double moment)
{
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    // The empty result tells the callers to leave out the date line.
    if (!(moment > 0))
        return {};
    const QDateTime z = aus_tageszahl(moment);
    if (!z.isValid())
        return {};
    const QLocale l;
    return l.toString(z.date(), QLocale::ShortFormat) + QStringLiteral("  ") + l.toString(z.time(), QLocale::ShortFormat);
}

TBelegzeile zeile(const QString& links, const QString& rechts = {})
{
    TBelegzeile z;
    z.links = links;
    z.rechts = rechts;
    return z;
}
// A large line is also bold; callers that want only one of the two must set the flags themselves.
TBelegzeile mittig(const QString& text, bool gross = false)
{
    TBelegzeile z = zeile(text);
    z.mitte = true;
    z.gross = gross;
    z.fett = gross;
    return z;
}
// The text is a control string for the printer and not something to read, so it is told apart by
// art and gets no layout.
TBelegzeile steuer(const QString& zeichen)
{
    TBelegzeile z = zeile(zeichen);
    z.art = TBelegzeile::Art::steuerzeichen;
    return z;
}

// Header lines 1-8 shared by the bill and the cash-sale receipt.
void kopf(TBeleg& b, const TBelegumgebung& u, const QString& datum, qint64 nummer)
{
    const TBelegeinstellungen& e = u.einstellungen;
    // The cash register string goes in ahead of any text, and only for an Epson printer with the
    // option on and a string configured.
    if (u.epson && e.cb_registrierkassa && !e.ed_kassa.isEmpty())
        b.zeilen.push_back(steuer(e.ed_kassa));
    if (e.cb_firma)
        b.zeilen.push_back(mittig(e.ed_firma, true));
    if (e.cb_strasse)
        b.zeilen.push_back(mittig(e.ed_strasse));
    if (e.cb_ort)
        b.zeilen.push_back(mittig(e.ed_ort));
    if (e.cb_telefon)
        b.zeilen.push_back(mittig(e.ed_telefon));
    if (e.cb_firmennummer)
        b.zeilen.push_back(mittig(e.ed_firmennummer));
    if (e.cb_datum && !datum.isEmpty())
        b.zeilen.push_back(zeile(datum));
    // A number outside 1..renummer_hoechste is not printed. bill_nummer records that the bill
    // number really stands on the slip, so it is set only together with the line.
    if (e.cb_renummer && nummer >= 1 && nummer <= renummer_hoechste) {
        b.zeilen.push_back(zeile(e.ed_rechnung + QLatin1Char(' ') + QString::number(nummer)));
        b.bill_nummer = true;
    }
}

// betraege must be in the order A, B, C, matching buchstaben. A rate of 0 gets no line, so a slip
// with only rate A in use shows one tax line.
void mwst_zeilen(TBeleg& b, const TBelegumgebung& u, const double betraege[3])
{
    if (!u.einstellungen.cb_mwst)
        return;
    const QChar buchstaben[3] = {QLatin1Char('A'), QLatin1Char('B'), QLatin1Char('C')};
    for (int i = 0; i < 3; ++i) {
        const double satz = u.saetze.satz(buchstaben[i]);
        if (satz == 0)
            continue;
        b.zeilen.push_back(zeile(u.einstellungen.ed_taxname + QLatin1Char(' ') + buchstaben[i] + QLatin1Char(' ')
                                     + u.geld.format(satz) + QLatin1Char('%'),
                                 u.geld.format(betraege[i])));
    }
}

// Words of a text on lines of at most breite characters; a word longer than a
// line is cut into pieces.
QStringList umbrechen(const QString& text, int breite)
{
    // breite must be at least 1, or the cutting loop below would never shorten the word. Runs of
    // blanks collapse into one, and an empty text gives an empty list.
    QStringList zeilen;
    QString zeile;
    for (QString wort : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The line begun so far is closed first to keep the word order. With a width of 28, a word
        // of 60 characters gives two full lines, and the remaining 4 start a new line that later
        // words may join.
        while (wort.size() > breite) {
            if (!zeile.isEmpty()) {
                zeilen << zeile;
                zeile.clear();
            }
            zeilen << wort.left(breite);
            wort = wort.mid(breite);
        }
        if (wort.isEmpty())
            continue;
        // The extra 1 is the blank between the words: 20 characters plus a word of 7 make exactly
        // 28 and still fit.
        if (zeile.isEmpty())
            zeile = wort;
        else if (zeile.size() + 1 + wort.size() <= breite)
            zeile += QLatin1Char(' ') + wort;
        else {
            zeilen << zeile;
            zeile = wort;
        }
    }
    if (!zeile.isEmpty())
        zeilen << zeile;
    return zeilen;
}

// A line of a name, its details (count, rate letter, discount) and an amount.
// When the name leaves no room, it takes lines of its own and the details
// and the amount follow on the next line: nothing that counts is ever cut.
void postenzeilen(TBeleg& b, const QString& name, const QString& angaben, const QString& betrag)
{
    const QString eine = angaben.isEmpty() ? name : name + QLatin1Char(' ') + angaben;
    // At least one blank must remain between text and amount. At a width of 28 with an amount of 5
    // characters, the left side may take up to 22.
    if (eine.size() + 1 + betrag.size() <= b.breite) {
        b.zeilen.push_back(zeile(eine, betrag));
        return;
    }
    QStringList teile = umbrechen(name, b.breite);
    // an amount without details joins the name's last line when it fits there
    if (!teile.isEmpty() && angaben.isEmpty()) {
        if (teile.last().size() + 1 + betrag.size() <= b.breite) {
            for (const QString& teil : teile)
                b.zeilen.push_back(zeile(teil));
            // teile is not empty here, so the last line pushed is the name's last piece and can
            // carry the amount.
            b.zeilen.back().rechts = betrag;
            return;
        }
    }
    for (const QString& teil : teile)
        b.zeilen.push_back(zeile(teil));
    // Details are indented by two blanks to show that they belong to the name above. Without
    // details the amount stands alone on the right.
    b.zeilen.push_back(zeile(angaben.isEmpty() ? QString() : QStringLiteral("  ") + angaben, betrag));
}

TBelegzeile fett(const QString& links, const QString& rechts)
{
    TBelegzeile z = zeile(links, rechts);
    z.fett = true;
    return z;
}

// Both phrases share one switch, and an empty phrase still takes up a line. The caller chooses the
// order.
void floskeln(TBeleg& b, const TBelegeinstellungen& e, bool zwei_zuerst)
{
    if (!e.cb_floskel)
        return;
    if (zwei_zuerst) {
        b.zeilen.push_back(mittig(e.ed_floskel2));
        b.zeilen.push_back(mittig(e.ed_floskel1));
    } else {
        b.zeilen.push_back(mittig(e.ed_floskel1));
        b.zeilen.push_back(mittig(e.ed_floskel2));
    }
}

// Call this last: lines appended afterwards would come out behind the cut.
void schnitt(TBeleg& b, const TBelegumgebung& u)
{
    if (u.epson && u.einstellungen.cb_abschneiden && !u.einstellungen.ed_cutter.isEmpty())
        b.zeilen.push_back(steuer(u.einstellungen.ed_cutter));
}

// The bill number prefix lives only as long as the program runs.
QString& rechnung_praefix()
{
    static QString p = QStringLiteral("Bill Nr.:");
    return p;
}

// Guards the builders against settings that were not read through lies_zahl: 0 becomes 1 and 150
// becomes 99.
int kopien(int n)
{
    return qBound(1, n, 99);
}
} // namespace

// Starts from the defaults of TBelegeinstellungen and replaces only what is stored and valid, so a
// first run without any keys gives usable settings.
TBelegeinstellungen belegeinstellungen_lesen()
{
    TBelegeinstellungen e;
    auto s = registry();
    lies(*s, "cb_drucker", e.cb_drucker);
    lies(*s, "cb_papier", e.cb_papier);
    lies(*s, "cb_zufuhr", e.cb_zufuhr);
    // lies accepts a stored blank text, so the three printer choices need their fallback after
    // reading.
    if (e.cb_drucker.trimmed().isEmpty())
        e.cb_drucker = QStringLiteral("Default");
    if (e.cb_papier.trimmed().isEmpty())
        e.cb_papier = QStringLiteral("Custom");
    if (e.cb_zufuhr.trimmed().isEmpty())
        e.cb_zufuhr = QStringLiteral("Default");
    lies_zahl(*s, "ed_kopf", e.ed_kopf, 0.0, 500.0);
    lies_zahl(*s, "ed_fuss", e.ed_fuss, 0.0, 500.0);
    lies_zahl(*s, "ed_links", e.ed_links, 0.0, 500.0);
    lies_zahl(*s, "ed_copies", e.ed_copies, 1, 99);
    lies(*s, "ed_firma", e.ed_firma);
    lies(*s, "cb_firma", e.cb_firma);
    lies(*s, "ed_strasse", e.ed_strasse);
    lies(*s, "cb_strasse", e.cb_strasse);
    lies(*s, "ed_ort", e.ed_ort);
    lies(*s, "cb_ort", e.cb_ort);
    lies(*s, "ed_telefon", e.ed_telefon);
    lies(*s, "cb_telefon", e.cb_telefon);
    lies(*s, "ed_firmennummer", e.ed_firmennummer);
    lies(*s, "cb_firmennummer", e.cb_firmennummer);
    lies(*s, "ed_angestellter", e.ed_angestellter);
    lies(*s, "cb_angestellter", e.cb_angestellter);
    lies(*s, "ed_floskel1", e.ed_floskel1);
    lies(*s, "ed_floskel2", e.ed_floskel2);
    lies(*s, "cb_floskel", e.cb_floskel);
    lies(*s, "cb_datum", e.cb_datum);
    lies(*s, "cb_renummer", e.cb_renummer);
    // The type is named because the plain 1 is an int while the field is a qint64, and the
    // template could not deduce one T from both.
    lies_zahl<qint64>(*s, "ed_renummer", e.ed_renummer, 1, renummer_hoechste);
    lies(*s, "cb_mwst", e.cb_mwst);
    lies(*s, "ed_taxname", e.ed_taxname);
    lies(*s, "cb_epsondrucker", e.cb_epsondrucker);
    lies(*s, "cb_abschneiden", e.cb_abschneiden);
    lies(*s, "cb_registrierkassa", e.cb_registrierkassa);
    lies_zahl(*s, "rg_impuls", e.rg_impuls, 0, 9);
    lies(*s, "ed_cutter", e.ed_cutter);
    lies(*s, "ed_kassa", e.ed_kassa);
    // The prefix comes from memory, not from the registry, so a new program start brings back the
    // initial text.
    e.ed_rechnung = rechnung_praefix();
    return e;
}

// Values are stored unchecked; the ranges apply on reading. A number out of range is therefore
// written, but the next read ignores it and falls back to the default. A setting added here needs
// its counterpart in belegeinstellungen_lesen.
void belegeinstellungen_schreiben(const TBelegeinstellungen& e)
{
    auto s = registry();
    auto w = [&](const char* name, const QVariant& v) { s->setValue(schluessel(name), v); };
    w("cb_drucker", e.cb_drucker);
    w("cb_papier", e.cb_papier);
    w("cb_zufuhr", e.cb_zufuhr);
    w("ed_kopf", e.ed_kopf);
    w("ed_fuss", e.ed_fuss);
    w("ed_links", e.ed_links);
    w("ed_copies", e.ed_copies);
    w("ed_firma", e.ed_firma);
    w("cb_firma", e.cb_firma);
    w("ed_strasse", e.ed_strasse);
    w("cb_strasse", e.cb_strasse);
    w("ed_ort", e.ed_ort);
    w("cb_ort", e.cb_ort);
    w("ed_telefon", e.ed_telefon);
    w("cb_telefon", e.cb_telefon);
    w("ed_firmennummer", e.ed_firmennummer);
    w("cb_firmennummer", e.cb_firmennummer);
    w("ed_angestellter", e.ed_angestellter);
    w("cb_angestellter", e.cb_angestellter);
    w("ed_floskel1", e.ed_floskel1);
    w("ed_floskel2", e.ed_floskel2);
    w("cb_floskel", e.cb_floskel);
    w("cb_datum", e.cb_datum);
    w("cb_renummer", e.cb_renummer);
    w("ed_renummer", e.ed_renummer);
    w("cb_mwst", e.cb_mwst);
    w("ed_taxname", e.ed_taxname);
    w("cb_epsondrucker", e.cb_epsondrucker);
    w("cb_abschneiden", e.cb_abschneiden);
    w("cb_registrierkassa", e.cb_registrierkassa);
    w("rg_impuls", e.rg_impuls);
    w("ed_cutter", e.ed_cutter);
    w("ed_kassa", e.ed_kassa);
    // Pushes the values to the permanent store now, without waiting for QSettings to do it later.
    s->sync();
    rechnung_praefix() = e.ed_rechnung;
}

// The position in this list is the value of rg_impuls and the index in kassazeichen, so both must
// keep the same order: entry 7, "CD 2  150  ms", belongs to the letter c.
QStringList impuls_texte()
{
    return {QStringLiteral("CD 1  50   ms"), QStringLiteral("CD 1  100  ms"), QStringLiteral("CD 1  150  ms"),
            QStringLiteral("CD 1  200  ms"), QStringLiteral("CD 1  250  ms"), QStringLiteral("CD 2  50   ms"),
            QStringLiteral("CD 2  100  ms"), QStringLiteral("CD 2  150  ms"), QStringLiteral("CD 2  200  ms"),
            QStringLiteral("CD 2  250  ms")};
}

// An impulse outside 0..9 is treated as 0 and gives A, which keeps the index inside the array.
QChar kassazeichen(int impuls)
{
    static const char zeichen[] = "ABCDEabcde";
    if (impuls < 0 || impuls > 9)
        impuls = 0;
    return QLatin1Char(zeichen[impuls]);
}

QString TGeld::format(double betrag) const
{
    return betrag_format(betrag, faktor, zwei);
}

double TGeld::runden(double betrag) const
{
    return betrag_runden(betrag, faktor);
}

TGeld geld_aktuell()
{
    return {programmwerte().rundungsfaktor, programmwerte().zwei_nachkommastellen};
}

// Lower-case letters count too; any other character has the rate 0.
double TMwstsaetze::satz(QChar buchstabe) const
{
    switch (buchstabe.toUpper().unicode()) {
    case 'A': return a;
    case 'B': return b;
    case 'C': return c;
    default: return 0;
    }
}

TMwstsaetze mwstsaetze_lesen(QSqlDatabase db)
{
    // A missing settings row or an empty rate is not 0 %: the caller must not print it as such.
    QSqlQuery q = abfrage(QStringLiteral("SELECT MWST_A, MWST_B, MWST_C FROM Kennzahlen"), db);
    ausfuehren(q);
    if (!q.next())
        throw TDatenbankfehler(QStringLiteral("Kennzahlen: no row"));
    for (int i = 0; i < 3; ++i)
        if (q.isNull(i))
            throw TDatenbankfehler(QStringLiteral("Kennzahlen.MWST_%1: empty").arg(QChar(u'A' + i)));
    return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
}

// The tax is contained in brutto, not added to it: 120 at 20 % gives 20 * 120 / 120 = 20. A rate
// of -100 would divide by zero.
double mwst_betrag(double brutto, double satz, const TGeld& geld)
{
    if (satz == -100)
        return 0;
    return geld.runden(satz * brutto / (100 + satz));
}

// One prepared query serves all articles, and an article already found is not asked for again.
// Articles that are missing, have no letter or whose query fails stay out of the map, and
// rechnung_beleg then uses the letter from the row.
QHash<int, QChar> mwst_buchstaben_lesen(const std::vector<int>& artikel, QSqlDatabase db)
{
    QHash<int, QChar> r;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT MWST FROM Artikeln WHERE Artikelnummer = :partikel"));
    for (int id : artikel) {
        if (r.contains(id))
            continue;
        q.bindValue(QStringLiteral(":partikel"), id);
        if (q.exec() && q.next()) {
            const QString m = q.value(0).toString().trimmed();
            if (!m.isEmpty())
                r.insert(id, m.at(0).toUpper());
        }
        // Releases the result before the next article is bound to the same query.
        q.finish();
    }
    return r;
}

// Characters per line. Wrapping and the separator lines both rely on it, so they always span the
// same width.
int strichbreite(bool epson)
{
    return epson ? 40 : 28;
}

QString strich(bool epson, QChar zeichen)
{
    return QString(strichbreite(epson), zeichen);
}

TBeleg rechnung_beleg(const TRechnungsbon& bon, const TBelegumgebung& u)
{
    const TBelegeinstellungen& e = u.einstellungen;
    TBeleg b;
    b.breite = strichbreite(u.epson);
    b.kopien = kopien(e.ed_copies);
    // The bill number comes from the settings, not from bon; renummer_nach_druck gives the one to
    // follow.
    b.titel = e.ed_rechnung + QLatin1Char(' ') + QString::number(e.ed_renummer);
    kopf(b, u, kurzdatum(bon.moment), e.ed_renummer);
    b.zeilen.push_back(zeile(bon.tischlabel + QLatin1Char(' ') + QString::number(bon.tisch)));
    if (!bon.spieler.empty()) {
        b.zeilen.push_back(zeile(strich(u.epson)));
        for (const TBonspieler& s : bon.spieler) {
            postenzeilen(b, s.Name, QString(), u.geld.format(s.Betrag));
            // Carried-over amounts get a line of their own below the player, and only when there
            // is one.
            if (s.Uebertrag != 0)
                b.zeilen.push_back(zeile(bon.uebertrag_titel, u.geld.format(s.Uebertrag)));
        }
        b.zeilen.push_back(zeile(strich(u.epson)));
        b.zeilen.push_back(fett(bon.waehrung, u.geld.format(bon.betragtisch)));
    }
    if (!bon.artikel.empty()) {
        b.zeilen.push_back(zeile(u.drinks_snacks));
        b.zeilen.push_back(zeile(strich(u.epson)));
        // Gross sums per rate letter from the unrounded prices; rounding happens once, on the
        // finished tax amount. The printed item lines instead round the unit price before
        // multiplying.
        double basis[3] = {0, 0, 0};
        for (const TBonartikel& a : bon.artikel) {
            // The narrow receipt printer shows a discount only where there is one.
            QString angaben;
            if (!u.epson || a.Rabatt != 0)
                angaben = QLocale().toString(a.Rabatt, 'f', 1) + QLatin1Char('%') + QLatin1Char(' ');
            angaben += a.MWST + QLatin1Char(' ') + QString::number(a.Menge);
            postenzeilen(b, a.Artikel, angaben, u.geld.format(u.geld.runden(a.Betrag) * a.Menge));
            // The article master decides the rate, not the copy in the row.
            const QChar m = u.buchstaben.value(a.ArtikelID, a.MWST.isEmpty() ? QChar() : a.MWST.at(0).toUpper());
            // An article with another letter or none is still printed and charged, but enters no
            // tax base.
            const int i = m == QLatin1Char('A') ? 0 : m == QLatin1Char('B') ? 1 : m == QLatin1Char('C') ? 2 : -1;
            if (i >= 0)
                basis[i] += a.Betrag * a.Menge;
        }
        b.zeilen.push_back(zeile(strich(u.epson)));
        b.zeilen.push_back(fett(bon.waehrung, u.geld.format(bon.drinksundsnacks)));
        const double betraege[3] = {mwst_betrag(basis[0], u.saetze.a, u.geld),
                                    mwst_betrag(basis[1], u.saetze.b, u.geld),
                                    mwst_betrag(basis[2], u.saetze.c, u.geld)};
        mwst_zeilen(b, u, betraege);
    }
    // The grand total is printed even when both the player and the article sections are missing.
    b.zeilen.push_back(zeile(strich(u.epson)));
    TBelegzeile summe = zeile(bon.waehrung, u.geld.format(bon.betrag));
    summe.gross = summe.fett = true;
    b.zeilen.push_back(summe);
    b.zeilen.push_back(zeile(strich(u.epson, QLatin1Char('='))));
    if (e.cb_angestellter)
        b.zeilen.push_back(zeile(e.ed_angestellter));
    floskeln(b, e, false);
    schnitt(b, u);
    return b;
}

TBeleg kassa_beleg(const TKassabon& bon, const TBelegumgebung& u)
{
    const TBelegeinstellungen& e = u.einstellungen;
    TBeleg b;
    b.breite = strichbreite(u.epson);
    b.kopien = kopien(e.ed_copies);
    b.titel = e.ed_rechnung + QLatin1Char(' ') + QString::number(bon.nummer);
    // The cash receipt uses a fixed date format, unlike the other slips, which follow the locale.
    // An invalid moment leaves the text empty, and kopf then skips the line.
    QString datum;
    if (bon.moment > 0) {
        const QDateTime z = aus_tageszahl(bon.moment);
        if (z.isValid())
            datum = z.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    }
    // kopf sets bill_nummer when it prints the number, so the flag can only be cleared after this
    // call.
    kopf(b, u, datum, bon.nummer);
    b.bill_nummer = false; // the cash sale numbers its receipts itself
    b.zeilen.push_back(zeile(strich(u.epson)));
    for (const TKassabonzeile& z : bon.zeilen)
        postenzeilen(b, z.Artikel, QLocale().toString(z.Menge) + QLatin1Char(' ') + z.MWST,
                     u.geld.format(u.geld.runden(z.Betrag) * z.Menge));
    b.zeilen.push_back(zeile(strich(u.epson)));
    b.zeilen.push_back(fett(bon.waehrung, u.geld.format(bon.gesamt)));
    // The tax amounts arrive finished with the sale and are only formatted here, not calculated
    // again from the lines.
    const double betraege[3] = {bon.mwst_a, bon.mwst_b, bon.mwst_c};
    mwst_zeilen(b, u, betraege);
    // On an Epson printer the first phrase comes first, otherwise the second.
    floskeln(b, e, !u.epson);
    schnitt(b, u);
    return b;
}

// An order slip has no company header, tax or total, and leaves the number of copies at the
// default of TBeleg.
TBeleg bestell_beleg(const TBestellbon& bon, const TBelegumgebung& u)
{
    TBeleg b;
    b.breite = strichbreite(u.epson);
    b.titel = bon.tischlabel + QLatin1Char(' ') + QString::number(bon.tisch);
    b.zeilen.push_back(zeile(bon.tischlabel + QLatin1Char(' ') + QString::number(bon.tisch)));
    const QString datum = kurzdatum(bon.zeit);
    if (!datum.isEmpty())
        b.zeilen.push_back(zeile(datum));
    for (const TBestellbonzeile& z : bon.zeilen)
        postenzeilen(b, z.Artikel, QString::number(z.Menge), u.geld.format(u.geld.runden(z.Betrag) * z.Menge));
    schnitt(b, u);
    return b;
}

// These lines carry their own font and size, and the slip is marked as having no margins. No cut
// is added.
TBeleg startend_beleg(int tisch, bool start, double moment, const TBelegumgebung& u)
{
    TBeleg b;
    b.breite = strichbreite(u.epson);
    b.raender = false;
    b.titel = start ? QStringLiteral("Start") : QStringLiteral("End");
    // Takes the line by value, so firma itself stays unchanged.
    auto arial = [](TBelegzeile z, int punkt) {
        z.schrift = QStringLiteral("Arial");
        z.punkt = punkt;
        return z;
    };
    TBelegzeile firma = mittig(u.einstellungen.ed_firma, true);
    b.zeilen.push_back(arial(firma, 18));
    b.zeilen.push_back(arial(zeile(QStringLiteral("Table Nr.: ") + QString::number(tisch)), 14));
    b.zeilen.push_back(arial(zeile(start ? QStringLiteral("Start") : QStringLiteral("End")), 14));
    const QString datum = kurzdatum(moment);
    if (!datum.isEmpty())
        b.zeilen.push_back(arial(zeile(datum), 14));
    return b;
}

// Only a printed bill uses up its number. After renummer_hoechste the count starts again at 1, and
// a number already above the limit does the same.
qint64 renummer_nach_druck(qint64 nummer, bool gedruckt)
{
    if (!gedruckt)
        return nummer;
    return nummer >= renummer_hoechste ? 1 : nummer + 1;
}
