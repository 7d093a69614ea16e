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
//
// A window that shows a second list following the row of its own (the
// articles of the selected group) adds a TDatenliste with its own hooks,
// navigator and grid through unterliste_anmelden().
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

#include "core/datensatznavigator.h"
#include "core/ergebnis.h"
#include "core/sprachfenster.h"

class QModelIndex;
class QTableView;
class TDatenfenster;

// One list of records of a data window: its row, its state (browsing,
// editing, inserting), its navigator and grid, and the actions on it.
class TDatenliste
{
public:
    enum class Zustand { lesen, bearbeiten, einfuegen };

    // The navigator is a child of the window; knoepfe: the buttons it offers.
    TDatenliste(TDatenfenster* fenster, const QList<TDatensatznavigator::Knopf>& knoepfe);
    virtual ~TDatenliste();
    TDatenliste(const TDatenliste&) = delete;
    TDatenliste& operator=(const TDatenliste&) = delete;

    Zustand zustand() const { return m_zustand; }
    bool geaendert_offen() const { return m_zustand != Zustand::lesen; }
    int aktuelle_zeile() const { return m_zeile; }
    TDatensatznavigator* navigator() const { return m_navigator; }
    TDatenfenster* fenster() const { return m_fenster; }

    // false when the action was refused (the reason has been shown).
    bool gehe_zu(int zeile);
    bool neu();
    bool anwenden();
    void abbrechen();
    bool loeschen();
    bool aktualisieren();
    // An edit field was changed by the user: browsing turns into editing.
    void geaendert();
    // Posts a pending edit (the lists that follow this one first); false
    // when a row stays pending.
    bool offenes_posten();
    // Posts a pending edit without a word; what is refused is dropped.
    void still_posten_oder_verwerfen();

    // A grid that shows the list: its current row follows the list's, and a
    // click on a row or moving there with the keys shows that row (posting a
    // pending edit first).
    void grid_verbinden(QTableView* grid);
    // Reads the list and shows row `zeile` (the first by default).
    void starten(int zeile = 0);

protected:
    // ---- hooks, as described at TDatenfenster ----
    virtual void liste_laden() = 0;
    virtual int satzanzahl() const = 0;
    virtual void satz_zeigen(int zeile) = 0;
    virtual bool neu_vorbereiten() { return true; }
    virtual TErgebnis satz_speichern(bool neu) = 0;
    virtual TErgebnis satz_loeschen(int zeile)
    {
        Q_UNUSED(zeile);
        return TErgebnis::erfolg();
    }
    virtual QString loeschfrage(int zeile) const
    {
        Q_UNUSED(zeile);
        return {};
    }
    virtual QString grund_text(const TErgebnis& e) const { return e.datum(0); }
    virtual int zeile_nach_speichern(bool neu) const { return neu ? satzanzahl() - 1 : m_zeile; }
    virtual void zustand_geaendert() {}
    virtual void zeile_gewechselt(int zeile) { Q_UNUSED(zeile); }
    virtual void verwerfen() {}
    // Before this list moves, posts or deletes: posts the lists that follow
    // its row; false keeps this list where it is.
    virtual bool vorher_posten() { return true; }

private:
    bool speichern(bool still);
    bool ausfuehren(bool still, const std::function<void()>& aktion);
    void navigator_geklickt(TDatensatznavigator::Knopf k);
    void anzeigen(int zeile);
    void grid_folgen();
    void knoepfe_freigeben();
    void laden();
    void im_grid_gewaehlt(const QModelIndex& i);

    TDatenfenster* m_fenster;
    TDatensatznavigator* m_navigator = nullptr;
    QTableView* m_grid = nullptr;
    Zustand m_zustand = Zustand::lesen;
    int m_zeile = -1;
    bool m_im_wechsel = false;
    bool m_maus = false; // a mouse press in the grid: its row is taken when the press is reported
    // what reaches this list from the window's widgets; cut when the list goes before them
    QList<QMetaObject::Connection> m_verbindungen;
    QList<QPointer<QObject>> m_waechter;
};

class TDatenfenster : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    using Zustand = TDatenliste::Zustand;

    static QList<TDatensatznavigator::Knopf> alle_knoepfe();

    // klasse/fenster/liste/zeilen as for TSprachfenster; knoepfe: the
    // navigator buttons this window offers.
    TDatenfenster(const QString& klasse, const QString& fenster, const QString& liste, int zeilen,
                  QWidget* eltern = nullptr, const QList<TDatensatznavigator::Knopf>& knoepfe = alle_knoepfe());
    ~TDatenfenster() override;

    // What closing the window does with a pending edit: post it (a refused
    // post keeps the window open), drop it, or post it and drop it without a
    // word when the post is refused.
    enum class Schliessen { posten, verwerfen, posten_sonst_verwerfen };
    void beim_schliessen(Schliessen s) { m_schliessen = s; }

    Zustand zustand() const;
    bool geaendert_offen() const;
    int aktuelle_zeile() const;
    TDatensatznavigator* navigator() const;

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

    // A list that follows the row of the window's own list: its pending edit
    // is posted before the window's list moves, posts or deletes and before
    // the window closes; Escape cancels it. The window keeps the list alive.
    void unterliste_anmelden(TDatenliste* liste);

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

    // A grid that shows the list: its current row follows the window's, and a
    // click on a row or moving there with the keys shows that row (posting a
    // pending edit first).
    void grid_verbinden(QTableView* grid);
    // Reads the list and shows the first row (call at the end of the constructor
    // of the derived window, or in showEvent).
    void starten(int zeile = 0);

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    class THauptliste;
    bool schliessen_erlaubt();

    std::unique_ptr<THauptliste> m_liste;
    QList<TDatenliste*> m_unterlisten;
    Schliessen m_schliessen = Schliessen::posten;
};
