#pragma once
// The pocket calculator that windows open with their "&Rechner" button.
#include <QDialog>
#include <QHash>
#include <QString>

class QLineEdit;
class QPushButton;

// What the calculator computes, without any window: a pocket calculator that
// works from left to right (2 + 3 × 4 = 20), with percent, square root,
// reciprocal and one memory.
class TRechenwerk
{
public:
    enum class TOperation { keine, plus, minus, mal, durch };

    void ziffer(int z);
    void komma();
    void rueckschritt();
    void vorzeichen();
    void operation(TOperation op);
    void gleich();
    void prozent();
    void wurzel();
    void kehrwert();
    void loeschen();         // C: everything but the memory
    void eingabe_loeschen(); // CE: only the number being typed
    void speicher_loeschen();
    void speicher_abrufen();
    void speicher_plus();
    void speicher_minus();

    // One key of the keyboard: 0-9 . , + - * / = % and Enter; false when not a calculator key.
    bool taste(QChar c);
    // Several keys in a row (tests, pasted text).
    void tasten(const QString& folge);

    // The number shown, with '.' as decimal point; "Error" after a division by 0.
    QString anzeige() const { return m_fehler ? QStringLiteral("Error") : m_anzeige; }
    double wert() const { return m_anzeige.toDouble(); }
    bool fehler() const { return m_fehler; }
    bool speicher_belegt() const { return m_speicher != 0.0; }

private:
    void zeigen(double wert);
    double rechnen(double links, TOperation op, double rechts);

    QString m_anzeige = QStringLiteral("0");
    double m_akku = 0.0;
    TOperation m_op = TOperation::keine;
    double m_letzter_operand = 0.0; // "=" again repeats the last step
    TOperation m_letzte_op = TOperation::keine;
    bool m_neue_eingabe = true;   // the next digit starts a new number
    bool m_operand_da = false;    // a second operand was typed after the operation
    bool m_fehler = false;
    double m_speicher = 0.0;
};

class Tfrm_rechner : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_rechner(QWidget* parent = nullptr, int sprache = 1);

    const TRechenwerk& rechenwerk() const { return m_werk; }
    // The calculator button of this object name (btn_7, btn_plus, btn_gleich ...).
    QPushButton* knopf(const QString& objektname) const { return m_knoepfe.value(objektname); }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void anzeigen();
    QPushButton* knopf_bauen(const QString& objekt, const QString& text, const QString& name,
                             void (TRechenwerk::*wirkung)());

    TRechenwerk m_werk;
    QLineEdit* ed_anzeige = nullptr;
    QLineEdit* ed_speicher = nullptr;
    QHash<QString, QPushButton*> m_knoepfe;
    int m_sprache;
};

// Opens the calculator modally over the given window.
void rechner_oeffnen(QWidget* eltern, int sprache);
