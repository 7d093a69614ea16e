#pragma once
// What every window with translatable texts shares: its string lists, the
// language switch, the stored position and option controls, Enter as Tab.
#include <QObject>
#include <QString>

#include "core/texte.h"

class QWidget;
class QLabel;

class TSprachfenster
{
public:
    TSprachfenster(QString klasse, QString fenster, QString liste, int zeilen);
    virtual ~TSprachfenster() = default;

    // Fills the active lists and sets the captions; a list that is too short
    // stops this window's captions with a message, the program goes on.
    void sprache_anwenden(int sprache);
    // Sets the captions from the active lists as they are now.
    void texte_anwenden();
    TFenstertexte& texte() { return m_texte; }
    const TFenstertexte& texte() const { return m_texte; }

protected:
    // Sets every caption from the active lists (tx() throws when a line is missing).
    virtual void texte_setzen() = 0;
    QString tx(int zeile) const { return m_texte.text(zeile); }
    QString msg(int zeile) const { return m_texte.meldung(zeile); }

private:
    TFenstertexte m_texte;
};

// Position and size of a window, kept per user under its name.
void fensterposition_laden(QWidget* fenster, const QString& name);
void fensterposition_speichern(const QWidget* fenster, const QString& name);

// Enter moves to the next field like Tab (data-entry windows).
class TEnterAlsTab : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;
};
void enter_als_tab(QWidget* fenster);

// F9: the translation editor for the window's own texts, when the program has one.
bool uebersetzung_oeffnen(QWidget* fenster);

class QKeyEvent;
// The keys data-entry dialogs share: F9 opens the translation editor, Enter
// moves on like Tab and never closes the window. true when the key was used.
bool eingabetaste(QWidget* fenster, QKeyEvent* e);

// Shows a picture file in a label, fitted into the box; never reports an error.
void bild_laden(const QString& pfad, QLabel* bild, int maxbreite, int maxhoehe);
