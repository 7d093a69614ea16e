#pragma once
// Another connection holds the write lock of a database file for a moment
// and changes a row meanwhile, as a second counter or a backup would. The
// lock is taken when the constructor returns and given up after `ms`.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <atomic>
#include <chrono>
#include <thread>

class TKurzeSperre
{
public:
    TKurzeSperre(const QString& datei, int ms)
    {
        m_faden = std::thread([this, datei, ms] {
            const QString name = QStringLiteral("kurze_sperre");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(datei);
                db.open();
                QSqlQuery q(db);
                m_gesperrt = q.exec(QStringLiteral("BEGIN IMMEDIATE"))
                             && q.exec(QStringLiteral("UPDATE Kennzahlen SET Wartezeit = Wartezeit + 0"));
                m_bereit = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                q.exec(QStringLiteral("COMMIT"));
                q.finish();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        while (!m_bereit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~TKurzeSperre() { m_faden.join(); }
    bool gesperrt() const { return m_gesperrt; }
    TKurzeSperre(const TKurzeSperre&) = delete;
    TKurzeSperre& operator=(const TKurzeSperre&) = delete;

private:
    std::atomic<bool> m_bereit{false};
    std::atomic<bool> m_gesperrt{false};
    std::thread m_faden;
};
