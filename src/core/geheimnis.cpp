/*
 * Hashes clear texts, checks them against stored hashes and draws random card secrets, none of
 * which happens unless sodium_bereit() succeeds.
 */
#include "core/geheimnis.h"

#include <QByteArray>
#include <sodium.h>

namespace {

bool sodium_bereit()
{
    // Runs once, at the first call. sodium_init() gives 1 when the library was already
    // initialised, so only negative values count as failure.
    static const bool bereit = sodium_init() >= 0;
    return bereit;
}

const char argon2id_praefix[] = "$argon2id$";

} // namespace

QString geheimnis_hashen(const QString& klartext)
{
    if (!sodium_bereit())
        return {};
    QByteArray klar = klartext.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // Interactive limits: a counter PC answers a login in well under a second.
    const int rc = crypto_pwhash_str(hash, klar.constData(), size_t(klar.size()),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                     crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Overwrites the UTF-8 copy before the result is looked at, so a failed hash clears it too.
    sodium_memzero(klar.data(), size_t(klar.size()));
    if (rc != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool geheimnis_pruefen(const QString& klartext, const QString& hash)
{
    if (!sodium_bereit() || !ist_gehasht(hash))
        return false;
    const QByteArray h = hash.toLatin1();
    // STRBYTES includes the closing null, so a longer text cannot be a hash.
    if (h.size() >= int(crypto_pwhash_STRBYTES))
        return false;
    QByteArray klar = klartext.toUtf8();
    const int rc = crypto_pwhash_str_verify(h.constData(), klar.constData(), size_t(klar.size()));
    sodium_memzero(klar.data(), size_t(klar.size()));
    return rc == 0;
}

bool ist_gehasht(const QString& wert)
{
    return wert.startsWith(QLatin1String(argon2id_praefix));
}

QString kartengeheimnis_erzeugen(int laenge)
{
    if (laenge <= 0 || !sodium_bereit())
        return {};
    // 62 letters and digits: nothing a card reader or a blank-padded field
    // could mistake for padding.
    static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    s.reserve(laenge);
    for (int i = 0; i < laenge; ++i)
        s.append(QLatin1Char(zeichen[randombytes_uniform(sizeof(zeichen) - 1)]));
    return s;
}
