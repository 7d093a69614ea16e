#pragma once
// A record navigator: a row of buttons for first, prior, next, last,
// insert, delete, edit, post, cancel and refresh; a window shows the ones
// it offers. Icon buttons carry the navigator hints as tooltip and
// accessible name.
#include <QList>
#include <QStringList>
#include <QWidget>

class QToolButton;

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
