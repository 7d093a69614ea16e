#pragma once
// A fresh program folder with its own database and per-user store, a fixed
// clock and message boxes answered in advance. One per test function (init/cleanup).
#include <QDateTime>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

#include "core/dialoge.h"
#include "core/uhr.h"

class TTestumgebung
{
public:
    explicit TTestumgebung(const QDateTime& jetzt = QDateTime(QDate(2026, 12, 16), QTime(12, 0)),
                           bool mit_datenbank = true);
    ~TTestumgebung();

    QString ordner() const { return m_ordner.path(); }
    QSqlDatabase db() const;
    // a single value of a query (first column of the first row)
    QVariant wert(const QString& sql) const;
    void sql(const QString& sql) const;

    TFesteUhr uhr;
    TVorgegebeneDialoge dialoge;

private:
    QTemporaryDir m_ordner;
};

// The per-user store of every test program lives in a temporary folder.
void testregistry_umlenken();

#include <QAccessible>
class QObject;
// Searches the accessibility tree below an object for an element with this
// name (and role, unless QAccessible::NoRole), as assistive technology sees it.
QAccessibleInterface* zugaenglich_finden(QObject* wurzel, const QString& name,
                                         QAccessible::Role rolle = QAccessible::NoRole);
