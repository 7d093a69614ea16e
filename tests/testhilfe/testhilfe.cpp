/*
 * Gives a test its own program folder and puts objects the test controls behind process-wide
 * services. The constructor redirects the settings and CUEBRIX_HOME, installs the clock and the
 * dialogs and then opens the database if asked; the destructor takes this back. As the hooks are
 * global, two environments must not overlap in one process.
 */
#include "testhilfe/testhilfe.h"

#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "core/datenbank.h"
#include "core/programmwerte.h"
#include "core/ruecksetzen.h"

void testregistry_umlenken()
{
    // Static, so the folder stays until the program ends; setPath() affects only QSettings objects
    // created later.
    static QTemporaryDir einstellungen;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, einstellungen.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, einstellungen.path());
}

TTestumgebung::TTestumgebung(const QDateTime& jetzt, bool mit_datenbank) : uhr(jetzt)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.filePath(QStringLiteral("config")));
    qputenv("CUEBRIX_HOME", m_ordner.path().toLocal8Bit());
    globale_dienste_zuruecksetzen();
    programmwerte() = TProgrammwerte{};
    uhr_setzen(&uhr);
    dialoge_setzen(&dialoge);
    if (mit_datenbank)
        datenbank_oeffnen(m_ordner.path());
}

TTestumgebung::~TTestumgebung()
{
    // Members are destroyed after this body, so the database is closed before m_ordner deletes its
    // folder, and the global pointers let go of uhr and dialoge while both still exist.
    datenbank_schliessen();
    uhr_setzen(nullptr);
    dialoge_setzen(nullptr);
    // nothing a test installed (hooks capturing its locals) survives it
    globale_dienste_zuruecksetzen();
    qunsetenv("CUEBRIX_HOME");
}

QSqlDatabase TTestumgebung::db() const
{
    return rudovavo();
}

QVariant TTestumgebung::wert(const QString& sql) const
{
    QSqlQuery q(rudovavo());
    if (!q.exec(sql)) {
        QTest::qFail(qPrintable(q.lastError().text() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
        return {};
    }
    // No row and a failed query both give an invalid QVariant, but only the failure fails the
    // test.
    return q.next() ? q.value(0) : QVariant();
}

void TTestumgebung::sql(const QString& text) const
{
    QSqlQuery q(rudovavo());
    if (!q.exec(text))
        QTest::qFail(qPrintable(q.lastError().text() + QStringLiteral(" in ") + text), __FILE__, __LINE__);
}

namespace {
QAccessibleInterface* suchen(QAccessibleInterface* knoten, const QString& name, QAccessible::Role rolle, int tiefe)
{
    // The depth limit keeps a tree that loops back on itself from recursing forever.
    if (!knoten || tiefe > 40)
        return nullptr;
    if (knoten->text(QAccessible::Name) == name && (rolle == QAccessible::NoRole || knoten->role() == rolle))
        return knoten;
    for (int i = 0; i < knoten->childCount(); ++i)
        if (QAccessibleInterface* treffer = suchen(knoten->child(i), name, rolle, tiefe + 1))
            return treffer;
    return nullptr;
}
}

QAccessibleInterface* zugaenglich_finden(QObject* wurzel, const QString& name, QAccessible::Role rolle)
{
    return suchen(QAccessible::queryAccessibleInterface(wurzel), name, rolle, 0);
}
