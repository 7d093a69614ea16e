#pragma once
// Pieces the pricing windows share.
//
// A record navigator: a row of buttons for first, prior, next, last,
// insert, delete, edit, post, cancel and refresh; a window shows the ones
// it offers. Icon buttons carry the navigator hints as tooltip and
// accessible name.
#include <QList>
#include <QStringList>
#include <QWidget>

class QToolButton;

// the pricing windows' own pieces; other subsystems have helpers of the same names
namespace preisfenster {

class TDatensatznavigator : public QWidget
{
    Q_OBJECT
public:
    // in the order of the navigator hints
    enum Knopf { erster = 0, vorheriger, naechster, letzter, einfuegen, loeschen, bearbeiten, speichern, abbrechen, aktualisieren };

    TDatensatznavigator(const QList<Knopf>& knoepfe, QWidget* eltern = nullptr);

    // the ten hints of the active language
    void hinweise_setzen(const QStringList& hinweise);
    void freigeben(Knopf k, bool an);
    QToolButton* knopf(Knopf k) const;

Q_SIGNALS:
    void geklickt(TDatensatznavigator::Knopf k);

private:
    QToolButton* m_knoepfe[10] = {};
};

// Opens the help file beside the program; a missing file is reported.
void hilfe_oeffnen(int thema, const QString& fehlertext);

// F9: the translation editor for the window's own texts, when the program has one.
bool uebersetzung_oeffnen(QWidget* fenster);

} // namespace preisfenster
