/*
 * Builds a modal dialog in which the texts of one window, its messages and the main window's
 * navigator hints are edited as plain lines, one tab each. The constructor creates the widgets and
 * zeigen() fills them. Each take-over checks the number of lines in its memo and then goes through
 * uebernehmen(), which writes the own language file and switches the program to it. m_fenster and
 * m_zweite decide which window and which second list the first two tabs work on; the navigator tab
 * asks for the main window each time.
 */
#include "core/frm_translation.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/frm_main.h"
#include "core/hilfe.h"
#include "core/sprachen.h"
#include "core/sprachfenster.h"
#include "core/uebersetzung.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Looked up twice: in zeigen() to enable the report button and in tagesbericht_uebersetzen() to
// get the window.
const QString f_tagesbericht = QStringLiteral("frm_alleabschluessereport");

QPlainTextEdit* memo(const QString& name, QWidget* eltern)
{
    auto* m = new QPlainTextEdit(eltern);
    m->setObjectName(name);
    // Without wrapping, one row on screen is one line of the text, which is the unit the
    // take-overs count.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    m->setFont(f);
    return m;
}

QLineEdit* zeilenfeld(const QString& name, QWidget* eltern)
{
    // The take-overs read this number back as their minimum, so the field is read-only and starts
    // at "0", which demands no lines.
    auto* e = new QLineEdit(QStringLiteral("0"), eltern);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setMaximumWidth(70);
    return e;
}

QPushButton* knopf(const QString& name, const QString& text, QWidget* eltern)
{
    auto* b = new QPushButton(text, eltern);
    b->setObjectName(name);
    // Buttons in a QDialog are auto-default unless told otherwise; Enter could then press a
    // take-over by accident.
    b->setAutoDefault(false);
    return b;
}

// Builds one tab page with the memo on top and the buttons below. The navigator tab passes nullptr
// for zeilen and so gets no "needed lines" label.
QWidget* seite(QPlainTextEdit* m, QLineEdit* zeilen, const QList<QPushButton*>& knoepfe)
{
    auto* s = new QWidget;
    auto* l = new QVBoxLayout(s);
    l->addWidget(m, 1);
    auto* unten = new QHBoxLayout;
    if (zeilen) {
        auto* lbl = new QLabel(QStringLiteral("needed lines"), s);
        lbl->setBuddy(zeilen);
        unten->addWidget(lbl);
        unten->addWidget(zeilen);
    }
    unten->addStretch();
    for (QPushButton* b : knoepfe)
        unten->addWidget(b);
    // Joining the page's layout makes the widgets in this row children of the page, although they
    // were created with the dialog as parent.
    l->addLayout(unten);
    return s;
}

void memo_fuellen(QPlainTextEdit* m, const QStringList& zeilen)
{
    m->setPlainText(memotext(zeilen));
}
}

QString eigene_sprachdatei()
{
    // The same 2 goes to sprache_schreiben() and anwenden() in uebernehmen(); the three must stay
    // equal, or the program would switch to another language than the one just written.
    return sprachdatei(2);
}

Tfrm_translation::Tfrm_translation(TSprachfenster* fenster, QWidget* eltern) : QDialog(eltern), m_fenster(fenster)
{
    setObjectName(QStringLiteral("frm_translation"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Translation"));
    setModal(true);

    lbl_kopf = new QLabel(QStringLiteral("Overwrite the english text into your language.Keep the text as short as possible."),
                          this);
    lbl_kopf->setObjectName(QStringLiteral("lbl_kopf"));
    lbl_kopf->setWordWrap(true);
    QFont fett = lbl_kopf->font();
    fett.setBold(true);
    lbl_kopf->setFont(fett);

    me_text = memo(QStringLiteral("me_text"), this);
    ed_lines = zeilenfeld(QStringLiteral("ed_lines"), this);
    btn_takeover = knopf(QStringLiteral("btn_takeover"), QStringLiteral("take over"), this);
    btn_english = knopf(QStringLiteral("btn_english"), QStringLiteral("load english original"), this);
    btn_dailyreport = knopf(QStringLiteral("btn_dailyreport"), QStringLiteral("translate daily accounts report"), this);
    me_messages = memo(QStringLiteral("me_messages"), this);
    ed_linesmessages = zeilenfeld(QStringLiteral("ed_linesmessages"), this);
    btn_takeovermessages = knopf(QStringLiteral("btn_takeovermessages"), QStringLiteral("take over"), this);
    btn_englishmessages = knopf(QStringLiteral("btn_englishmessages"), QStringLiteral("load english original"), this);
    me_navigator = memo(QStringLiteral("me_navigator"), this);
    btn_takeovernavigator = knopf(QStringLiteral("btn_takeovernavigator"), QStringLiteral("take over"), this);
    btn_englishnavigator = knopf(QStringLiteral("btn_englishnavigator"), QStringLiteral("load english original"), this);
    me_text->setAccessibleName(QStringLiteral("Captions and Texts"));
    me_messages->setAccessibleName(QStringLiteral("Messages"));
    me_navigator->setAccessibleName(QStringLiteral("Navigator"));

    pc_translation = new QTabWidget(this);
    pc_translation->setObjectName(QStringLiteral("pc_translation"));
    pc_translation->addTab(seite(me_text, ed_lines, {btn_takeover, btn_english, btn_dailyreport}),
                           QStringLiteral("Captions and Texts"));
    pc_translation->addTab(seite(me_messages, ed_linesmessages, {btn_takeovermessages, btn_englishmessages}),
                           QStringLiteral("Messages"));
    pc_translation->addTab(seite(me_navigator, nullptr, {btn_takeovernavigator, btn_englishnavigator}),
                           QStringLiteral("Navigator"));

    lbl_status = new QLabel(QStringLiteral("The translated text should not be much longer as the original english text !"),
                            this);
    lbl_status->setObjectName(QStringLiteral("lbl_status"));
    lbl_hinweis = new QLabel(QStringLiteral("ignore & in the text"), this);
    lbl_hinweis->setObjectName(QStringLiteral("lbl_hinweis"));
    btn_close = knopf(QStringLiteral("btn_close"), QStringLiteral("&close"), this);

    auto* unten = new QHBoxLayout;
    unten->addWidget(lbl_hinweis);
    unten->addStretch();
    unten->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_kopf);
    haupt->addWidget(pc_translation, 1);
    haupt->addWidget(lbl_status);
    haupt->addLayout(unten);

    connect(btn_takeover, &QPushButton::clicked, this, &Tfrm_translation::captions_uebernehmen);
    connect(btn_english, &QPushButton::clicked, this, &Tfrm_translation::captions_englisch);
    connect(btn_dailyreport, &QPushButton::clicked, this, &Tfrm_translation::tagesbericht_uebersetzen);
    connect(btn_takeovermessages, &QPushButton::clicked, this, &Tfrm_translation::meldungen_uebernehmen);
    connect(btn_englishmessages, &QPushButton::clicked, this, &Tfrm_translation::meldungen_englisch);
    connect(btn_takeovernavigator, &QPushButton::clicked, this, &Tfrm_translation::navigator_uebernehmen);
    connect(btn_englishnavigator, &QPushButton::clicked, this, &Tfrm_translation::navigator_englisch);
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_translation::reject);

    // Comes after all widgets exist, because it writes into the memos and line fields and enables
    // or disables the buttons.
    zeigen();
    resize(640, 560);
}

void Tfrm_translation::zeigen()
{
    pc_translation->setCurrentIndex(0);
    if (m_fenster) {
        const TFenstertexte& t = m_fenster->texte();
        memo_fuellen(me_text, t.sh.own);
        ed_lines->setText(QString::number(t.zeilen));
        // An empty name means there is no second list: the messages memo stays blank, its line
        // count is 0 and its tab is disabled below.
        m_zweite = zweite_liste(t);
        memo_fuellen(me_messages, m_zweite.isEmpty() ? QStringList() : eigene_zeilen(t, m_zweite));
        ed_linesmessages->setText(QString::number(m_zweite.isEmpty() ? 0 : benoetigte_zeilen(t, m_zweite)));
    }
    // The navigator hints belong to the main window, so this tab is filled even when the dialog
    // was opened without a window.
    if (TSprachfenster* haupt = sprachverwaltung().hauptfenster())
        memo_fuellen(me_navigator, haupt->texte().hints.own);
    for (QWidget* w : std::initializer_list<QWidget*>{me_text, btn_takeover, btn_english})
        w->setEnabled(m_fenster != nullptr);
    // Testing m_zweite is enough, since it is only set when there is a window.
    for (QWidget* w : std::initializer_list<QWidget*>{me_messages, btn_takeovermessages, btn_englishmessages})
        w->setEnabled(!m_zweite.isEmpty());
    btn_dailyreport->setEnabled(sprachverwaltung().fenster_nach_name(f_tagesbericht) != nullptr);
    for (QWidget* w : std::initializer_list<QWidget*>{me_navigator, btn_takeovernavigator, btn_englishnavigator})
        w->setEnabled(sprachverwaltung().hauptfenster() != nullptr);
}

// Common end of the three take-overs: stores the lines of text under the list name, then makes the
// own language the current one. A missing window gives false without a message.
bool Tfrm_translation::uebernehmen(TSprachfenster* fenster, const QString& liste, const QString& text, bool ok_melden)
{
    if (!fenster)
        return false;
    // a take-over always goes into the own language file, whatever language was shown
    const QString datei = eigene_sprachdatei();
    // Writing a file does not create its folder, so the folder is made first.
    QDir().mkpath(QFileInfo(datei).absolutePath());
    sprachverwaltung().datei_setzen(datei);
    const TErgebnis e = uebersetzung_uebernehmen(fenster->texte(), liste, memozeilen(text), datei);
    // Too few lines has its own message and must be tested before the general failure, which would
    // otherwise report it as a write error.
    if (e.grund == grund_zu_wenig_zeilen) {
        dialoge().meldung(QStringLiteral("too less lines !"));
        return false;
    }
    if (!e) {
        dialoge().meldung(QStringLiteral("The language file cannot be written:\n") + e.datum(0));
        return false;
    }
    // Reached only after the texts were taken over, so a refused list or a failed write does not
    // change the language here.
    sprache_schreiben(2);
    // The main window is known here only as a TSprachfenster; the cast finds out whether it has
    // the menu whose entry gets the check mark.
    if (auto* haupt = dynamic_cast<Tfrm_main*>(sprachverwaltung().hauptfenster()))
        if (QAction* a = haupt->aktion(QStringLiteral("mnu_own")))
            a->setChecked(true);
    sprachverwaltung().anwenden(2);
    if (ok_melden)
        dialoge().meldung(QStringLiteral("OK"));
    return true;
}

bool Tfrm_translation::captions_uebernehmen()
{
    if (!m_fenster)
        return false;
    // With "12" in ed_lines, 11 lines are refused, while 12 or more go on to uebernehmen().
    if (memozeilen(me_text->toPlainText()).size() < ed_lines->text().toInt()) {
        dialoge().meldung(QStringLiteral("too less lines !"));
        return false;
    }
    return uebernehmen(m_fenster, QStringLiteral("sh_own"), me_text->toPlainText(), true);
}

bool Tfrm_translation::meldungen_uebernehmen()
{
    // Also covers a dialog without a window, because m_zweite is then empty as well.
    if (m_zweite.isEmpty())
        return false;
    if (memozeilen(me_messages->toPlainText()).size() < ed_linesmessages->text().toInt()) {
        dialoge().meldung(QStringLiteral("too less lines !"));
        return false;
    }
    return uebernehmen(m_fenster, m_zweite, me_messages->toPlainText(), true);
}

bool Tfrm_translation::navigator_uebernehmen()
{
    // There is no line field on this tab, so the minimum is fixed: 9 lines are refused, 10 pass. A
    // missing main window is caught in uebernehmen().
    if (memozeilen(me_navigator->toPlainText()).size() <= 9) {
        dialoge().meldung(QStringLiteral("too less lines !"));
        return false;
    }
    return uebernehmen(sprachverwaltung().hauptfenster(), QStringLiteral("sh_hints_own"), me_navigator->toPlainText(),
                       false);
}

// Only replaces what the memo shows; nothing is stored until "take over" is pressed. The same
// holds for the other two tabs.
void Tfrm_translation::captions_englisch()
{
    if (m_fenster)
        memo_fuellen(me_text, m_fenster->texte().sh.e);
}

void Tfrm_translation::meldungen_englisch()
{
    if (m_fenster && !m_zweite.isEmpty())
        memo_fuellen(me_messages, englische_zeilen(m_fenster->texte(), m_zweite));
}

void Tfrm_translation::navigator_englisch()
{
    if (TSprachfenster* haupt = sprachverwaltung().hauptfenster())
        memo_fuellen(me_navigator, haupt->texte().hints.e);
}

void Tfrm_translation::tagesbericht_uebersetzen()
{
    TSprachfenster* bericht = sprachverwaltung().fenster_nach_name(f_tagesbericht);
    if (!bericht)
        return;
    // From here on the captions tab reads and writes the report's texts instead of those of the
    // window the dialog was opened for.
    m_fenster = bericht;
    // The old list name belongs to the previous window; cleared, it keeps meldungen_uebernehmen()
    // from writing it into the report.
    m_zweite.clear();
    memo_fuellen(me_text, bericht->texte().sh.own);
    ed_lines->setText(QString::number(bericht->texte().zeilen));
    me_messages->clear();
    ed_linesmessages->setText(QStringLiteral("0"));
    // Needed when the dialog was opened without a window, since zeigen() then disabled these.
    for (QWidget* w : std::initializer_list<QWidget*>{me_text, btn_takeover, btn_english})
        w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{me_messages, btn_takeovermessages, btn_englishmessages})
        w->setEnabled(false);
}

void Tfrm_translation::keyPressEvent(QKeyEvent* e)
{
    // F1 together with Shift, Ctrl or Alt is not taken here and goes on to QDialog, as does
    // Escape, which closes the dialog.
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        hilfe_zeigen(240);
        return;
    }
    QDialog::keyPressEvent(e);
}

// The close button arrives here through reject(). As zeigen() runs only in the constructor, an
// object shown again would start with empty memos.
void Tfrm_translation::done(int ergebnis)
{
    me_text->clear();
    me_messages->clear();
    me_navigator->clear();
    ed_lines->setText(QStringLiteral("0"));
    ed_linesmessages->setText(QStringLiteral("0"));
    QDialog::done(ergebnis);
}
