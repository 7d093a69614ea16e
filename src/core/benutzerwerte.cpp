/*
 * Reads and writes the per-user values straight through registry() and keeps no copy of them, so a
 * getter shows what is stored at that moment. A setter compares the stored value with the new one,
 * writes, and only then emits geaendert, so a listener that reads back already gets the new value.
 * Readers replace missing or unusable entries with a fallback.
 */
#include "core/benutzerwerte.h"
#include "core/ruecksetzen.h"

namespace {
// Reading and writing share this constant, so both use the same group. It is set during static
// initialisation, so fenstergruppe() must not depend on anything main() sets up.
const QString kenngroessen_gruppe = fenstergruppe(QStringLiteral("frm_kenngroessen"));

// Leaves ziel as it was when the entry is missing or cannot become a bool, which is how the
// caller's default survives. Text follows the QVariant rules: "0", "false" and empty text give
// false, other text gives true.
void lies_bool(QSettings& s, const char* name, bool& ziel)
{
    const QVariant v = s.value(QLatin1String(name));
    if (v.isValid() && (v.typeId() == QMetaType::Bool || v.canConvert<bool>()))
        ziel = v.toBool();
}

// A field new in TOptionen must be added here as well as in optionen() and optionen_setzen(); left
// out here, its change would be stored but not announced.
bool gleiche_optionen(const TOptionen& a, const TOptionen& b)
{
    return a.cb_abonichtteilen == b.cb_abonichtteilen && a.rg_schnellstart == b.rg_schnellstart
        && a.cb_plzerfassen == b.cb_plzerfassen && a.cb_tarif_merken == b.cb_tarif_merken
        && a.cb_motivation == b.cb_motivation && a.cb_nurabgerechnete == b.cb_nurabgerechnete
        && a.cb_KeinMitglRabattHappyH == b.cb_KeinMitglRabattHappyH && a.cb_round5to10 == b.cb_round5to10
        && a.cb_printbegincard == b.cb_printbegincard && a.cb_printendcard == b.cb_printendcard;
}
}

TBenutzerwerte& benutzerwerte()
{
    static TBenutzerwerte werte;
    // The static flag makes the registration run once, however often the function is called; the
    // comma expression only supplies the value for it. The hook drops all connections to the
    // signals but leaves the stored values alone.
    static const bool angemeldet = (ruecksetzer_anmelden([] { werte.disconnect(); }), true);
    Q_UNUSED(angemeldet);
    return werte;
}

std::optional<int> TBenutzerwerte::gespeicherte_sprache() const
{
    bool ok = false;
    const QVariant v = registry()->value(reg_sprache);
    const int n = v.toInt(&ok);
    if (!v.isValid() || !ok)
        return std::nullopt;
    return n;
}

// A read that may write: with nothing usable stored it saves 99 and emits geaendert, so listeners
// can run inside this call. The next call finds the 99 and stays silent.
int TBenutzerwerte::sprache()
{
    if (const std::optional<int> n = gespeicherte_sprache())
        return *n;
    registry()->setValue(reg_sprache, 99);
    Q_EMIT geaendert(TWert::sprache);
    return 99;
}

void TBenutzerwerte::sprache_setzen(int sprache)
{
    // An empty optional equals no number, so a first choice is written and announced even when it
    // is 99.
    if (gespeicherte_sprache() == sprache)
        return;
    registry()->setValue(reg_sprache, sprache);
    Q_EMIT geaendert(TWert::sprache);
}

QString TBenutzerwerte::waehrung() const
{
    const QString w = registry()->value(reg_waehrung).toString();
    return w.isEmpty() ? QStringLiteral("US$") : w;
}

void TBenutzerwerte::waehrung_setzen(const QString& text)
{
    auto s = registry();
    // Has to be read before setValue, or the new text would be compared with itself. The isValid()
    // test below also announces an empty text stored where there was no entry.
    const QVariant vorher = s->value(reg_waehrung);
    s->setValue(reg_waehrung, text);
    if (!vorher.isValid() || vorher.toString() != text)
        Q_EMIT geaendert(TWert::waehrung);
}

TOptionen TBenutzerwerte::optionen(const TOptionen& vorgabe) const
{
    TOptionen o = vorgabe;
    auto s = registry();
    s->beginGroup(kenngroessen_gruppe);
    lies_bool(*s, "cb_abonichtteilen", o.cb_abonichtteilen);
    const QVariant gespeichert = s->value(QStringLiteral("rg_schnellstart"));
    // Three cases: a missing entry keeps the value of vorgabe, 0 to 2 are taken as stored, and
    // anything else, such as 7 or "abc", becomes 2.
    if (gespeichert.isValid()) {
        bool ok = false;
        const int schnell = gespeichert.toInt(&ok);
        o.rg_schnellstart = (ok && schnell >= 0 && schnell <= 2) ? schnell : 2;
    }
    lies_bool(*s, "cb_plzerfassen", o.cb_plzerfassen);
    lies_bool(*s, "cb_tarif_merken", o.cb_tarif_merken);
    lies_bool(*s, "cb_motivation", o.cb_motivation);
    lies_bool(*s, "cb_nurabgerechnete", o.cb_nurabgerechnete);
    lies_bool(*s, "cb_KeinMitglRabattHappyH", o.cb_KeinMitglRabattHappyH);
    lies_bool(*s, "cb_round5to10", o.cb_round5to10);
    lies_bool(*s, "cb_printbegincard", o.cb_printbegincard);
    lies_bool(*s, "cb_printendcard", o.cb_printendcard);
    return o;
}

void TBenutzerwerte::optionen_setzen(const TOptionen& o)
{
    // unchanged when a read already gives the new values
    const bool gleich = gleiche_optionen(optionen(TOptionen{}), o);
    auto s = registry();
    s->beginGroup(kenngroessen_gruppe);
    s->setValue(QStringLiteral("cb_abonichtteilen"), o.cb_abonichtteilen);
    s->setValue(QStringLiteral("rg_schnellstart"), o.rg_schnellstart);
    s->setValue(QStringLiteral("cb_plzerfassen"), o.cb_plzerfassen);
    s->setValue(QStringLiteral("cb_tarif_merken"), o.cb_tarif_merken);
    s->setValue(QStringLiteral("cb_motivation"), o.cb_motivation);
    s->setValue(QStringLiteral("cb_nurabgerechnete"), o.cb_nurabgerechnete);
    s->setValue(QStringLiteral("cb_KeinMitglRabattHappyH"), o.cb_KeinMitglRabattHappyH);
    s->setValue(QStringLiteral("cb_round5to10"), o.cb_round5to10);
    s->setValue(QStringLiteral("cb_printbegincard"), o.cb_printbegincard);
    s->setValue(QStringLiteral("cb_printendcard"), o.cb_printendcard);
    s->endGroup();
    // Judged by what a read gave before the writes. With 7 stored for rg_schnellstart, a read
    // gives 2, so saving 2 replaces the 7 without an announcement if the other options match.
    if (!gleich)
        Q_EMIT geaendert(TWert::optionen);
}

bool TBenutzerwerte::basiseinstellungen_gezeigt() const
{
    return registry()->value(reg_basiseinstellungen_gezeigt, false).toBool();
}

void TBenutzerwerte::basiseinstellungen_gezeigt_setzen()
{
    // The flag only goes from unset to true, so a repeated call neither writes nor emits.
    if (basiseinstellungen_gezeigt())
        return;
    auto s = registry();
    s->setValue(reg_basiseinstellungen_gezeigt, true);
    // Writes the flag out now instead of leaving it to the later automatic sync.
    s->sync();
    Q_EMIT geaendert(TWert::basiseinstellungen_gezeigt);
}
