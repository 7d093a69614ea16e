#pragma once
// The program's start as a sequence of steps in their fixed order. Each step
// does its work and records its outcome; the windows a step needs (the
// first-start settings, the start-up login, the light start) and the language
// switch of the windows are reached through hooks, so the whole sequence runs
// and is tested without a screen. The main window only shows the outcomes.
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "core/ergebnis.h"

class TDatenbankpruefung;
class TEinzelinstanz;
class THaushaltslauf;

enum class TStartschritt
{
    einzelinstanz,      // one running copy per user
    wiederherstellung,  // a restored backup takes the live database's place
    datenbank,          // opened, created or migrated, checked
    grundwerte,         // shared words and the switching wait at their defaults
    basiseinstellungen, // the first start of this user
    sprache,            // the stored language
    geldgenauigkeit,    // rundungsfaktor and zwei_nachkommastellen
    waehrung,
    optionen,           // the option switches of the settings window
    kartenleser,        // the card terminal flags
    anmeldung,          // the administrator login, when asked for
    pruefung,           // damaged pages looked for in a worker
    haushalt,           // old rows deleted in a worker
    licht,              // the light hardware
};

// Reasons of the start (grund_datenbank carries the database's own text).
inline constexpr int grund_start_laeuft_bereits = 1;
inline constexpr int grund_start_wiederherstellung = 2; // daten(0): why; the live database stays
inline constexpr int grund_start_kein_anmeldefenster = 3;
inline constexpr int grund_start_nicht_angemeldet = 4;

struct TStartprotokoll
{
    TStartschritt schritt;
    TErgebnis ergebnis;
};

// What the sequence asks of the windows. An empty hook is skipped.
struct TStarthaken
{
    std::function<void()> basiseinstellungen;  // shows the first-start settings (modal)
    std::function<void(int sprache)> sprache;  // applies the stored language number to the windows
    std::function<bool()> anmelden;            // shows the start-up login (modal); false when there is none
    std::function<void()> licht;               // starts the light hardware
};

class TProgrammstart
{
public:
    // sperrdatei empty: the lock of this user (TEinzelinstanz::standardpfad)
    explicit TProgrammstart(QString programmordner, QString sperrdatei = {});
    ~TProgrammstart();
    TProgrammstart(const TProgrammstart&) = delete;
    TProgrammstart& operator=(const TProgrammstart&) = delete;

    // Before any window: the single-instance lock, a waiting restore, the
    // database. false when the program must end; the failing step says why.
    bool vor_den_fenstern();
    // At the main window's first showing: the steps from the defaults to the
    // light start. false when the program must end (the database failed, or
    // the required login did not succeed). The same as the two halves below.
    bool erstanzeige(const TStarthaken& haken);
    // The steps the first picture of the main window needs: defaults, basic
    // settings, language, precision, currency, options, card terminal flags,
    // login. false when the program must end.
    bool vor_dem_ersten_bild(const TStarthaken& haken);
    // The steps that can wait until the main window is painted, in their
    // order: the damaged-pages check and the housekeeping start their
    // workers, then the light starts.
    void nach_dem_ersten_bild(const TStarthaken& haken);

    const QList<TStartprotokoll>& protokoll() const { return m_protokoll; }
    // the outcome of a step that ran; nullptr when it did not run
    const TErgebnis* ergebnis(TStartschritt schritt) const;
    // the failed step that ended the sequence, nullptr when it went through
    const TStartprotokoll* abbruch() const;

    // started after the first picture; null before, or when it could not start
    THaushaltslauf* haushalt() const { return m_haushalt.get(); }
    TDatenbankpruefung* pruefung() const { return m_pruefung.get(); }

private:
    bool schritt(TStartschritt schritt, TErgebnis ergebnis);

    QString m_programmordner;
    QString m_sperrdatei;
    QList<TStartprotokoll> m_protokoll;
    bool m_abgebrochen = false;
    std::unique_ptr<TEinzelinstanz> m_instanz;
    std::unique_ptr<TDatenbankpruefung> m_pruefung;
    std::unique_ptr<THaushaltslauf> m_haushalt;
};
