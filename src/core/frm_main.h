#pragma once
// The main window: a launcher of menus and side bar buttons. Closing it ends the program.
#include <QHash>
#include <QMainWindow>
#include <memory>

#include "core/sprachfenster.h"

class QAction;
class QActionGroup;
class QMenu;
class QPushButton;
class QToolButton;
class TProgrammstart;
class TSeitenleiste;

class Tfrm_main : public QMainWindow, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_main(QWidget* parent = nullptr);
    ~Tfrm_main() override;

    // The program's start sequence whose first-show steps this window runs
    // and shows; without one the window keeps its own (tests).
    void programmstart_setzen(TProgrammstart* start);
    // Start-up tasks of the first show; false when the program must end (failed login, broken database).
    bool erstanzeige();
    // "&Statistik löschen"
    void statistik_loeschen();
    void hilfe_oeffnen();
    void sprache_waehlen(int nummer);
    // Commands whose window exists are enabled; the others stay disabled.
    void befehle_freigeben();
    // the start-up housekeeping is still deleting old rows
    bool haushalt_laeuft() const;

    QAction* aktion(const QString& objektname) const;
    QToolButton* seitenknopf(const QString& objektname) const;

    TSeitenleiste* ob_main = nullptr;
    QPushButton* btn_hilfe = nullptr;
    QPushButton* btn_ende = nullptr;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    struct TBefehl
    {
        QString objekt;  // object name of the menu item or side bar button
        int zeile;       // caption line in sh_main, -1 for captions set in code
        QString fenster; // window it opens, empty for commands of its own
    };
    void menue_bauen();
    void seitenleiste_bauen(QWidget* eltern);
    void befehl_ausfuehren(const QString& fenster);
    void lohnbefehle_beschriften(int sprache);
    bool taste(QKeyEvent* e);
    struct TStarthaken starthaken();
    bool vor_dem_ersten_bild();
    void nach_dem_ersten_bild();
    void nach_bild_einreihen();
    TProgrammstart& start();

    QHash<QString, QAction*> m_aktionen;
    QHash<QString, QToolButton*> m_knoepfe;
    QHash<QString, QMenu*> m_menues;
    QList<TBefehl> m_befehle;
    QActionGroup* m_sprachgruppe = nullptr;
    bool m_sql_freigegeben = false;
    bool m_erstanzeige_gelaufen = false;
    bool m_bild_gemalt = false;     // the window has been painted once
    bool m_nach_bild_offen = false; // the start's later steps wait for that
    TProgrammstart* m_start = nullptr;
    std::unique_ptr<TProgrammstart> m_eigener_start;
};

// The side bar: pages with a gradient header each, one page open at a time.
class TSeitenleiste : public QWidget
{
    Q_OBJECT
public:
    explicit TSeitenleiste(QWidget* parent = nullptr);
    int seite_hinzufuegen(const QString& objektname);
    QToolButton* knopf_hinzufuegen(int seite, const QString& objektname);
    void seitentitel_setzen(int seite, const QString& titel);
    void seite_zeigen(int seite);
    int aktuelle_seite() const { return m_aktuell; }
    int seitenzahl() const { return int(m_seiten.size()); }
    QPushButton* kopf(int seite) const { return m_seiten.at(seite).kopf; }

private:
    struct TSeite
    {
        QPushButton* kopf;
        QWidget* inhalt;
    };
    QList<TSeite> m_seiten;
    int m_aktuell = 0;
};
