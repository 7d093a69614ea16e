#pragma once
// Window texts: every window keeps its captions and messages in lists of
// lines addressed by index, one list per language (German _d, English _e,
// the user's own), and fills its active list from one of them.
#include <QString>
#include <QStringList>
#include <stdexcept>

// "&Masterdata" -> "Masterdata"; a doubled "&&" (a shown ampersand) stays, and
// so does an ampersand that marks no key ("Drinks & Snacks").
QString ohne_zugriffstasten(const QString& text);

struct TTextliste
{
    QStringList d;
    QStringList e;
    QStringList own;
    QStringList aktiv;
    // sprache 0 German, 1 English, any other the own list
    void fuellen(int sprache);
    bool leer() const { return d.isEmpty() && e.isEmpty(); }
};

// Thrown when a window asks for a line its active list does not have.
class TZeileFehlt : public std::runtime_error
{
public:
    explicit TZeileFehlt(const QString& fenster) : std::runtime_error("line missing"), fenster(fenster) {}
    QString fenster;
};

class TFenstertexte
{
public:
    // klasse: "Tfrm_main"; fenster: "frm_main"; liste: "sh_main"; zeilen: lines the window needs
    TFenstertexte(QString klasse, QString fenster, QString liste, int zeilen);

    // Built-in lists; the own lists start as the English ones (captions without access keys).
    void captions_setzen(const QStringList& d, const QStringList& e);
    void meldungen_setzen(const QStringList& d, const QStringList& e);

    void fuellen(int sprache);
    // Line of the active caption list; throws TZeileFehlt when the list is too short.
    QString text(int zeile) const;
    // Line of the active message list (English when the active one lacks it).
    QString meldung(int zeile) const;

    const QString klasse;
    const QString fenster;
    const QString liste;
    const int zeilen;
    TTextliste sh;
    TTextliste sm;
    TTextliste memo;
    TTextliste titel;
    TTextliste dropdown;
    TTextliste hints;
    // lists kept in a language file: "sh_own", "sh_sm_own", "sh_memo_own", "sh_titel_own", "sh_hints_own"
    QStringList gespeicherte_listen{QStringLiteral("sh_own")};
    // the own list behind one of those names, nullptr for an unknown name
    QStringList* eigene_liste(const QString& name);
};

// "Too less lines in frm_main !" (the window in small letters; for
// frm_detaildaten without the closing " !")
QString meldung_zu_wenig_zeilen(const QString& fenster);

// The ten hints of a record navigator: first, previous, next, last, insert,
// delete, edit, post, cancel, refresh.
const QStringList& navigator_hinweise_d();
const QStringList& navigator_hinweise_e();

// Words several windows use for their buttons and columns; English until a
// language is applied.
struct TGemeinsameWoerter
{
    QString add = QStringLiteral("add");
    QString loeschen = QStringLiteral("delete");
    QString apply = QStringLiteral("apply");
    QString cancel = QStringLiteral("cancel");
    QString player = QStringLiteral("player");
    QString close = QStringLiteral("close");
    QString drinks_snacks_doppelt = QStringLiteral("drinks && snacks");
    QString drinks_snacks = QStringLiteral("drinks & snacks");
    QString tax = QStringLiteral("Tax");
    QString all = QStringLiteral("All");
    QString particular = QStringLiteral("Particular");
};
TGemeinsameWoerter& gemeinsame_woerter();

// A line with a line break inside (a message of two lines) as one line of a
// language file or an editor memo, and back: the break becomes "\n".
QString zeile_maskieren(const QString& zeile);
QString zeile_demaskieren(const QString& zeile);

// Language files: INI sections "<klasse>.<liste>_Strings" with "Count" and
// "Item0".."ItemN". Reading keeps the list when the section has no lines.
bool sprachdatei_liste_lesen(const QString& datei, const QString& klasse, const QString& liste, QStringList& ziel);
// Replaces the section; an empty list leaves the section out.
bool sprachdatei_liste_schreiben(const QString& datei, const QString& klasse, const QString& liste,
                                 const QStringList& zeilen);
