#pragma once
// Passwords and card secrets are kept only as salted, slow hashes (Argon2id
// through libsodium). A clear text never leaves the function that got it.
#include <QString>

// The hash of a clear text in libsodium's string form ("$argon2id$...").
// Each call salts anew, so two hashes of one text differ. Empty on failure
// (out of memory); callers treat that as "not stored".
QString geheimnis_hashen(const QString& klartext);

// True when the clear text matches the stored hash. A value that is not a
// hash never matches (a stored clear text is not compared as text).
bool geheimnis_pruefen(const QString& klartext, const QString& hash);

// True when the stored value is a hash of this module (starts "$argon2id$").
bool ist_gehasht(const QString& wert);

// A random secret for a staff card: printable characters without blanks
// (a card field is padded with blanks in front and trimmed when read), from
// the operating system's random source.
QString kartengeheimnis_erzeugen(int laenge = 30);
