#pragma once
// Rows the staff tests need: users of Rechte with chosen rights, employees,
// shifts and bills.
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QTest>
#include <initializer_list>

#include "core/datenbank.h"
#include "core/geheimnis.h"
#include "core/rechte.h"

// A user with every right off except those given; the password stored as given (clear or hashed).
inline void benutzer_anlegen(const QString& name, const QString& passwort_gespeichert,
                             std::initializer_list<TRecht> rechte, const QString& typ = QString())
{
    QStringList felder{"Benutzer", "Passwort", "Type"};
    QStringList platz{":b", ":p", ":t"};
    for (TRecht r : rechte) {
        felder << rechtefeldnamen().at(int(r));
        platz << QStringLiteral("1");
    }
    QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Rechte (%1) VALUES (%2)")
                              .arg(felder.join(QStringLiteral(", ")), platz.join(QStringLiteral(", "))));
    q.bindValue(QStringLiteral(":b"), name);
    q.bindValue(QStringLiteral(":p"), passwort_gespeichert);
    q.bindValue(QStringLiteral(":t"), typ);
    ausfuehren(q);
}

inline void mitarbeiter_anlegen(const QString& nachname, const QString& vorname, double lohn, double bonus,
                                double manko, const QString& nachricht = QString(), bool gelesen = false)
{
    QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Mitarbeiter (Nachname, Vorname, Stundenlohn, Bonus, Manko, "
                                         "Nachricht, Nachricht_gelesen) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant& v : QVariantList{nachname, vorname, lohn, bonus, manko, nachricht, gelesen})
        q.addBindValue(v);
    ausfuehren(q);
}

inline void tischabrechnung_anlegen(double einschreibdatum, double betrag, double drinks)
{
    QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Tischabrechnung (Tischnummer, Einschreibdatum, Betrag, "
                                         "DrinksundSnacks) VALUES (1, ?, ?, ?)"));
    q.addBindValue(einschreibdatum);
    q.addBindValue(betrag);
    q.addBindValue(drinks);
    ausfuehren(q);
}

// Every file below the folder (database, its journal, the per-user store)
// searched for the bytes of the text in UTF-8 and UTF-16.
inline QStringList dateien_mit(const QString& ordner, const QString& text)
{
    QStringList treffer;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        QFile f(datei);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray inhalt = f.readAll();
        const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        if (inhalt.contains(text.toUtf8()) || inhalt.contains(utf16))
            treffer << datei;
    }
    return treffer;
}
