#pragma once
// "Translation": the editor for the own language. F9 in a window that takes
// part opens it with that window's own lists; "take over" writes them into
// "cx_ownlanguage.ini" and switches the program to the own language.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TSprachfenster;

class Tfrm_translation : public QDialog
{
    Q_OBJECT
public:
    // fenster: the window whose texts are translated (nullptr: only the navigator)
    explicit Tfrm_translation(TSprachfenster* fenster, QWidget* eltern = nullptr);

    // "take over" of the three tabs; false after a message
    bool captions_uebernehmen();
    bool meldungen_uebernehmen();
    bool navigator_uebernehmen();
    // "load english original" of the three tabs
    void captions_englisch();
    void meldungen_englisch();
    void navigator_englisch();
    // "translate daily accounts report"
    void tagesbericht_uebersetzen();

    TSprachfenster* fenster() const { return m_fenster; }

    QLabel* lbl_kopf;
    QTabWidget* pc_translation;
    QPlainTextEdit* me_text;
    QLineEdit* ed_lines;
    QPushButton* btn_takeover;
    QPushButton* btn_english;
    QPushButton* btn_dailyreport;
    QPlainTextEdit* me_messages;
    QLineEdit* ed_linesmessages;
    QPushButton* btn_takeovermessages;
    QPushButton* btn_englishmessages;
    QPlainTextEdit* me_navigator;
    QPushButton* btn_takeovernavigator;
    QPushButton* btn_englishnavigator;
    QLabel* lbl_status;
    QLabel* lbl_hinweis;
    QPushButton* btn_close;

    // closing empties the memos and sets both line counts to "0"
    void done(int ergebnis) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void zeigen();
    bool uebernehmen(TSprachfenster* fenster, const QString& liste, const QString& text, bool ok_melden);

    TSprachfenster* m_fenster;
    QString m_zweite;
};

// The own language file in the program folder.
QString eigene_sprachdatei();
