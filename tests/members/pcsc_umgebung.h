#pragma once
// The real smart-card stack for a test: the PC/SC daemon with the virtual
// reader of vsmartcard-vpcd, and the project's own memory card
// (karte/speicherkarte.py) that a test puts in and pulls out.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <winscard.h>

class TPcscUmgebung
{
public:
    // Starts pcscd in the foreground unless one is running already.
    // false (and grund) when the stack is not installed on this machine.
    bool starten(QString* grund)
    {
        const QString pcscd = QStandardPaths::findExecutable("pcscd", {"/usr/sbin", "/sbin"});
        if (pcscd.isEmpty() || QDir("/usr/lib/pcsc/drivers/serial").entryList({"libifdvpcd*"}).isEmpty()) {
            *grund = "pcscd or vsmartcard-vpcd not installed";
            return false;
        }
        if (!leser_da()) {
            m_pcscd = std::make_unique<QProcess>();
            m_pcscd->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_pcscd->start(pcscd, {"-f"});
            if (!m_pcscd->waitForStarted(5000)) {
                *grund = "pcscd does not start: " + m_pcscd->errorString();
                return false;
            }
            if (!QTest::qWaitFor([] { return leser_da(); }, 10000)) {
                *grund = "no virtual reader after starting pcscd";
                return false;
            }
        }
        if (!leser_da()) {
            *grund = "no virtual reader after starting pcscd";
            return false;
        }
        return true;
    }

    ~TPcscUmgebung()
    {
        herausziehen();
        if (m_pcscd) {
            m_pcscd->terminate();
            if (!m_pcscd->waitForFinished(5000))
                m_pcscd->kill();
            m_pcscd->waitForFinished(2000);
        }
    }

    // Puts the card in (its memory in a file of the test); abbruch: pulled
    // out when the n-th write chunk arrives.
    bool einstecken(int abbruch_nach_schreiben = 0)
    {
        herausziehen();
        m_karte = std::make_unique<QProcess>();
        m_karte->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{QStringLiteral(CUEBRIX_SPEICHERKARTE), "--speicher", speicherdatei()};
        if (abbruch_nach_schreiben > 0)
            args << "--abbruch-nach-schreiben" << QString::number(abbruch_nach_schreiben);
        m_karte->start("python3", args);
        return m_karte->waitForStarted(5000) && m_karte->waitForReadyRead(10000)
               && QTest::qWaitFor([] { return karte_im_leser(); }, 10000);
    }

    void herausziehen()
    {
        if (!m_karte)
            return;
        m_karte->kill();
        m_karte->waitForFinished(5000);
        m_karte.reset();
        // the daemon notices a pulled card on its next poll of the reader
        if (!QTest::qWaitFor([] { return !karte_im_leser(); }, 10000))
            qWarning("the virtual reader still reports a card");
    }

    QString speicherdatei() const { return m_ordner.filePath("karte.bin"); }
    QByteArray speicher() const
    {
        QFile f(speicherdatei());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // True when the daemon answers and lists the virtual reader.
    static bool leser_da()
    {
        SCARDCONTEXT k = 0;
        if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &k) != SCARD_S_SUCCESS)
            return false;
        DWORD laenge = 0;
        const bool da = SCardListReaders(k, nullptr, nullptr, &laenge) == SCARD_S_SUCCESS && laenge > 1;
        SCardReleaseContext(k);
        return da;
    }

    static bool karte_im_leser()
    {
        SCARDCONTEXT k = 0;
        if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &k) != SCARD_S_SUCCESS)
            return false;
        char leser[512];
        DWORD laenge = sizeof(leser);
        bool steckt = false;
        if (SCardListReaders(k, nullptr, leser, &laenge) == SCARD_S_SUCCESS) {
            SCARD_READERSTATE z{};
            z.szReader = leser;
            z.dwCurrentState = SCARD_STATE_UNAWARE;
            if (SCardGetStatusChange(k, 0, &z, 1) == SCARD_S_SUCCESS)
                steckt = z.dwEventState & SCARD_STATE_PRESENT;
        }
        SCardReleaseContext(k);
        return steckt;
    }

private:
    QTemporaryDir m_ordner;
    std::unique_ptr<QProcess> m_pcscd;
    std::unique_ptr<QProcess> m_karte;
};
