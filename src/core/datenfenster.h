#pragma once
// The skeleton every data window shares: a list of records shown one at a
// time (and usually in a grid), a record navigator, new / apply / delete /
// cancel / refresh, Enter as Tab, F9 for the translation editor, posting a
// pending edit before moving on or closing, and one place where database and
// device errors become a message instead of ending the program.
//
// A window derives from it and supplies the data through a few hooks; the
// records themselves are read and written by the logic module that owns the
// table. See docs/architecture.md for a worked example.
#include <QDialog>
#include <functional>

#include "core/datensatznavigator.h"
#include "core/ergebnis.h"
#include "core/sprachfenster.h"

class QTableView;

class TDatenfenster : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    enum class Zustand { lesen, bearbeiten, einfuegen };

    static QList<TDatensatznavigator::Knopf> alle_knoepfe();

    // klasse/fenster/liste/zeilen as for TSprachfenster; knoepfe: the
    // navigator buttons this window offers.
    TDatenfenster(const QString& klasse, const QString& fenster, const QString& liste, int zeilen,
                  QWidget* eltern = nullptr, const QList<TDatensatznavigator::Knopf>& knoepfe = alle_knoepfe());

    // What closing the window does with a pending edit: post it (a refused
    // post keeps the window open), drop it, or post it and drop it without a
    // word when the post is refused.
    enum class Schliessen { posten, verwerfen, posten_sonst_verwerfen };
    void beim_schliessen(Schliessen s) { m_schliessen = s; }

    Zustand zustand() const { return m_zustand; }
    bool geaendert_offen() const { return m_zustand != Zustand::lesen; }
    int aktuelle_zeile() const { return m_zeile; }
    TDatensatznavigator* navigator() const { return m_navigator; }

    // The actions of the navigator, callable from tests and shortcuts.
    // false when the action was refused (the reason has been shown).
    bool gehe_zu(int zeile);
    bool neu();
    bool anwenden();
    void abbrechen();
    bool loeschen();
    bool aktualisieren();

    // Runs a user action; a database or other error is shown as a message
    // headed by `was` and the window goes on. false when it failed.
    bool sicher(const QString& was, const std::function<void()>& aktion);

public Q_SLOTS:
    // Connect every edit field's "edited" signal here: browsing turns into editing.
    void geaendert();
    // Closing deals with a pending edit as beim_schliessen() says.
    void reject() override;

Q_SIGNALS:
    void zeile_gewechselt(int zeile);

protected:
    // ---- hooks ----
    // Re-reads the records from the owning logic module.
    virtual void liste_laden() = 0;
    virtual int satzanzahl() const = 0;
    // Shows record `zeile` in the edit fields (-1: none, fields empty/disabled).
    virtual void satz_zeigen(int zeile) = 0;
    // Prepares the fields for a new record; false refuses the new record.
    virtual bool neu_vorbereiten() { return true; }
    // Posts the fields (neu: insert, else change the current record) through
    // the logic. Returns the outcome; on success the list is read again and
    // the window selects `zeile_nach_speichern()`.
    virtual TErgebnis satz_speichern(bool neu) = 0;
    // Deletes record `zeile` through the logic.
    virtual TErgebnis satz_loeschen(int zeile)
    {
        Q_UNUSED(zeile);
        return TErgebnis::erfolg();
    }
    // The Yes/No question before deleting record `zeile`; empty: no question.
    virtual QString loeschfrage(int zeile) const
    {
        Q_UNUSED(zeile);
        return {};
    }
    // Turns a refused outcome into the text shown; by default its first datum.
    virtual QString grund_text(const TErgebnis& e) const;
    // The row to select after a successful post (default: the same row, or
    // the last one after an insert).
    virtual int zeile_nach_speichern(bool neu) const;
    // Called after every change of row or state (enable buttons, fields).
    virtual void zustand_geaendert() {}
    // Drops pending changes the window keeps outside its edit fields (a grid
    // model's edited rows) before the row is shown again on cancel.
    virtual void verwerfen() {}

    // A grid that shows the list: its current row follows the window's and a
    // click on a row moves there (posting a pending edit first).
    void grid_verbinden(QTableView* grid);
    // Reads the list and shows the first row (call at the end of the constructor
    // of the derived window, or in showEvent).
    void starten(int zeile = 0);

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void navigator_geklickt(TDatensatznavigator::Knopf k);
    void anzeigen(int zeile);
    void knoepfe_freigeben();
    bool offenes_posten();
    bool schliessen_erlaubt();

    TDatensatznavigator* m_navigator = nullptr;
    QTableView* m_grid = nullptr;
    Zustand m_zustand = Zustand::lesen;
    int m_zeile = -1;
    bool m_im_wechsel = false;
    Schliessen m_schliessen = Schliessen::posten;
};
