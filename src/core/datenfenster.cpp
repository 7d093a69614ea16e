#include "core/datenfenster.h"
#include "core/datenbank.h"
#include "core/dialoge.h"

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <exception>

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
    m_navigator = new TDatensatznavigator(knoepfe, this);
    m_navigator->setObjectName(QStringLiteral("dbn_navigator"));
    connect(m_navigator, &TDatensatznavigator::geklickt, this, &TDatenfenster::navigator_geklickt);
}

bool TDatenfenster::sicher(const QString& was, const std::function<void()>& aktion)
{
    QString fehler;
    try {
        aktion();
        return true;
    } catch (const TDatenbankfehler& f) {
        fehler = f.text();
    } catch (const std::exception& f) {
        fehler = QString::fromLocal8Bit(f.what());
    } catch (...) {
        fehler = QStringLiteral("?");
    }
    dialoge().meldung(was.isEmpty() ? fehler : was + QStringLiteral("\n") + fehler);
    return false;
}

QString TDatenfenster::grund_text(const TErgebnis& e) const
{
    return e.datum(0);
}

int TDatenfenster::zeile_nach_speichern(bool neu) const
{
    return neu ? satzanzahl() - 1 : m_zeile;
}

void TDatenfenster::starten(int zeile)
{
    m_zustand = Zustand::lesen;
    if (!sicher(QString(), [this] { liste_laden(); }))
        zeile = -1;
    anzeigen(zeile);
}

void TDatenfenster::anzeigen(int zeile)
{
    const int n = satzanzahl();
    if (n <= 0)
        zeile = -1;
    else
        zeile = qBound(0, zeile, n - 1);
    m_zeile = zeile;
    m_im_wechsel = true;
    sicher(QString(), [this] { satz_zeigen(m_zeile); });
    if (m_grid && m_grid->model()) {
        if (m_zeile >= 0) {
            const QModelIndex i = m_grid->model()->index(m_zeile, qMax(0, m_grid->currentIndex().column()));
            m_grid->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_grid->scrollTo(i);
        } else {
            m_grid->selectionModel()->clearSelection();
        }
    }
    m_im_wechsel = false;
    knoepfe_freigeben();
    Q_EMIT zeile_gewechselt(m_zeile);
}

void TDatenfenster::knoepfe_freigeben()
{
    using K = TDatensatznavigator;
    const bool lesen = m_zustand == Zustand::lesen;
    const int n = satzanzahl();
    m_navigator->freigeben(K::erster, lesen && m_zeile > 0);
    m_navigator->freigeben(K::vorheriger, lesen && m_zeile > 0);
    m_navigator->freigeben(K::naechster, lesen && m_zeile >= 0 && m_zeile < n - 1);
    m_navigator->freigeben(K::letzter, lesen && m_zeile >= 0 && m_zeile < n - 1);
    m_navigator->freigeben(K::einfuegen, lesen);
    m_navigator->freigeben(K::loeschen, (lesen && m_zeile >= 0) || m_zustand == Zustand::einfuegen);
    m_navigator->freigeben(K::bearbeiten, lesen && m_zeile >= 0);
    m_navigator->freigeben(K::speichern, !lesen);
    m_navigator->freigeben(K::abbrechen, !lesen);
    m_navigator->freigeben(K::aktualisieren, true);
    zustand_geaendert();
}

void TDatenfenster::geaendert()
{
    if (m_im_wechsel || m_zustand != Zustand::lesen)
        return;
    if (m_zeile < 0)
        return;
    m_zustand = Zustand::bearbeiten;
    knoepfe_freigeben();
}

bool TDatenfenster::offenes_posten()
{
    return m_zustand == Zustand::lesen || anwenden();
}

bool TDatenfenster::gehe_zu(int zeile)
{
    if (zeile == m_zeile && m_zustand == Zustand::lesen)
        return true;
    if (zeile < 0 || zeile >= satzanzahl())
        return false;
    if (!offenes_posten())
        return false;
    anzeigen(zeile);
    return true;
}

bool TDatenfenster::neu()
{
    if (!offenes_posten())
        return false;
    bool bereit = false;
    m_im_wechsel = true;
    sicher(QString(), [this, &bereit] { bereit = neu_vorbereiten(); });
    m_im_wechsel = false;
    if (!bereit)
        return false;
    m_zustand = Zustand::einfuegen;
    knoepfe_freigeben();
    return true;
}

bool TDatenfenster::anwenden()
{
    if (m_zustand == Zustand::lesen)
        return true;
    const bool war_neu = m_zustand == Zustand::einfuegen;
    TErgebnis e;
    if (!sicher(QString(), [this, &e, war_neu] { e = satz_speichern(war_neu); }))
        return false;
    if (!e.ok()) {
        dialoge().meldung(grund_text(e));
        return false;
    }
    m_zustand = Zustand::lesen;
    sicher(QString(), [this] { liste_laden(); });
    anzeigen(zeile_nach_speichern(war_neu));
    return true;
}

void TDatenfenster::abbrechen()
{
    if (m_zustand == Zustand::lesen)
        return;
    m_zustand = Zustand::lesen;
    sicher(QString(), [this] { verwerfen(); });
    anzeigen(m_zeile);
}

bool TDatenfenster::loeschen()
{
    if (m_zustand == Zustand::einfuegen) {
        abbrechen();
        return true;
    }
    if (m_zeile < 0)
        return false;
    const QString frage = loeschfrage(m_zeile);
    if (!frage.isEmpty() && !dialoge().frage(frage))
        return false;
    TErgebnis e;
    const int zeile = m_zeile;
    if (!sicher(QString(), [this, &e, zeile] { e = satz_loeschen(zeile); }))
        return false;
    if (!e.ok()) {
        dialoge().meldung(grund_text(e));
        return false;
    }
    m_zustand = Zustand::lesen;
    sicher(QString(), [this] { liste_laden(); });
    anzeigen(zeile);
    return true;
}

bool TDatenfenster::aktualisieren()
{
    if (!offenes_posten())
        return false;
    const bool ok = sicher(QString(), [this] { liste_laden(); });
    anzeigen(m_zeile);
    return ok;
}

void TDatenfenster::navigator_geklickt(TDatensatznavigator::Knopf k)
{
    using K = TDatensatznavigator;
    switch (k) {
    case K::erster: gehe_zu(0); break;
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

void TDatenfenster::grid_verbinden(QTableView* grid)
{
    m_grid = grid;
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // the model may be replaced later; follow clicks through the view itself
    connect(grid, &QTableView::pressed, this, [this](const QModelIndex& i) {
        if (m_im_wechsel || !i.isValid() || i.row() == m_zeile)
            return;
        if (!gehe_zu(i.row()))
            anzeigen(m_zeile); // the pending edit was refused: stay where it is
    });
}

void TDatenfenster::keyPressEvent(QKeyEvent* e)
{
    if (eingabetaste(this, e))
        return;
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && m_zustand != Zustand::lesen) {
        abbrechen();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TDatenfenster::schliessen_erlaubt()
{
    if (m_zustand == Zustand::lesen)
        return true;
    switch (m_schliessen) {
    case Schliessen::posten:
        // a refused post keeps the window open
        return anwenden();
    case Schliessen::verwerfen: break;
    case Schliessen::posten_sonst_verwerfen: {
        const bool war_neu = m_zustand == Zustand::einfuegen;
        bool gebucht = false;
        try {
            gebucht = satz_speichern(war_neu).ok();
        } catch (...) {
            // given up like a refused post
        }
        if (gebucht) {
            m_zustand = Zustand::lesen;
            sicher(QString(), [this] { liste_laden(); });
            anzeigen(zeile_nach_speichern(war_neu));
            return true;
        }
        break;
    }
    }
    abbrechen();
    return true;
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
    QDialog::closeEvent(e);
}
