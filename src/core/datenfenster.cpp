/*
 * Drives a data window's records as a small state machine of browsing, editing and inserting.
 * Navigator clicks, grid moves and the window's public calls all end in the same TDatenliste
 * actions; these settle pending edits, run the data hooks behind an error guard and finish in
 * anzeigen(), which brings fields, grid and buttons in line. The window holds its own list as a
 * THauptliste, which hands every hook back to the window and posts the registered sub-lists first.
 * Nothing is read until starten() runs, and as that calls pure virtual hooks, it must not be
 * called from the base constructor.
 */
#include "core/datenfenster.h"
#include "core/sicher.h"
#include "core/datenbank.h"
#include "core/dialoge.h"
#include "core/sprachen.h"

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <exception>

// ---- one list ----

TDatenliste::TDatenliste(TDatenfenster* fenster, const QList<TDatensatznavigator::Knopf>& knoepfe)
    : m_fenster(fenster)
{
    m_navigator = new TDatensatznavigator(knoepfe, fenster);
    // The receiver is the window, not this list, so Qt does not cut the connection when the list
    // goes. It is kept in m_verbindungen because the lambda holds a bare `this`.
    m_verbindungen << QObject::connect(m_navigator, &TDatensatznavigator::geklickt, fenster,
                     [this](TDatensatznavigator::Knopf k) { navigator_geklickt(k); });
}

TDatenliste::~TDatenliste()
{
    // the window's widgets outlive its lists while it is taken down
    for (const QMetaObject::Connection& v : std::as_const(m_verbindungen))
        QObject::disconnect(v);
    // A watcher is a child of its grid. If the grid has already deleted it, the QPointer is null
    // and the delete does nothing.
    for (const QPointer<QObject>& w : std::as_const(m_waechter))
        delete w.data();
}

// With `still` any exception is swallowed and only the false result tells of it; otherwise the
// window's sicher() handles it with an empty heading.
bool TDatenliste::ausfuehren(bool still, const std::function<void()>& aktion)
{
    if (!still)
        return m_fenster->sicher(QString(), aktion);
    try {
        aktion();
        return true;
    } catch (...) {
        return false;
    }
}

void TDatenliste::laden()
{
    // a grid that is filled anew moves its current row: that is no choice of the user
    m_im_wechsel = true;
    // A failed read is not passed on. The caller goes on to anzeigen(), which fits the row to
    // whatever satzanzahl() then reports.
    ausfuehren(false, [this] { liste_laden(); });
    m_im_wechsel = false;
}

void TDatenliste::starten(int zeile)
{
    m_zustand = Zustand::lesen;
    m_im_wechsel = true;
    if (!ausfuehren(false, [this] { liste_laden(); }))
        zeile = -1;
    m_im_wechsel = false;
    anzeigen(zeile);
}

void TDatenliste::anzeigen(int zeile)
{
    // Brings any wanted row into range: with 5 records 7 becomes 4 and -1 becomes 0, and with no
    // records the row is -1. Callers may therefore pass a row number from before a reload.
    const int n = satzanzahl();
    if (n <= 0)
        zeile = -1;
    else
        zeile = qBound(0, zeile, n - 1);
    m_zeile = zeile;
    // Filling the fields can fire their change signals. While the flag is set geaendert() ignores
    // them, otherwise merely showing a record would turn browsing into editing.
    m_im_wechsel = true;
    ausfuehren(false, [this] { satz_zeigen(m_zeile); });
    m_im_wechsel = false;
    grid_folgen();
    knoepfe_freigeben();
    // Comes last, so whoever reacts finds row, grid and buttons already settled. It is also called
    // when the row number stayed the same, as after a refresh.
    zeile_gewechselt(m_zeile);
}

// Ends by clearing m_im_wechsel instead of restoring its earlier value, so call it outside a
// stretch guarded by that flag, as anzeigen() does.
void TDatenliste::grid_folgen()
{
    m_im_wechsel = true;
    if (m_grid && m_grid->model()) {
        if (m_zeile >= 0) {
            // Keeps the column the user was in. A grid without a current index reports column -1,
            // which becomes 0.
            const QModelIndex i = m_grid->model()->index(m_zeile, qMax(0, m_grid->currentIndex().column()));
            // This fires currentRowChanged; the flag set above keeps im_grid_gewaehlt() from
            // taking it as a new move.
            m_grid->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_grid->scrollTo(i);
        } else {
            m_grid->selectionModel()->clearSelection();
        }
    }
    m_im_wechsel = false;
}

void TDatenliste::knoepfe_freigeben()
{
    using K = TDatensatznavigator;
    const bool lesen = m_zustand == Zustand::lesen;
    const int n = satzanzahl();
    // With 3 records and row 0 while browsing, first and prior are off, and next and last are on
    // because 0 < 2. On row 2 it is the other way round.
    m_navigator->freigeben(K::erster, lesen && m_zeile > 0);
    m_navigator->freigeben(K::vorheriger, lesen && m_zeile > 0);
    m_navigator->freigeben(K::naechster, lesen && m_zeile >= 0 && m_zeile < n - 1);
    m_navigator->freigeben(K::letzter, lesen && m_zeile >= 0 && m_zeile < n - 1);
    m_navigator->freigeben(K::einfuegen, lesen);
    // Stays on while inserting, where loeschen() drops the unsaved record instead of deleting a
    // stored one.
    m_navigator->freigeben(K::loeschen, (lesen && m_zeile >= 0) || m_zustand == Zustand::einfuegen);
    m_navigator->freigeben(K::bearbeiten, lesen && m_zeile >= 0);
    m_navigator->freigeben(K::speichern, !lesen);
    m_navigator->freigeben(K::abbrechen, !lesen);
    m_navigator->freigeben(K::aktualisieren, true);
    zustand_geaendert();
}

void TDatenliste::geaendert()
{
    // Further changes during an edit or insert have nothing to switch, and leaving early also
    // keeps an insert from becoming an edit.
    if (m_im_wechsel || m_zustand != Zustand::lesen)
        return;
    if (m_zeile < 0)
        return;
    m_zustand = Zustand::bearbeiten;
    knoepfe_freigeben();
}

bool TDatenliste::offenes_posten()
{
    // The dependent lists are asked even when this list is only browsing. If one refuses, this
    // list's own edit is not tried.
    return vorher_posten() && (m_zustand == Zustand::lesen || speichern(false));
}

void TDatenliste::still_posten_oder_verwerfen()
{
    if (m_zustand != Zustand::lesen && !speichern(true))
        abbrechen();
}

bool TDatenliste::gehe_zu(int zeile)
{
    // Going to the current row does nothing while browsing, but during an edit it runs on and
    // posts that edit.
    if (zeile == m_zeile && m_zustand == Zustand::lesen)
        return true;
    // Checked before posting, so an impossible target leaves a pending edit untouched.
    if (zeile < 0 || zeile >= satzanzahl())
        return false;
    if (!offenes_posten())
        return false;
    anzeigen(zeile);
    return true;
}

bool TDatenliste::neu()
{
    if (!offenes_posten())
        return false;
    // Stays false when the hook throws, so an error counts as a refusal and the state remains
    // browsing.
    bool bereit = false;
    m_im_wechsel = true;
    ausfuehren(false, [this, &bereit] { bereit = neu_vorbereiten(); });
    m_im_wechsel = false;
    if (!bereit)
        return false;
    // m_zeile still names the row shown before, which is where abbrechen() returns to.
    m_zustand = Zustand::einfuegen;
    knoepfe_freigeben();
    return true;
}

bool TDatenliste::anwenden()
{
    // Unlike offenes_posten(), this returns at once while browsing and leaves the dependent lists'
    // edits pending.
    if (m_zustand == Zustand::lesen)
        return true;
    return vorher_posten() && speichern(false);
}

bool TDatenliste::speichern(bool still)
{
    const bool war_neu = m_zustand == Zustand::einfuegen;
    TErgebnis e;
    // On an exception or a refusal the state is left as it was, so the typed values stay in the
    // fields and can be corrected.
    if (!ausfuehren(still, [this, &e, war_neu] { e = satz_speichern(war_neu); }))
        return false;
    if (!e.ok()) {
        if (!still)
            dialoge().meldung(grund_text(e));
        return false;
    }
    m_zustand = Zustand::lesen;
    laden();
    // The target row is asked for after the reload, because the default for an insert counts the
    // records: 5 records become 6, and row 5 is shown.
    anzeigen(zeile_nach_speichern(war_neu));
    return true;
}

void TDatenliste::abbrechen()
{
    if (m_zustand == Zustand::lesen)
        return;
    m_zustand = Zustand::lesen;
    // Runs before the row is shown again, so that the display is built without the dropped
    // changes.
    ausfuehren(false, [this] { verwerfen(); });
    anzeigen(m_zeile);
}

bool TDatenliste::loeschen()
{
    if (m_zustand == Zustand::einfuegen) {
        abbrechen();
        return true;
    }
    if (m_zeile < 0)
        return false;
    if (!vorher_posten())
        return false;
    const QString frage = loeschfrage(m_zeile);
    // An empty question means deleting without asking. The dependent lists were posted before this
    // point, so answering No does not undo that.
    if (!frage.isEmpty() && !dialoge().frage(frage))
        return false;
    TErgebnis e;
    const int zeile = m_zeile;
    if (!ausfuehren(false, [this, &e, zeile] { e = satz_loeschen(zeile); }))
        return false;
    if (!e.ok()) {
        dialoge().meldung(grund_text(e));
        return false;
    }
    m_zustand = Zustand::lesen;
    laden();
    // The same number now shows the record that followed. After deleting row 4 of 5, 4 records
    // remain and anzeigen() falls back to row 3.
    anzeigen(zeile);
    return true;
}

bool TDatenliste::aktualisieren()
{
    // A refresh posts a pending edit rather than dropping it, and does not take place if the post
    // is refused.
    if (!offenes_posten())
        return false;
    m_im_wechsel = true;
    const bool ok = ausfuehren(false, [this] { liste_laden(); });
    m_im_wechsel = false;
    // Keeps the row by number, not by record, and redisplays even after a failed read; only the
    // result tells the difference.
    anzeigen(m_zeile);
    return ok;
}

void TDatenliste::navigator_geklickt(TDatensatznavigator::Knopf k)
{
    using K = TDatensatznavigator;
    switch (k) {
    case K::erster: gehe_zu(0); break;
    // On the first row this asks for -1, which gehe_zu() refuses.
    case K::vorheriger: gehe_zu(m_zeile - 1); break;
    case K::naechster: gehe_zu(m_zeile + 1); break;
    case K::letzter: gehe_zu(satzanzahl() - 1); break;
    case K::einfuegen: neu(); break;
    case K::loeschen: loeschen(); break;
    case K::bearbeiten:
        if (m_zustand == Zustand::lesen && m_zeile >= 0) {
            m_zustand = Zustand::bearbeiten;
            knoepfe_freigeben();
        }
        break;
    case K::speichern: anwenden(); break;
    case K::abbrechen: abbrechen(); break;
    case K::aktualisieren: aktualisieren(); break;
    }
}

namespace {
// Tells a grid's list while a mouse button is down in the grid.
class TMauswaechter : public QObject
{
public:
    TMauswaechter(QObject* eltern, std::function<void(bool)> melden) : QObject(eltern), m_melden(std::move(melden)) {}

protected:
    bool eventFilter(QObject* ziel, QEvent* e) override
    {
        // Qt delivers the second press of a double click as its own event type, so both count as
        // the button going down.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            m_melden(true);
        else if (e->type() == QEvent::MouseButtonRelease)
            m_melden(false);
        // Passes the base result on, so the grid still receives the event.
        return QObject::eventFilter(ziel, e);
    }

private:
    std::function<void(bool)> m_melden;
};
}

void TDatenliste::im_grid_gewaehlt(const QModelIndex& i)
{
    // A click on another column of the current row ends here and does not post the edit.
    if (m_im_wechsel || !i.isValid() || i.row() == m_zeile)
        return;
    // the pending edit was refused: the grid goes back to its row, the fields keep what was typed
    if (!gehe_zu(i.row()))
        grid_folgen();
}

void TDatenliste::grid_verbinden(QTableView* grid)
{
    m_grid = grid;
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // the model may be replaced later; follow clicks through the view itself
    m_verbindungen << QObject::connect(grid, &QTableView::pressed, m_fenster, [this](const QModelIndex& i) {
        // Cleared before the row is taken, so key moves count again without waiting for the
        // release.
        m_maus = false;
        im_grid_gewaehlt(i);
    });
    // the keys move the grid's current row; a click is taken once, when it is reported above
    auto* waechter = new TMauswaechter(grid, [this](bool unten) { m_maus = unten; });
    // An item view receives its mouse events on the viewport, so a filter on the grid itself would
    // miss them.
    grid->viewport()->installEventFilter(waechter);
    m_waechter << waechter;
    // Exists only once the grid has a model, and a new model brings a new one. Set the model
    // before this call, or key moves are not followed.
    if (QItemSelectionModel* auswahl = grid->selectionModel())
        m_verbindungen << QObject::connect(auswahl, &QItemSelectionModel::currentRowChanged, m_fenster,
                                           [this](const QModelIndex& i) {
                                               if (!m_maus)
                                                   im_grid_gewaehlt(i);
                                           });
}

// ---- the window's own list: its hooks are the window's ----

class TDatenfenster::THauptliste : public TDatenliste
{
public:
    THauptliste(TDatenfenster* f, const QList<TDatensatznavigator::Knopf>& knoepfe) : TDatenliste(f, knoepfe), m_f(f) {}

protected:
    void liste_laden() override { m_f->liste_laden(); }
    int satzanzahl() const override { return m_f->satzanzahl(); }
    void satz_zeigen(int zeile) override { m_f->satz_zeigen(zeile); }
    bool neu_vorbereiten() override { return m_f->neu_vorbereiten(); }
    TErgebnis satz_speichern(bool neu) override { return m_f->satz_speichern(neu); }
    TErgebnis satz_loeschen(int zeile) override { return m_f->satz_loeschen(zeile); }
    QString loeschfrage(int zeile) const override { return m_f->loeschfrage(zeile); }
    QString grund_text(const TErgebnis& e) const override { return m_f->grund_text(e); }
    int zeile_nach_speichern(bool neu) const override { return m_f->zeile_nach_speichern(neu); }
    void zustand_geaendert() override { m_f->zustand_geaendert(); }
    void zeile_gewechselt(int zeile) override { Q_EMIT m_f->zeile_gewechselt(zeile); }
    void verwerfen() override { m_f->verwerfen(); }
    bool vorher_posten() override
    {
        // Stops at the first refusal; lists posted before it stay posted.
        for (TDatenliste* l : std::as_const(m_f->m_unterlisten))
            if (!l->offenes_posten())
                return false;
        return true;
    }

private:
    TDatenfenster* m_f;
};

// ---- the window ----

QList<TDatensatznavigator::Knopf> TDatenfenster::alle_knoepfe()
{
    using K = TDatensatznavigator;
    return {K::erster, K::vorheriger, K::naechster, K::letzter, K::einfuegen,
            K::loeschen, K::bearbeiten, K::speichern, K::abbrechen, K::aktualisieren};
}

TDatenfenster::TDatenfenster(const QString& klasse, const QString& fenster, const QString& liste, int zeilen,
                             QWidget* eltern, const QList<TDatensatznavigator::Knopf>& knoepfe)
    : QDialog(eltern)
    , TSprachfenster(klasse, fenster, liste, zeilen)
{
    setObjectName(fenster);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Creating the list calls no hook, which matters because the derived window is not yet
    // constructed here.
    m_liste = std::make_unique<THauptliste>(this, knoepfe);
    m_liste->navigator()->setObjectName(QStringLiteral("dbn_navigator"));
}

TDatenfenster::~TDatenfenster()
{
    // a language switch must not reach a window that is gone
    sprachverwaltung().abmelden(this);
}

TDatenfenster::Zustand TDatenfenster::zustand() const { return m_liste->zustand(); }
bool TDatenfenster::geaendert_offen() const { return m_liste->geaendert_offen(); }
int TDatenfenster::aktuelle_zeile() const { return m_liste->aktuelle_zeile(); }
TDatensatznavigator* TDatenfenster::navigator() const { return m_liste->navigator(); }
bool TDatenfenster::gehe_zu(int zeile) { return m_liste->gehe_zu(zeile); }
bool TDatenfenster::neu() { return m_liste->neu(); }
bool TDatenfenster::anwenden() { return m_liste->anwenden(); }
void TDatenfenster::abbrechen() { m_liste->abbrechen(); }
bool TDatenfenster::loeschen() { return m_liste->loeschen(); }
bool TDatenfenster::aktualisieren() { return m_liste->aktualisieren(); }
void TDatenfenster::geaendert() { m_liste->geaendert(); }
void TDatenfenster::grid_verbinden(QTableView* grid) { m_liste->grid_verbinden(grid); }
void TDatenfenster::starten(int zeile) { m_liste->starten(zeile); }

void TDatenfenster::unterliste_anmelden(TDatenliste* liste)
{
    // Only the pointer is kept, without ownership. The order of registration is the order of
    // posting and cancelling.
    m_unterlisten << liste;
}

bool TDatenfenster::sicher(const QString& was, const std::function<void()>& aktion)
{
    return sicher_ausfuehren(was, aktion);
}

QString TDatenfenster::grund_text(const TErgebnis& e) const
{
    return e.datum(0);
}

int TDatenfenster::zeile_nach_speichern(bool neu) const
{
    return neu ? satzanzahl() - 1 : aktuelle_zeile();
}

bool TDatenfenster::schliessen_erlaubt()
{
    // the lists that follow the window's row first, as they are posted when it moves
    switch (m_schliessen) {
    case Schliessen::posten:
        // a refused post keeps the window open
        return m_liste->offenes_posten();
    case Schliessen::verwerfen:
        for (TDatenliste* l : std::as_const(m_unterlisten))
            l->abbrechen();
        m_liste->abbrechen();
        return true;
    case Schliessen::posten_sonst_verwerfen:
        for (TDatenliste* l : std::as_const(m_unterlisten))
            l->still_posten_oder_verwerfen();
        m_liste->still_posten_oder_verwerfen();
        return true;
    }
    return true;
}

void TDatenfenster::keyPressEvent(QKeyEvent* e)
{
    if (eingabetaste(this, e))
        return;
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        bool verworfen = false;
        for (TDatenliste* l : std::as_const(m_unterlisten))
            if (l->geaendert_offen()) {
                l->abbrechen();
                verworfen = true;
            }
        if (m_liste->geaendert_offen()) {
            m_liste->abbrechen();
            verworfen = true;
        }
        // Escape is used up when it cancelled something. With nothing pending it reaches QDialog,
        // which answers it with reject().
        if (verworfen)
            return;
    }
    QDialog::keyPressEvent(e);
}

void TDatenfenster::reject()
{
    if (!schliessen_erlaubt())
        return;
    QDialog::reject();
}

void TDatenfenster::closeEvent(QCloseEvent* e)
{
    if (!schliessen_erlaubt()) {
        e->ignore();
        return;
    }
    // For a visible dialog QDialog calls reject() from here, so the check runs a second time; by
    // then the edits are already posted or dropped.
    QDialog::closeEvent(e);
}
