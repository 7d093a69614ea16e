#include "core/programmwerte.h"
#include "core/registrysperre.h"
#include "core/ruecksetzen.h"

TProgrammwerte& programmwerte()
{
    static TProgrammwerte werte;
    static const bool angemeldet = (ruecksetzer_anmelden([] { werte = TProgrammwerte{}; }), true);
    Q_UNUSED(angemeldet);
    return werte;
}

std::unique_ptr<QSettings> registry()
{
    auto s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVANTIX"),
                                         QStringLiteral("Cuebrix"));
    // a lock left by a killed process would make the next write wait 30 s
    verwaiste_sperre_entfernen(s->fileName());
    return s;
}

QString fenstergruppe(const QString& fenstername)
{
    return QStringLiteral("Fenster/") + fenstername;
}

QString waehrung_lesen()
{
    const QString w = registry()->value(reg_waehrung).toString();
    return w.isEmpty() ? QStringLiteral("US$") : w;
}

void waehrung_schreiben(const QString& text)
{
    registry()->setValue(reg_waehrung, text);
}

namespace {
const QString kenngroessen_gruppe = fenstergruppe(QStringLiteral("frm_kenngroessen"));

void lies_bool(QSettings& s, const char* name, bool& ziel)
{
    const QVariant v = s.value(QLatin1String(name));
    if (v.isValid() && (v.typeId() == QMetaType::Bool || v.canConvert<bool>()))
        ziel = v.toBool();
}
}

TOptionen optionen_lesen(const TOptionen& vorgabe)
{
    TOptionen o = vorgabe;
    auto s = registry();
    s->beginGroup(kenngroessen_gruppe);
    lies_bool(*s, "cb_abonichtteilen", o.cb_abonichtteilen);
    const QVariant gespeichert = s->value(QStringLiteral("rg_schnellstart"));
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

void optionen_schreiben(const TOptionen& o)
{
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
}
