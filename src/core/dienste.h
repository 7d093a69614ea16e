#pragma once
// Services many windows share: activity log, article and VAT lookups, stock
// booking, table lookups, picture sizes, text helpers and the language number.
// Every operation opens its own query and lets it go before returning.
#include <QSize>
#include <QSqlDatabase>
#include <QString>

#include "core/datenbank.h"

class QImage;

struct TArtikelDaten
{
    bool gefunden = false;
    QString Artikelbezeichnung;
    double Artikelverkaufpreis = 0.0;
    QString MWST;
    int Artikelgruppe = 0;
    int Artikelnummer = -1;
};

// Appends one row to the activity log; never reports an error.
void protokoll_schreiben(int tisch, const QString& angestellter, const QString& fenster, double zeit,
                         const QString& aktion, QSqlDatabase db = rudovavo());
// The same inside a caller's transaction: throws TDatenbankfehler, so the
// entry and the change it records are written together or not at all.
void protokoll_eintragen(int tisch, const QString& angestellter, const QString& fenster, double zeit,
                         const QString& aktion, QSqlDatabase db = rudovavo());

double artikelpreis(int artikelnummer, QSqlDatabase db = rudovavo());
TArtikelDaten artikeldaten_lesen(int artikelnummer, QSqlDatabase db = rudovavo());

double mwst_satz_a(QSqlDatabase db = rudovavo());
double mwst_satz_b(QSqlDatabase db = rudovavo());
double mwst_satz_c(QSqlDatabase db = rudovavo());

// Adds menge to the stock of a managed article; anything else is left alone.
void lager_buchen(int inventar_id, double menge, QSqlDatabase db = rudovavo());

// Tischbild of the table's type, -1 when the table or its type does not exist.
int tischbild_ermitteln(int tisch, QSqlDatabase db = rudovavo());
bool hat_artikel_am_tisch(int tisch, QSqlDatabase db = rudovavo());

// The size at which a picture fits into a box; (0, 0) when it cannot be shown.
QSize bildgroesse_einpassen(const QSize& bild, int maxbreite, int maxhoehe);
QSize bildgroesse_einpassen(const QImage* bild, int maxbreite, int maxhoehe);
// The file bild_laden shows for a stored picture name: the name itself, or
// the same name under "Pictures" of the program folder; empty when neither exists.
QString bilddatei_finden(const QString& pfad);

QString anfuehrungszeichen_entfernen(const QString& text);

// The stored language number; 99 (written back) when none is stored.
int sprache_lesen();
void sprache_schreiben(int sprache);
// German for language 0, English for any other: texts built in code.
inline QString dt_en(int sprache, const QString& deutsch, const QString& englisch)
{
    return sprache == 0 ? deutsch : englisch;
}
