#pragma once
// "Now" for the whole program. Billing, housekeeping and timers ask this
// clock, so tests can set the time instead of waiting for it.
#include <QDateTime>

class TUhr
{
public:
    virtual ~TUhr() = default;
    virtual QDateTime jetzt() const = 0;
};

class TSystemuhr : public TUhr
{
public:
    QDateTime jetzt() const override { return QDateTime::currentDateTime(); }
};

class TFesteUhr : public TUhr
{
public:
    explicit TFesteUhr(QDateTime zeit) : m_zeit(std::move(zeit)) {}
    QDateTime jetzt() const override { return m_zeit; }
    void setzen(const QDateTime& zeit) { m_zeit = zeit; }
    void vorstellen(qint64 sekunden) { m_zeit = m_zeit.addSecs(sekunden); }

private:
    QDateTime m_zeit;
};

TUhr& uhr();
// Installs a clock (not owned); nullptr goes back to the system clock.
void uhr_setzen(TUhr* neue_uhr);
QDateTime jetzt();
double jetzt_tageszahl();
