#pragma once
// SANE's own "test" backend as the only device: a configuration folder with a
// dll.conf listing "test", pointed at by SANE_CONFIG_DIR (set before SANE
// starts). The test device delivers a colour pattern without any hardware.
#include <QFile>
#include <QTemporaryDir>

class TSaneUmgebung
{
public:
    TSaneUmgebung()
    {
        schreiben("dll.conf", "test\n");
        schreiben("test.conf", "number_of_devices 1\nmode Color\ndepth 8\nresolution 50.0\n"
                               "test-picture \"Color pattern\"\nbr_x 80.0\nbr_y 60.0\n");
        qputenv("SANE_CONFIG_DIR", m_ordner.path().toLocal8Bit());
    }
    // No device at all: an empty dll.conf.
    void ohne_geraete() { schreiben("dll.conf", "\n"); }

private:
    void schreiben(const QString& name, const QByteArray& inhalt)
    {
        QFile f(m_ordner.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(inhalt);
    }
    QTemporaryDir m_ordner;
};
