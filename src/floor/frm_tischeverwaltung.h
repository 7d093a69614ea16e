#pragma once
// The floor: the counter's working screen with a tile per table, the table
// popup, the touch and light columns and the motivation gauge.
#include <QWidget>

#include "core/sprachfenster.h"
#include "floor/ttisch.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

class Tfrm_tischeverwaltung : public QWidget, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_tischeverwaltung(QWidget* eltern = nullptr);
    ~Tfrm_tischeverwaltung() override;

    // The tile of table n, nullptr when the slot is empty.
    ttisch* kachel(int tisch) const;
    const TKachelslots& tischkacheln() const { return m_kacheln; }
    QWidget* boden() const { return m_boden; }

    // The current table as the commands read it (hidden field ed_tablenummer).
    QString aktueller_tisch() const;
    void aktueller_tisch_setzen(const QString& text);

    // Fixed (true) or move mode (false); switching to fixed stores the positions.
    bool fixiert() const;
    void fixiert_setzen(bool an);

    // A table just added: its tile at the start place, the floor in move mode.
    void neuer_tisch(int tisch);
    // Destroys all tiles and, when shown, shows the floor again (settings changed).
    void boden_neu_aufbauen();
    // Applies the rights and the windows that exist to the commands.
    void befehle_freigeben();
    // Blinks the waiting-list notice, runs the clock of red tiles, the gauge once a minute.
    void tick();
    // The motivation gauge from the takings; does nothing while the panel is hidden.
    void motivation_berechnen();
    // Whether the waiting-list notice is shown.
    void tischfrei_aktualisieren();

    // The commands of the popup and touch column on the current table.
    void befehl_abrechnen();
    void befehl_schnellstart(int gaeste);
    void befehl_spieler_hinzufuegen();
    void befehl_spieler_bewegen();
    void befehl_drinks();
    void befehl_warteliste();
    void befehl_neutralisieren();
    void befehl_loeschen();
    void befehl_licht(bool ein);
    void befehl_tisch_erzeugen();

    // The touch column's armed action, nullptr when none.
    QAbstractButton* tischaktion_gewaehlt() const;
    void tischaktionen_loesen();

    QMenu* pm_tischemitspieler = nullptr;
    QAction* pm_abrechnens = nullptr;
    QAction* pm_quickstart1 = nullptr;
    QAction* pm_quickstart2 = nullptr;
    QAction* pm_spieleradd = nullptr;
    QAction* pm_spielerentfernen = nullptr;
    QAction* pm_wartelistes = nullptr;
    QAction* pm_drinkss = nullptr;
    QAction* pm_tischeinstellungens = nullptr;
    QAction* pm_preises = nullptr;
    QAction* pm_neutrals = nullptr;
    QAction* pm_loeschens = nullptr;
    QAction* pm_lichteins = nullptr;
    QAction* pm_lichtauss = nullptr;
    QAction* pm_diversess = nullptr;
    QAction* pm_defsnackss = nullptr;
    QAction* pm_lands = nullptr;

    QPushButton* btn_erzeugen = nullptr;
    QPushButton* sw_fix = nullptr;
    QCheckBox* cb_lichtautomatik = nullptr;
    QCheckBox* cb_abkuerzen = nullptr;
    QPushButton* cb_background = nullptr;
    QRadioButton* rg_ts_l = nullptr;
    QRadioButton* rg_ts_ts = nullptr;
    QPushButton* btn_schalttafel = nullptr;
    // whether the light device answered its last command
    QLabel* lbl_lichtzustand = nullptr;
    QPushButton* btn_help = nullptr;
    QPushButton* btn_warteliste = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* btn_close = nullptr;
    QWidget* pnl_tischfrei = nullptr;
    QLabel* im_smile = nullptr;
    QLabel* lbl_hint1 = nullptr;
    QLabel* lbl_hint2 = nullptr;
    QLineEdit* ed_tablenummer = nullptr;

    QWidget* pnl_licht = nullptr;
    QWidget* pnl_ts = nullptr;
    QPushButton* btn_tsstarten = nullptr;
    QPushButton* btn_tsstarten_1 = nullptr;
    QPushButton* btn_tsstarten_2 = nullptr;
    QPushButton* btn_tsabrechnen = nullptr;
    QPushButton* btn_tsdrinks = nullptr;
    QPushButton* btn_tsmove = nullptr;
    QPushButton* btn_tsneutral = nullptr;
    QPushButton* btn_tsnoaction = nullptr;

    QWidget* pnl_motivation = nullptr;
    QProgressBar* pr_motivation = nullptr;
    QLabel* lbl_bonus = nullptr;
    QLabel* lbl_prozent = nullptr;
    QSpinBox* ed_bonuslevel = nullptr;
    QSpinBox* ed_plusminus = nullptr;

    QTimer* tm_laufzeit = nullptr;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* ziel, QEvent* e) override;

private:
    void oberflaeche_bauen();
    void popup_bauen();
    void einstellungen_laden();
    void einstellungen_speichern() const;
    void boden_zeigen();
    ttisch* kachel_erzeugen(const TTischdaten& daten);
    void kachel_entfernen(int tisch);
    void kachel_verbinden(ttisch* k);
    void tisch_geaendert(int tisch);
    void positionen_schreiben_alle();
    void hintergrund_setzen(const QColor& farbe);
    void rechte_spalte_zeigen();
    void sw_fix_beschriften();
    void werte_sperren(bool gesperrt);

    void maus_runter(ttisch* k, QPoint pos, Qt::MouseButton taste);
    void maus_bewegt(ttisch* k, QPoint pos, Qt::MouseButtons tasten, Qt::KeyboardModifiers umschalt);
    void maus_hoch(ttisch* k, Qt::MouseButton taste);
    void menue_zeigen(ttisch* k, QPoint global);

    // Runs a command; a database failure is shown and the counter goes on.
    template <typename F> void sicher(F&& befehl);
    // Opens a table window with the current table, checked; false when it did not open.
    bool tischfenster_oeffnen(const QString& fenster);
    void nach_tischfenster(int tisch, bool immer_motivation);

    TKachelslots m_kacheln{};
    QWidget* m_boden = nullptr;
    QPoint m_griff;             // where a drag took hold of the tile
    QPoint m_motivation_griff;
    int m_ticks = 0;
    bool m_fix = true;
    bool m_werte_gesperrt = true;
    bool m_wird_aufgebaut = false;
    int m_sprache = 0;
    QColor m_hintergrund;
    bool m_recht_starten = true; // the quick starts follow the right, not the player window
};

// The one floor window of the program (created on first use, lives until the end).
extern Tfrm_tischeverwaltung* frm_tischeverwaltung;
Tfrm_tischeverwaltung* tischeverwaltung_instanz();
