#include "core/programmstart.h"
#include "core/benutzerwerte.h"
#include "core/archiv.h"
#include "core/benachrichtiger.h"
#include "core/datenbank.h"
#include "core/dienste.h"
#include "core/einstellungen.h"
#include "core/einzelinstanz.h"
#include "core/haushalt.h"
#include "core/programmwerte.h"
#include "core/texte.h"
#include "core/uhr.h"

TProgrammstart::TProgrammstart(QString programmordner, QString sperrdatei)
    : m_programmordner(std::move(programmordner)), m_sperrdatei(std::move(sperrdatei))
{
}

// the workers are waited for before the lock goes
TProgrammstart::~TProgrammstart() = default;

bool TProgrammstart::schritt(TStartschritt s, TErgebnis e)
{
    m_protokoll.append({s, std::move(e)});
    return m_protokoll.constLast().ergebnis.ok();
}

const TErgebnis* TProgrammstart::ergebnis(TStartschritt s) const
{
    for (const TStartprotokoll& p : m_protokoll)
        if (p.schritt == s)
            return &p.ergebnis;
    return nullptr;
}

const TStartprotokoll* TProgrammstart::abbruch() const
{
    return m_abgebrochen && !m_protokoll.isEmpty() ? &m_protokoll.constLast() : nullptr;
}

bool TProgrammstart::vor_den_fenstern()
{
    // Before anything else: one running copy per user.
    m_instanz = std::make_unique<TEinzelinstanz>(m_sperrdatei.isEmpty() ? TEinzelinstanz::standardpfad()
                                                                         : m_sperrdatei);
    if (!schritt(TStartschritt::einzelinstanz,
                 m_instanz->sperren() ? TErgebnis::erfolg() : TErgebnis::fehler(grund_start_laeuft_bereits))) {
        m_instanz.reset();
        m_abgebrochen = true;
        return false;
    }
    // A database restored from a backup takes the live one's place now, before
    // anything opens it; when it cannot, the live one is used as it is.
    QString warum;
    schritt(TStartschritt::wiederherstellung, wiederherstellung_anwenden(m_programmordner, &warum)
                                                  ? TErgebnis::erfolg()
                                                  : TErgebnis::fehler(grund_start_wiederherstellung, {warum}));
    try {
        datenbank_oeffnen(m_programmordner);
    } catch (const TDatenbankfehler& f) {
        schritt(TStartschritt::datenbank, TErgebnis::fehler(grund_datenbank, {f.text()}));
        m_abgebrochen = true;
        return false;
    }
    return schritt(TStartschritt::datenbank, TErgebnis::erfolg());
}

bool TProgrammstart::erstanzeige(const TStarthaken& haken)
{
    if (!vor_dem_ersten_bild(haken))
        return false;
    nach_dem_ersten_bild(haken);
    return true;
}

bool TProgrammstart::vor_dem_ersten_bild(const TStarthaken& haken)
{
    TProgrammwerte& werte = programmwerte();
    gemeinsame_woerter() = TGemeinsameWoerter{};
    werte.schaltwartezeit = 10;
    schritt(TStartschritt::grundwerte, TErgebnis::erfolg());

    // The basic settings once per user, whether confirmed or not.
    if (!benutzerwerte().basiseinstellungen_gezeigt()) {
        benutzerwerte().basiseinstellungen_gezeigt_setzen();
        if (haken.basiseinstellungen)
            haken.basiseinstellungen();
    }
    schritt(TStartschritt::basiseinstellungen, TErgebnis::erfolg());

    if (haken.sprache)
        haken.sprache(sprache_lesen());
    schritt(TStartschritt::sprache, TErgebnis::erfolg());

    // A database error in these steps breaks off the start: the window says
    // what failed and the program ends instead of running on half-started.
    TStartschritt aktuell = TStartschritt::geldgenauigkeit;
    try {
        geldgenauigkeit_uebernehmen();
        schritt(aktuell, TErgebnis::erfolg());

        aktuell = TStartschritt::waehrung;
        werte.waehrung = waehrung_lesen();
        Q_EMIT benachrichtiger().waehrung_geaendert(werte.waehrung);
        schritt(aktuell, TErgebnis::erfolg());

        // quick start 2 until the stored switches are read; what cannot be read keeps its default
        aktuell = TStartschritt::optionen;
        TOptionen vorher;
        vorher.rg_schnellstart = 2;
        werte.optionen = vorher;
        werte.optionen = optionen_lesen(TOptionen{});
        schritt(aktuell, TErgebnis::erfolg());

        aktuell = TStartschritt::kartenleser;
        kartenleser_flags_uebernehmen();
        schritt(aktuell, TErgebnis::erfolg());

        aktuell = TStartschritt::anmeldung;
        werte.angemeldeter_benutzer = QStringLiteral("Administrator");
        if (administrator_login_noetig()) {
            werte.anmeldung_erfolgreich = false;
            // without a login window nobody gets in unchecked
            if (!haken.anmelden || !haken.anmelden()) {
                schritt(aktuell, TErgebnis::fehler(grund_start_kein_anmeldefenster));
                m_abgebrochen = true;
                return false;
            }
            if (!werte.anmeldung_erfolgreich) {
                schritt(aktuell, TErgebnis::fehler(grund_start_nicht_angemeldet));
                m_abgebrochen = true;
                return false;
            }
        }
        schritt(aktuell, TErgebnis::erfolg());
    } catch (const TDatenbankfehler& f) {
        schritt(aktuell, TErgebnis::fehler(grund_datenbank, {f.text()}));
        m_abgebrochen = true;
        return false;
    }
    return true;
}

void TProgrammstart::nach_dem_ersten_bild(const TStarthaken& haken)
{
    // Damaged pages are looked for beside the rest of the start, so a large
    // file does not hold it up; the window reports what is found.
    m_pruefung = std::make_unique<TDatenbankpruefung>(rudovavo());
    schritt(TStartschritt::pruefung, TErgebnis::erfolg());

    // Housekeeping in a worker of its own and in small steps: after years
    // without a start it has a million rows to delete, and the window answers
    // and the counter writes meanwhile. A failure is reported by the run and
    // the program goes on with the old rows.
    try {
        m_haushalt = std::make_unique<THaushaltslauf>(jetzt(), monatsrabatt_tage_lesen());
        schritt(TStartschritt::haushalt, TErgebnis::erfolg());
    } catch (const TDatenbankfehler& f) {
        schritt(TStartschritt::haushalt, TErgebnis::fehler(grund_datenbank, {f.text()}));
    }

    if (haken.licht)
        haken.licht();
    schritt(TStartschritt::licht, TErgebnis::erfolg());
}
