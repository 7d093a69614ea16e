#pragma once
// Small helpers for driving the pricing windows in tests.
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

inline void zeigen(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Saves a picture of the window when CUEBRIX_BILDER names a folder (screenshots for the docs).
inline void bild_ablegen(QWidget& w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("CUEBRIX_BILDER");
    if (ordner.isEmpty())
        return;
    QApplication::processEvents();
    w.grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}
