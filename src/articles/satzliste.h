#pragma once
// A list of records that a window browses and edits one at a time, the way
// a data-aware grid with navigator and edit fields works: browse, edit the
// selected row or a new one, then post or cancel. The window holds the
// widgets; this class holds the rows, the selection and the state, and does
// the database work, so the rules can be tested without any window.
#include <QList>
#include <QString>
#include <optional>

#include "core/datenbank.h"
#include "core/dialoge.h"

enum class TSatzzustand { geschlossen, lesen, bearbeiten, einfuegen };

template <class T>
class TSatzliste
{
public:
    virtual ~TSatzliste() = default;

    // Reads the rows; the selection stays on the row with the same key when
    // there is one, else on the same position (clamped).
    void oeffnen()
    {
        if (const T* a = aktueller())
            oeffnen_bei(schluessel(*a));
        else
            oeffnen_bei(std::nullopt);
    }
    void schliessen()
    {
        m_saetze.clear();
        m_position = -1;
        m_zustand = TSatzzustand::geschlossen;
    }

    bool offen() const { return m_zustand != TSatzzustand::geschlossen; }
    bool leer() const { return m_saetze.isEmpty(); }
    bool geaendert() const { return m_zustand == TSatzzustand::bearbeiten || m_zustand == TSatzzustand::einfuegen; }
    TSatzzustand zustand() const { return m_zustand; }
    const QList<T>& saetze() const { return m_saetze; }
    int position() const { return m_position; }
    const T* aktueller() const
    {
        return (m_position >= 0 && m_position < m_saetze.size()) ? &m_saetze.at(m_position) : nullptr;
    }
    // The record a new row starts with, while one is being inserted.
    const std::optional<T>& neuer() const { return m_neu; }

    // Selects another row; only while nothing is pending.
    bool gehe_zu(int position)
    {
        if (m_zustand != TSatzzustand::lesen || position < 0 || position >= m_saetze.size())
            return false;
        m_position = position;
        return true;
    }

    // The user changed a field of the selected row.
    void bearbeiten()
    {
        if (m_zustand == TSatzzustand::lesen && aktueller())
            m_zustand = TSatzzustand::bearbeiten;
    }

    // Starts a new row; nullopt when the list is closed or something is pending.
    std::optional<T> neu()
    {
        if (m_zustand != TSatzzustand::lesen)
            return std::nullopt;
        std::optional<T> satz = neuer_satz();
        if (!satz)
            return std::nullopt;
        m_neu = satz;
        m_zustand = TSatzzustand::einfuegen;
        return m_neu;
    }

    // Posts the pending row. A refused or failed post leaves the row pending;
    // its reason is shown unless still. Nothing pending: nothing happens (true).
    bool uebernehmen(const T& satz, bool still = false)
    {
        if (!geaendert())
            return true;
        const QString fehler = pruefen(satz);
        if (!fehler.isEmpty()) {
            if (!still)
                dialoge().meldung(fehler);
            return false;
        }
        try {
            if (m_zustand == TSatzzustand::einfuegen)
                einfuegen(satz);
            else
                aendern(*aktueller(), satz);
        } catch (const TDatenbankfehler& f) {
            if (!still)
                dialoge().meldung(schreibfehler_text(f));
            return false;
        }
        m_neu.reset();
        m_zustand = TSatzzustand::lesen;
        oeffnen_bei(schluessel(satz));
        return true;
    }

    void abbrechen()
    {
        if (!geaendert())
            return;
        m_neu.reset();
        m_zustand = TSatzzustand::lesen;
    }

    // Asks with the given text (Yes/No); on Yes deletes the selected row, or
    // drops the row being inserted. false when nothing was deleted.
    bool loeschen(const QString& frage)
    {
        if (!offen() || (leer() && m_zustand != TSatzzustand::einfuegen))
            return false;
        if (!dialoge().frage(frage))
            return false;
        if (m_zustand == TSatzzustand::einfuegen) {
            abbrechen();
            return true;
        }
        const T weg = *aktueller();
        try {
            entfernen(weg);
        } catch (const TDatenbankfehler& f) {
            dialoge().meldung(schreibfehler_text(f));
            return false;
        }
        m_neu.reset();
        m_zustand = TSatzzustand::lesen;
        oeffnen_bei(std::nullopt);
        return true;
    }

    // Closing: a pending row is posted, or dropped without a word when that fails.
    void schliessen_mit(const T& puffer)
    {
        if (geaendert() && !uebernehmen(puffer, true))
            abbrechen();
        schliessen();
    }

protected:
    virtual QList<T> lesen() = 0;
    // The new row's first values; nullopt refuses the new row.
    virtual std::optional<T> neuer_satz() = 0;
    // Empty when the row may be posted, else the message to show.
    virtual QString pruefen(const T&) { return {}; }
    virtual void einfuegen(const T& satz) = 0;
    virtual void aendern(const T& alt, const T& neu) = 0;
    virtual void entfernen(const T& satz) = 0;
    virtual int schluessel(const T& satz) const = 0;
    // What the user sees when the database refuses a write.
    virtual QString schreibfehler_text(const TDatenbankfehler& f) const { return f.text(); }

private:
    void oeffnen_bei(std::optional<int> schluessel_behalten)
    {
        const int alte_position = m_position;
        m_saetze = lesen();
        if (m_zustand == TSatzzustand::geschlossen)
            m_zustand = TSatzzustand::lesen;
        m_position = -1;
        if (schluessel_behalten) {
            for (int i = 0; i < m_saetze.size(); ++i)
                if (schluessel(m_saetze.at(i)) == *schluessel_behalten) {
                    m_position = i;
                    break;
                }
        }
        if (m_position < 0 && !m_saetze.isEmpty())
            m_position = qBound(0, alte_position, int(m_saetze.size()) - 1);
    }

    QList<T> m_saetze;
    int m_position = -1;
    TSatzzustand m_zustand = TSatzzustand::geschlossen;
    std::optional<T> m_neu;
};
