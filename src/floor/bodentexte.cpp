/*
 * Supplies the built-in German and English wording of the floor window and of the window that adds
 * tables. Each text is found by its position in a list, so the lists, the enums in the header and
 * the line counts there have to change together. The setters put a German and an English list into
 * a TFenstertexte; bodentexte() does the same for callers without a window. Two further messages
 * are returned directly and take no part in the indexing.
 */
#include "floor/bodentexte.h"

void bodentexte_setzen(TFenstertexte& texte)
{
    // The order is that of bodenzeile, 34 entries for boden_zeilen. An entry inserted in the
    // middle would shift every later caption to the wrong control. In Qt's button and menu texts a
    // single & marks the shortcut letter and && shows one ampersand, so "&Drinks&&Snacks" reads
    // Drinks&Snacks with D as its key.
    const QStringList d{
        QStringLiteral("Tischeverwaltung"),
        QStringLiteral("&Abrechnen"),
        QStringLiteral("Schnellstart 1 Spieler"),
        QStringLiteral("Schnellstart 2 Spieler"),
        QStringLiteral("&Spieler hinzufügen"),
        QStringLiteral("S&pieler bewegen/stoppen"),
        QStringLiteral("S&chließen"),
        QStringLiteral("&Warteliste"),
        QStringLiteral("&Drinks&&Snacks"),
        QStringLiteral("&Tischeinstellungen"),
        QStringLiteral("&Preise"),
        QStringLiteral("&Neutralisieren"),
        QStringLiteral("&Löschen"),
        QStringLiteral("L&ichtein"),
        QStringLiteral("Li&chtaus"),
        QStringLiteral("Di&verses"),
        QStringLiteral("Drink && Snacks definieren"),
        QStringLiteral("Währung w&ählen"),
        QStringLiteral("Tisch &erzeugen"),
        QStringLiteral("fixiert"),
        QStringLiteral("verschieben"),
        QStringLiteral("Lichtautomatik"),
        QStringLiteral("Starten und Abr. mit Linksklick"),
        QStringLiteral("Hintergrundfarbe"),
        QStringLiteral("Schalttafel"),
        QStringLiteral("rechten Mausklick auf Tisch für Tischaktionen"),
        QStringLiteral("grüne Fläche klicken um Tisch hinzuzufügen"),
        QStringLiteral("Barverkauf"),
        QStringLiteral("Spieler hinzufügen"),
        QStringLiteral("Start 1 Gast"),
        QStringLiteral("Drinks && Snacks"),
        QStringLiteral("Start 2 Gäste"),
        QStringLiteral("Bewegen/Stoppen"),
        QStringLiteral("keine Aktion"),
    };
    // Entry for entry the partner of the German list: index 12 is "&Löschen" there and "de&lete"
    // here. Shortcut letters are chosen per language, so they differ between the lists.
    const QStringList e{
        QStringLiteral("Tableadministration"),
        QStringLiteral("&bill"),
        QStringLiteral("quickstart 1 player"),
        QStringLiteral("quickstart 2 players"),
        QStringLiteral("&add player"),
        QStringLiteral("&move/stop player"),
        QStringLiteral("&close"),
        QStringLiteral("&waitinglist"),
        QStringLiteral("&drinks&&snacks"),
        QStringLiteral("&table settings"),
        QStringLiteral("&prices"),
        QStringLiteral("&neutralize"),
        QStringLiteral("de&lete"),
        QStringLiteral("light &on"),
        QStringLiteral("light o&ff"),
        QStringLiteral("&various"),
        QStringLiteral("define drinks && snacks"),
        QStringLiteral("choose c&urrency"),
        QStringLiteral("add &table"),
        QStringLiteral("fixed"),
        QStringLiteral("move"),
        QStringLiteral("automatic light"),
        QStringLiteral("start and bill with left click"),
        QStringLiteral("background colour"),
        QStringLiteral("switchboard"),
        QStringLiteral("right mouseclick a table to get actionsmenü"),
        QStringLiteral("click the green area to add a table"),
        QStringLiteral("cash sale"),
        QStringLiteral("add player"),
        QStringLiteral("start 1 guest"),
        QStringLiteral("drinks && snacks"),
        QStringLiteral("start 2 guests"),
        QStringLiteral("move/stop"),
        QStringLiteral("no action"),
    };
    texte.captions_setzen(d, e);

    // Indexed by bodenmeldung, 12 entries. Entries 3 and 4 read the same in German but serve
    // neutralising and deleting separately, and their English texts differ, so they can't be
    // merged. Entries 1 and 10 are English in both lists.
    const QStringList md{
        QStringLiteral("Keine erlaubte ganze Zahl"),
        QStringLiteral("do not click the numbers or text on the table !"),
        QStringLiteral("Tischnummer von 1 bis 99 eingeben!"),
        QStringLiteral("Tisch nicht vorhanden"),
        QStringLiteral("Tisch nicht vorhanden"),
        QStringLiteral("aktiver Tisch kann nicht gelöscht werden"),
        QStringLiteral("Tisch wirklich löschen ?"),
        QStringLiteral("Tischtyp nicht gefunden"),
        QStringLiteral("Fehler"),
        QStringLiteral("Kein Tischtyp ausgewählt"),
        QStringLiteral("input a tablenumber between 1..99"),
        QStringLiteral("Tisch konnte nicht angelegt werden"),
    };
    const QStringList me{
        QStringLiteral("No allowed number"),
        QStringLiteral("do not click the numbers or text on the table !"),
        QStringLiteral("Tablenumber must be between 1 and 99"),
        QStringLiteral("Table not exist"),
        QStringLiteral("Table doesn't exist"),
        QStringLiteral("cannot delete running table"),
        QStringLiteral("Delete table ?"),
        QStringLiteral("Tabletype not found"),
        QStringLiteral("Failure"),
        QStringLiteral("Choose a tabletyp"),
        QStringLiteral("input a tablenumber between 1..99"),
        QStringLiteral("Could not install table"),
    };
    texte.meldungen_setzen(md, me);
}

// Sets captions only, seven per language in the order of erzeugenzeile. The messages shown while a
// table is added come from the floor's list, which tisch_anlegen_befehl() takes as its bodentexte.
void tischerzeugen_texte_setzen(TFenstertexte& texte)
{
    texte.captions_setzen(
        {QStringLiteral("Tisch erzeugen"), QStringLiteral("neue Tischnummer"), QStringLiteral("Tischtyp wählen"),
         QStringLiteral("&Tisch hinzufügen"), QStringLiteral("Tischlage"), QStringLiteral("&Schließen"),
         QStringLiteral("Hilfe")},
        {QStringLiteral("add a table"), QStringLiteral("new tablenumber"), QStringLiteral("tabletype"),
         QStringLiteral("&add table"), QStringLiteral("alignment"), QStringLiteral("&Close"), QStringLiteral("help")});
}

// Both lists are in place before fuellen() receives the language. The object is returned by value,
// so each caller has its own copy and can't disturb the texts of an open window.
TFenstertexte bodentexte(int sprache)
{
    TFenstertexte t(QStringLiteral("Tfrm_tischeverwaltung"), QStringLiteral("frm_tischeverwaltung"),
                    QStringLiteral("sh_tischeverwaltung"), boden_zeilen);
    bodentexte_setzen(t);
    t.fuellen(sprache);
    return t;
}

// Takes no language and has no bodenmeldung index, so a change of the message list can't affect
// it.
QString meldung_tisch_nicht_aktivierbar()
{
    return QStringLiteral("Table not found to activate him !");
}

QString meldung_kein_tarif()
{
    return QStringLiteral("Tablerent does not exist !");
}
