#pragma once
// "Spieler hinzufügen / entfernen": guests and members onto one table and off
// it again, with the table's state, its players and the start of the next ones.
#include <QColor>
#include <QDialog>
#include <array>

#include "core/sprachfenster.h"
#include "floor/spieler.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class QTimeEdit;
class QToolButton;

// sh_aktiv: a circle filled with the table's state colour.
class TStatuskreis : public QWidget
{
public:
    explicit TStatuskreis(QWidget* eltern = nullptr);
    void farbe_setzen(const QColor& farbe);
    QColor farbe() const { return m_farbe; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_farbe;
};

// Lines of the caption list sh_spielerhinzufuegen.
namespace spielerzeile {
enum : int {
    caption = 0,
    gb_normal = 1,
    prozente = 2,
    name = 3,
    normalhinzu = 4,
    gb_mitglied = 5,
    hinzu = 6,
    nr = 7,
    nachname = 8,
    vorname = 9,
    spalte_name = 10,
    spalte_start = 11, // also the label of ed_start
    spalte_stop = 12,
    artikelhinzu = 13,
    gelb = 14,
    schliessen = 15,
    tisch = 16,
    startzeit = 17,
};
}
inline constexpr int spielerhinzufuegen_zeilen = 18;

class Tfrm_spielerhinzufuegen : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_spielerhinzufuegen(QWidget* eltern = nullptr);
    ~Tfrm_spielerhinzufuegen() override;

    // What the caller does before it shows the window: the table number into
    // ed_tisch (programmwerte().aufrufmodus and, from the waiting list, the
    // hand-over are set already); then the window fills itself.
    void tisch_oeffnen(int tisch);
    int tisch() const { return m_tisch; }

    // btn_normalhinzu, btn_hinzu, btn_loeschen
    void gast_hinzufuegen_klick();
    void mitglied_hinzufuegen_klick();
    void spieler_loeschen_klick();
    // Adds a current member by number as btn_hinzu does (the member card
    // reader hands its member here once it has checked the card); false when
    // the number is not a current member.
    bool mitglied_hinzufuegen_nummer(int mitgliedsnummer);
    // F4: the start of the next players may be set by hand.
    void startzeit_freigeben();
    // A member card was put into the terminal: read it, check it against the
    // current members and add the member, or say what is wrong with the card.
    void mitgliedskarte_gelesen();

    QLineEdit* ed_tisch = nullptr;
    QLabel* ed_bezeichnung = nullptr;
    QLineEdit* ed_anzahl = nullptr;
    QLineEdit* ed_start = nullptr;
    TStatuskreis* sh_aktiv = nullptr;
    std::array<QLabel*, 10> shapes{}; // shape1 .. shape10
    QDateEdit* dtp_datum = nullptr;
    QTimeEdit* dtp_zeit = nullptr;
    QGroupBox* gb_normal = nullptr;
    QSpinBox* ed_prozente = nullptr;
    QLineEdit* ed_name = nullptr;
    QPushButton* btn_normalhinzu = nullptr;
    QGroupBox* gb_mitglied = nullptr;
    QTableWidget* dg_mitglied1 = nullptr;
    QToolButton* btn_mitglied_vorher = nullptr;
    QToolButton* btn_mitglied_weiter = nullptr;
    QPushButton* btn_hinzu = nullptr;
    QLineEdit* ed_mitglied = nullptr; // hidden: the member number the waiting list hands over
    QLabel* im_bild = nullptr;
    QLabel* lbl_status = nullptr;
    QTableWidget* gr_spieler = nullptr;
    QWidget* DBNavigator1 = nullptr;
    QPushButton* btn_loeschen = nullptr;
    QPushButton* btn_artikelhinzu = nullptr;
    QLabel* lbl_yellow = nullptr;
    QPushButton* btn_help = nullptr;
    QPushButton* btn_close = nullptr;

public Q_SLOTS:
    void done(int ergebnis) override;

protected:
    void texte_setzen() override;

private:
    void oberflaeche_bauen();
    void spieler_laden();
    void mitglieder_laden(TMitgliederordnung ordnung, int waehlen);
    void mitglied_gewaehlt();
    void anzeige_aktualisieren();
    void tischkopf_zeigen();
    void spieler_geaendert(QTableWidgetItem* item);
    // false (with a message) for a start too far back or ahead, or a stop before the start.
    bool zeiten_erlaubt(const QString& name, double start, double stop);
    double startmoment();
    void nach_hinzufuegen(const TSpielerHinzugefuegt& r);
    // Runs a database step; a failure is shown and the counter goes on.
    template <typename F> bool sicher(F&& schritt);

    int m_tisch = 0;
    bool m_laedt = false;
    QList<QMetaObject::Connection> m_kartenterminal; // while the terminal reads member cards
    TMitgliederordnung m_ordnung = TMitgliederordnung::nachname;
    std::vector<TMitglied> m_mitglieder;
    QLabel* m_lbl_tisch = nullptr;
    QLabel* m_lbl_anzahl = nullptr;
    QLabel* m_lbl_start = nullptr;
    QLabel* m_lbl_startzeit = nullptr;
    QLabel* m_lbl_prozente = nullptr;
    QLabel* m_lbl_name = nullptr;
};
