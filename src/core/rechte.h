#pragma once
// The rights of the user who is logged in, as the Rechte table holds them.
// The login fills them; every window and every guarded action asks here.
// Until the first login every right is granted (the administrator without a
// login at start).
#include <QString>
#include <QStringList>
#include <array>

enum class TRecht {
    Starten, Schnellabrechnung, Schnellabrechnungprozent, Abrechnung, Stoppen, Neutralisieren,
    Loeschen, Lichteinundaus, DrinksundSnacks, Statistikloeschen, Chipkarte, Mitglieder,
    Kenngroessen, Stundensaetze, Spieldauer, Artikelstamm, Tischverwaltung, Tagesabschluss,
    Abschluesse, Tischlichtsteuerung, Gruppenschaltung, Schalttafel, Etiketten, Tischfarben,
    Laenderwahl, Tischstatistik, Archiv, Inventar, Lohnkalkulation, Protokoll, Button1,
    Button2, Button3, Benutzerrechte,
    anzahl
};

struct TBenutzerrechte
{
    QString benutzer = QStringLiteral("Administrator");
    bool administrator = true;
    std::array<bool, size_t(TRecht::anzahl)> recht;

    TBenutzerrechte() { recht.fill(true); }
    bool hat(TRecht r) const { return administrator || recht[size_t(r)]; }
};

// The field names of the Rechte table in the order of TRecht.
const QStringList& rechtefeldnamen();

TBenutzerrechte& aktuelle_rechte();
inline bool hat_recht(TRecht r) { return aktuelle_rechte().hat(r); }
