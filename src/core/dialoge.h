#pragma once
// Messages and Yes/No questions. Logic asks through this interface; the
// program installs real message boxes, tests install given answers.
#include <QQueue>
#include <QString>
#include <QStringList>

class TDialoge
{
public:
    virtual ~TDialoge() = default;
    virtual void meldung(const QString& text) = 0;
    // true for Yes
    virtual bool frage(const QString& text) = 0;
};

// Used until the windows install message boxes: nothing is shown, every
// question is answered No so that nothing destructive happens unseen.
class TStilleDialoge : public TDialoge
{
public:
    void meldung(const QString& text) override;
    bool frage(const QString& text) override;
};

// Answers given in advance, for tests; records what was shown.
class TVorgegebeneDialoge : public TDialoge
{
public:
    void meldung(const QString& text) override { meldungen << text; }
    bool frage(const QString& text) override
    {
        fragen << text;
        return antworten.isEmpty() ? false : antworten.dequeue();
    }
    QQueue<bool> antworten;
    QStringList meldungen;
    QStringList fragen;
};

TDialoge& dialoge();
// Installs a dialog provider (not owned); nullptr goes back to the silent one.
void dialoge_setzen(TDialoge* neue);
