#pragma once
// "Schalttafel": the 40 light connections in five blocks of eight (one per
// card), each with its name, an on and an off button and a lamp. The lamp
// shows the state the device really reached; while a command is on its way
// it wears a yellow ring, and a light whose state is unknown shows "?".
#include <QDialog>
#include <QHash>
#include <array>

#include "core/sprachfenster.h"
#include "lights/lichtanschluss.h"

class QLabel;
class QPushButton;

class TLampe : public QWidget
{
    Q_OBJECT
public:
    explicit TLampe(QWidget* eltern = nullptr);
    void setzen(bool an, bool wartet, bool bekannt);
    bool an() const { return m_an; }
    bool wartet() const { return m_wartet; }
    bool bekannt() const { return m_bekannt; }
    // clRed / clBlack as the lamp is painted
    QColor farbe() const;
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool m_an = false;
    bool m_wartet = false;
    bool m_bekannt = true;
};

class Tfrm_schalttafel : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_schalttafel(QWidget* eltern = nullptr);
    ~Tfrm_schalttafel() override;

    // connection 1..40
    QLabel* name(int anschluss) const { return m_namen[size_t(anschluss - 1)]; }
    QPushButton* knopf_ein(int anschluss) const { return m_ein[size_t(anschluss - 1)]; }
    QPushButton* knopf_aus(int anschluss) const { return m_aus[size_t(anschluss - 1)]; }
    TLampe* lampe(int anschluss) const { return m_lampen[size_t(anschluss - 1)]; }

    // The names from Schaltplan, the lamps from the card states.
    void laden();

    QLabel* lbl_head;
    QLabel* lbl_zustand;
    QLabel* lbl_unbekannt;
    QPushButton* btn_close;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int ergebnis) override;

private:
    void schalten(QPushButton* knopf, bool ein);
    void lampe_malen(int anschluss);
    void zustand_zeigen();

    std::array<QLabel*, anschluss_max> m_namen{};
    std::array<QPushButton*, anschluss_max> m_ein{};
    std::array<QPushButton*, anschluss_max> m_aus{};
    std::array<TLampe*, anschluss_max> m_lampen{};
    std::array<QWidget*, kartenanzahl> m_bloecke{};
    QHash<int, QString> m_schaltplan;
    int m_sprache = 1;
};
