#pragma once
// The waiting list: guests and members waiting for a table of a wished type,
// the free tables that can serve them, and the checks before a waiting
// person is handed to the player window.
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "core/datenbank.h"
#include "core/ergebnis.h"

struct TWarteeintrag
{
    qint64 id = -1; // the row, -1 for a new one
    QString Tischbezeichnung;
    int Mitglied = -1; // -1: a guest
    QString Name;
    double Zeit = 0.0;
    bool operator==(const TWarteeintrag&) const = default;
};

// A table of a wished type that is not active, once per wished type.
struct TFreierTisch
{
    QString Tischbezeichnung;
    int Tischnummer = 0;
    int Abrechnungsart = 0;
    bool operator==(const TFreierTisch&) const = default;
};

// Reasons of refused operations.
enum : int {
    warteliste_mitglied_fehlt = 1, // daten(0): the number
    warteliste_tischtyp_ungleich = 2,
    warteliste_eintrag_fehlt = 3,
    warteliste_name_zu_lang = 4,
};
inline constexpr int warteliste_namenslaenge = 60;
// Member numbers a user may type: -1 (a guest) or a positive number.
inline constexpr int warteliste_mitglied_min = -1;
inline constexpr int warteliste_mitglied_max = 999999999;

// In the order they came, the oldest first.
std::vector<TWarteeintrag> warteliste_lesen(QSqlDatabase db = rudovavo());
// Grouped by wished type, table number and billing kind, so each free table
// shows once per wished type however many wait for it.
std::vector<TFreierTisch> freie_tische_fuer_wartende(QSqlDatabase db = rudovavo());

// The name a member number gives: the member's Nachname, or "falsche Nummer!"
// (language 0) / "wrong number!" when there is no such member; nullopt for -1.
std::optional<QString> name_fuer_mitglied(int mitglied, int sprache, QSqlDatabase db = rudovavo());

// Checks and writes a waiting row (id -1 appends it); the member, when one is
// given, must exist. Sets eintrag.id of a new row.
TErgebnis warteeintrag_speichern(TWarteeintrag& eintrag, QSqlDatabase db = rudovavo());
TErgebnis warteeintrag_loeschen(qint64 id, QSqlDatabase db = rudovavo());

// Whether a waiting person may be handed to a free table: the types must be equal.
TErgebnis uebergabe_pruefen(const TWarteeintrag& eintrag, const TFreierTisch& tisch);
