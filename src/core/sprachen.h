#pragma once
// The languages of the user interface: German and English built in, further
// languages from files in "Languages", and the user's own language file.
#include <QList>
#include <QString>

class TSprachfenster;

struct TSprache
{
    int nummer;
    const char* menuname; // object name of the menu item
    const char* caption;  // menu caption
    const char* datei;    // file in "Languages", empty for the built-in ones
};

// In the order of the language menu (the own language last).
const QList<TSprache>& sprachen();
const TSprache* sprache_nach_nummer(int nummer);
// Full file name of a language's file in the program folder; empty for 0 and 1.
QString sprachdatei(int nummer);

class TSprachverwaltung
{
public:
    // Windows take part in the order they are announced; announce long-lived windows once.
    void anmelden(TSprachfenster* fenster);
    void abmelden(TSprachfenster* fenster);

    void datei_setzen(const QString& datei) { m_datei = datei; }
    QString datei() const { return m_datei; }
    // Every window reads its stored own lists from the language file.
    void datei_laden();
    // Fills the active lists of every window and sets their captions.
    void anwenden(int sprache);
    // The start-up rule; returns the number whose menu item carries the check mark.
    int start_anwenden(int gespeichert);
    int aktuelle_sprache() const { return m_sprache; }

    // The main window's own navigator hints serve every window in a file language.
    void hauptfenster_setzen(TSprachfenster* haupt) { m_haupt = haupt; }
    TSprachfenster* hauptfenster() const { return m_haupt; }
    // The windows that take part, in the order they were announced.
    const QList<TSprachfenster*>& fenster() const { return m_fenster; }
    // The window with this instance name ("frm_archiv"), nullptr when none is announced.
    TSprachfenster* fenster_nach_name(const QString& name) const;

private:
    QList<TSprachfenster*> m_fenster;
    TSprachfenster* m_haupt = nullptr;
    QString m_datei;
    int m_sprache = 1;
};

TSprachverwaltung& sprachverwaltung();
