/*
 * Carries TBodeneinstellungen to and from the store that registry() hands out. Reading starts from
 * a default-built struct and overwrites a field only when the stored value passes its check, so
 * the defaults live in the struct alone. Both directions build their keys with schluessel(), so a
 * renamed key must change on both sides.
 */
#include "floor/bodeneinstellungen.h"

#include "core/programmwerte.h"

namespace {
QString schluessel(const char* name)
{
    return fenstergruppe(QStringLiteral("frm_tischeverwaltung")) + QLatin1Char('/') + QLatin1String(name);
}

void lies_bool(QSettings& s, const char* name, bool& ziel)
{
    const QVariant v = s.value(schluessel(name));
    if (v.isValid())
        ziel = v.toBool();
}

// A missing or non-numeric entry leaves ok false. A stored ed_plusminus of 0 is a number but lies
// below 1, so the field stays at 20.
void lies_int(QSettings& s, const char* name, int& ziel, int von, int bis)
{
    bool ok = false;
    const int w = s.value(schluessel(name)).toInt(&ok);
    if (ok && w >= von && w <= bis)
        ziel = w;
}
}

TBodeneinstellungen bodeneinstellungen_lesen()
{
    TBodeneinstellungen e;
    auto s = registry();
    lies_bool(*s, "cb_lichtautomatik", e.cb_lichtautomatik);
    lies_bool(*s, "cb_abkuerzen", e.cb_abkuerzen);
    lies_bool(*s, "werte_gesperrt", e.werte_gesperrt);
    lies_int(*s, "rg_ts", e.rg_ts, 0, 1);
    lies_int(*s, "ed_bonuslevel", e.ed_bonuslevel, 0, 100);
    lies_int(*s, "ed_plusminus", e.ed_plusminus, 1, 100);
    const QColor farbe(s->value(schluessel("cb_background")).toString());
    if (farbe.isValid())
        e.cb_background = farbe;
    const QVariant pos = s->value(schluessel("pnl_motivation"));
    if (pos.canConvert<QPoint>() && pos.toPoint().x() >= 0 && pos.toPoint().y() >= 0)
        e.pnl_motivation = pos.toPoint();
    return e;
}

void bodeneinstellungen_schreiben(const TBodeneinstellungen& e)
{
    auto s = registry();
    s->setValue(schluessel("cb_lichtautomatik"), e.cb_lichtautomatik);
    s->setValue(schluessel("cb_abkuerzen"), e.cb_abkuerzen);
    s->setValue(schluessel("werte_gesperrt"), e.werte_gesperrt);
    s->setValue(schluessel("rg_ts"), e.rg_ts);
    s->setValue(schluessel("ed_bonuslevel"), e.ed_bonuslevel);
    s->setValue(schluessel("ed_plusminus"), e.ed_plusminus);
    s->setValue(schluessel("cb_background"), e.cb_background.name());
    // Negative coordinates stand for the default place: the entry is removed, and the next read
    // finds nothing and leaves (-1, -1).
    if (e.pnl_motivation.x() >= 0 && e.pnl_motivation.y() >= 0)
        s->setValue(schluessel("pnl_motivation"), e.pnl_motivation);
    else
        s->remove(schluessel("pnl_motivation"));
}
