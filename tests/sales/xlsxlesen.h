#pragma once
// Reads one part of an .xlsx file (a zip archive) as text, for checking what was written.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <zip.h>

inline QString xlsx_teil(const QString& datei, const char* teil)
{
    int fehler = 0;
    zip_t* archiv = zip_open(QFile::encodeName(datei).constData(), ZIP_RDONLY, &fehler);
    if (!archiv)
        return {};
    QByteArray inhalt;
    zip_stat_t st;
    if (zip_stat(archiv, teil, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(archiv, teil, 0)) {
            inhalt.resize(qsizetype(st.size));
            const zip_int64_t n = zip_fread(f, inhalt.data(), st.size);
            inhalt.resize(n < 0 ? 0 : qsizetype(n));
            zip_fclose(f);
        }
    }
    zip_close(archiv);
    return QString::fromUtf8(inhalt);
}
