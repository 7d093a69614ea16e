/*
 * Takes the entry of a cancellation from its input fields, checks it and hands it to
 * storno_anlegen, whose reason code is turned into a message. Two free-text lists, one entry per
 * line, feed the two drop-downs through listen_fuellen. Lists and choices live in the user
 * settings: showEvent reads them and merken writes them after a successful entry and when the
 * window closes. One shared window is reused for each call, so showEvent has to reset the count
 * and the amount.
 */
#include "accounting/frm_stornoerfassung.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "accounting/storno.h"
#include "core/dialoge.h"
#include "core/geld.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"

namespace {
// Serves as object name, as text key and as settings group alike; with another value the kept
// lists and the window position would no longer be found.
const QString fenstername = QStringLiteral("frm_stornoerfassung");

// The position in this list is the line number of stornozeile, so the order here, in liste_e and
// in that enum must stay the same.
const QStringList& liste_d()
{
    static const QStringList l{"Stornoerfassung", "Erfasser", "Stornoart", "Menge", "Stornobetrag", "Liste Erfasser",
                               "Liste Stornoarten", "&Schließen"};
    return l;
}

const QStringList& liste_e()
{
    static const QStringList l{"Cancellation entry", "Entered by", "Kind of cancellation", "Count",
                               "Cancellation amount", "List of people", "List of kinds", "&close"};
    return l;
}

// Each value is the index into meldungen_d and meldungen_e; a new message goes to the same place
// in all three.
enum Meldung { m_menge_null = 0, m_betrag_null, m_angelegt, m_kein_betrag, m_menge_bereich, m_betrag_bereich,
               m_erschoepft, m_kein_recht, m_fehler };

// The %1 marks are filled by anlegen with a limit or an error text, so a translation has to keep
// them.
const QStringList& meldungen_d()
{
    static const QStringList l{"Menge muß ungleich Null sein!",
                               "Betrag muß größer Null sein!",
                               "Storno wurde angelegt!",
                               "Der Stornobetrag ist keine Zahl.",
                               "Die Menge muss zwischen 0 und %1 liegen.",
                               "Der Stornobetrag darf höchstens %1 sein.",
                               "Alle Stornonummern bis %1 sind heute vergeben. Bitte zuerst den Tag abschließen.",
                               "Sie haben kein Recht, Stornos anzulegen.",
                               "Das Storno wurde nicht angelegt:\n%1"};
    return l;
}

const QStringList& meldungen_e()
{
    static const QStringList l{"Count must not be zero!",
                               "Amount must be greater than zero!",
                               "Cancellation entered!",
                               "The cancellation amount is not a number.",
                               "The count must lie between 0 and %1.",
                               "The cancellation amount may be at most %1.",
                               "Every cancellation number up to %1 is used today. Please close the day first.",
                               "You have no right to enter cancellations.",
                               "The cancellation was not entered:\n%1"};
    return l;
}

// Turns a list field into drop-down entries: lines are trimmed and blank ones dropped, so "Anna",
// an empty line and "  Ben " give the two entries "Anna" and "Ben". Repeated lines stay repeated.
QStringList zeilen_von(const QPlainTextEdit* memo)
{
    QStringList r;
    for (const QString& z : memo->toPlainText().split(QLatin1Char('\n'))) {
        const QString t = z.trimmed();
        if (!t.isEmpty())
            r << t;
    }
    return r;
}

// Shared by the calls of stornoerfassung_zeigen; becomes null by itself if the window is
// destroyed.
QPointer<Tfrm_stornoerfassung> gemeinsames_fenster;
}

Tfrm_stornoerfassung::Tfrm_stornoerfassung(QWidget* parent)
    : QDialog(parent)
    , TSprachfenster(QStringLiteral("Tfrm_stornoerfassung"), fenstername, QStringLiteral("sh_stornoerfassung"),
                     stornozeile::anzahl)
{
    setObjectName(fenstername);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Both text sets have to be in place before texte_setzen is called below, as tx and msg read
    // from them.
    texte().captions_setzen(liste_d(), liste_e());
    texte().meldungen_setzen(meldungen_d(), meldungen_e());

    cb_erfasser = new QComboBox(this);
    cb_erfasser->setObjectName(QStringLiteral("cb_erfasser"));
    lbl_erfasser = new QLabel(this);
    lbl_erfasser->setBuddy(cb_erfasser);
    cb_stornotyp = new QComboBox(this);
    cb_stornotyp->setObjectName(QStringLiteral("cb_stornotyp"));
    lbl_stornotyp = new QLabel(this);
    lbl_stornotyp->setBuddy(cb_stornotyp);
    ed_anzahl = new QSpinBox(this);
    ed_anzahl->setObjectName(QStringLiteral("ed_anzahl"));
    // Zero can be entered although it is refused: anlegen answers it with its own message.
    ed_anzahl->setRange(0, storno_menge_hoechste);
    ed_anzahl->setValue(1);
    ed_anzahl->setMaximumWidth(120);
    lbl_anzahl = new QLabel(this);
    lbl_anzahl->setBuddy(ed_anzahl);
    ed_betrag = new QLineEdit(this);
    ed_betrag->setObjectName(QStringLiteral("ed_betrag"));
    ed_betrag->setAlignment(Qt::AlignRight);
    ed_betrag->setMaxLength(14);
    ed_betrag->setMaximumWidth(160);
    lbl_betrag = new QLabel(this);
    lbl_betrag->setBuddy(ed_betrag);

    me_erfasser = new QPlainTextEdit(this);
    me_erfasser->setObjectName(QStringLiteral("me_erfasser"));
    // Lets the Tab key leave the list instead of typing a tab character into it, which the tab
    // order below relies on.
    me_erfasser->setTabChangesFocus(true);
    lbl_me_erfasser = new QLabel(this);
    lbl_me_erfasser->setBuddy(me_erfasser);
    me_stornotyp = new QPlainTextEdit(this);
    me_stornotyp->setObjectName(QStringLiteral("me_stornotyp"));
    me_stornotyp->setTabChangesFocus(true);
    lbl_me_stornotyp = new QLabel(this);
    lbl_me_stornotyp->setBuddy(me_stornotyp);

    btn_abrechnen = new QPushButton(QStringLiteral("Storno anlegen"), this);
    btn_abrechnen->setObjectName(QStringLiteral("btn_abrechnen"));
    btn_abrechnen->setAutoDefault(false);
    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setAutoDefault(false);

    auto* felder = new QGridLayout;
    felder->addWidget(lbl_erfasser, 0, 0);
    felder->addWidget(cb_erfasser, 0, 1);
    felder->addWidget(lbl_stornotyp, 1, 0);
    felder->addWidget(cb_stornotyp, 1, 1);
    felder->addWidget(lbl_anzahl, 2, 0);
    felder->addWidget(ed_anzahl, 2, 1);
    felder->addWidget(lbl_betrag, 3, 0);
    felder->addWidget(ed_betrag, 3, 1);
    felder->setColumnStretch(1, 1);

    auto* listen = new QGridLayout;
    listen->addWidget(lbl_me_erfasser, 0, 0);
    listen->addWidget(me_erfasser, 1, 0);
    listen->addWidget(lbl_me_stornotyp, 0, 1);
    listen->addWidget(me_stornotyp, 1, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btn_abrechnen);
    knoepfe->addStretch();
    knoepfe->addWidget(btn_close);

    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(felder);
    haupt->addSpacing(8);
    haupt->addLayout(listen, 1);
    haupt->addLayout(knoepfe);

    connect(btn_abrechnen, &QPushButton::clicked, this, &Tfrm_stornoerfassung::anlegen);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::accept);
    // an edited list shows in its drop-down at once
    connect(me_erfasser, &QPlainTextEdit::textChanged, this, &Tfrm_stornoerfassung::listen_fuellen);
    connect(me_stornotyp, &QPlainTextEdit::textChanged, this, &Tfrm_stornoerfassung::listen_fuellen);

    // The order runs through the four entry fields to the create button first and reaches the two
    // lists afterwards, so a normal entry doesn't pass through them.
    setTabOrder(cb_erfasser, cb_stornotyp);
    setTabOrder(cb_stornotyp, ed_anzahl);
    setTabOrder(ed_anzahl, ed_betrag);
    setTabOrder(ed_betrag, btn_abrechnen);
    setTabOrder(btn_abrechnen, me_erfasser);
    setTabOrder(me_erfasser, me_stornotyp);
    setTabOrder(me_stornotyp, btn_close);

    texte_setzen();
    enter_als_tab(this);
    resize(520, 420);
    // Done last, since texte_setzen needs all the widgets created above.
    sprachverwaltung().anmelden(this);
}

Tfrm_stornoerfassung::~Tfrm_stornoerfassung()
{
    sprachverwaltung().abmelden(this);
}

void Tfrm_stornoerfassung::texte_setzen()
{
    using namespace stornozeile;
    setWindowTitle(tx(caption));
    lbl_erfasser->setText(tx(erfasser));
    lbl_stornotyp->setText(tx(stornoart));
    lbl_anzahl->setText(tx(menge));
    lbl_betrag->setText(tx(betrag));
    lbl_me_erfasser->setText(tx(liste_erfasser));
    lbl_me_stornotyp->setText(tx(liste_arten));
    btn_close->setText(tx(schliessen));
}

// Spontaneous show events come from the window system, for instance when a minimized window is
// restored; they are passed on without touching the fields, so a half-typed entry survives.
void Tfrm_stornoerfassung::showEvent(QShowEvent* e)
{
    if (!e->spontaneous()) {
        texte_anwenden();
        fensterposition_laden(this, fenstername);
        auto r = registry();
        const QString g = fenstergruppe(fenstername);
        // Without the block each setPlainText would run listen_fuellen, the first time with the
        // other list still old; one call after both are set is enough.
        me_erfasser->blockSignals(true);
        me_stornotyp->blockSignals(true);
        me_erfasser->setPlainText(r->value(g + QStringLiteral("/me_erfasser"), QString()).toString());
        me_stornotyp->setPlainText(r->value(g + QStringLiteral("/me_stornotyp"), QStringLiteral("Sammelpass")).toString());
        me_erfasser->blockSignals(false);
        me_stornotyp->blockSignals(false);
        listen_fuellen();
        // Has to come after the lists are filled, because a drop-down that can't be edited selects
        // only a text it contains. A remembered name that is no longer listed leaves the first
        // entry selected.
        cb_erfasser->setCurrentText(r->value(g + QStringLiteral("/cb_erfasser")).toString());
        cb_stornotyp->setCurrentText(r->value(g + QStringLiteral("/cb_stornotyp")).toString());
        ed_anzahl->setValue(1);
        ed_betrag->setText(betrag_format(0.0, 100, true).trimmed());
        ed_anzahl->setFocus();
        ed_anzahl->selectAll();
    }
    QDialog::showEvent(e);
}

// Rebuilds both drop-downs from their lists and puts the former choice back. With "Anna" and "Ben"
// listed and "Ben" chosen, adding a line keeps "Ben"; deleting the line "Ben" moves the choice to
// "Anna". An empty list leaves an empty drop-down.
void Tfrm_stornoerfassung::listen_fuellen()
{
    for (auto [box, memo] : {std::pair{cb_erfasser, me_erfasser}, std::pair{cb_stornotyp, me_stornotyp}}) {
        const QString gewaehlt = box->currentText();
        box->clear();
        box->addItems(zeilen_von(memo));
        box->setCurrentText(gewaehlt);
    }
}

// Checks here what the input fields alone can tell, and leaves the limits, the number and the
// right to storno_anlegen. Each refusal shows one message, puts the focus on a field and returns
// false with the input unchanged.
bool Tfrm_stornoerfassung::anlegen()
{
    TStorno s;
    s.anzahl = ed_anzahl->value();
    if (s.anzahl == 0) {
        dialoge().meldung(msg(m_menge_null));
        ed_anzahl->setFocus();
        return false;
    }
    // typed with or without thousands separators, in the local way or with a point
    const QString text = ed_betrag->text().trimmed();
    // The local reading goes first. Under a German locale "1.234,56" is read at once as 1234.56,
    // while "1234.56" fails there and is read by the C locale to the same value.
    bool ok = false;
    double betrag = QLocale().toDouble(text, &ok);
    if (!ok)
        betrag = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(betrag)) {
        dialoge().meldung(msg(m_kein_betrag));
        ed_betrag->setFocus();
        return false;
    }
    s.betrag = betrag;
    s.erfasser = cb_erfasser->currentText();
    s.art = cb_stornotyp->currentText();
    int nummer = 0;
    const TErgebnis e = storno_anlegen(s, &nummer);
    if (!e.ok()) {
        // The reasons about the count send the focus back to the count field, the others to the
        // amount. The casts there give both pointers a common type, which the conditional operator
        // needs.
        switch (e.grund) {
        case storno_menge_null: dialoge().meldung(msg(m_menge_null)); break;
        case storno_betrag_nicht_positiv: dialoge().meldung(msg(m_betrag_null)); break;
        case storno_menge_ungueltig: dialoge().meldung(msg(m_menge_bereich).arg(storno_menge_hoechste)); break;
        case storno_betrag_ungueltig:
            // The limit is shown in the same money format as the amount field.
            dialoge().meldung(msg(m_betrag_bereich).arg(betrag_format(storno_betrag_hoechster, 100, true).trimmed()));
            break;
        case storno_nummern_erschoepft: dialoge().meldung(msg(m_erschoepft).arg(letzte_stornonummer)); break;
        case storno_kein_recht: dialoge().meldung(msg(m_kein_recht)); break;
        // Reasons without a text of their own show the first data item of the result as the cause.
        default: dialoge().meldung(msg(m_fehler).arg(e.datum(0))); break;
        }
        (e.grund == storno_menge_null || e.grund == storno_menge_ungueltig ? static_cast<QWidget*>(ed_anzahl)
                                                                           : static_cast<QWidget*>(ed_betrag))
            ->setFocus();
        return false;
    }
    // Kept before the message appears, so lists and choices are stored even if the window is never
    // closed in the normal way.
    merken();
    dialoge().meldung(msg(m_angelegt));
    // The window stays open for the next entry: count and amount start afresh, while person and
    // kind stay chosen.
    ed_anzahl->setValue(1);
    ed_betrag->setText(betrag_format(0.0, 100, true).trimmed());
    ed_anzahl->setFocus();
    ed_anzahl->selectAll();
    return true;
}

// Stores the lists as typed, blank lines included; zeilen_von tidies them only for the drop-downs.
void Tfrm_stornoerfassung::merken()
{
    auto r = registry();
    const QString g = fenstergruppe(fenstername);
    r->setValue(g + QStringLiteral("/me_erfasser"), me_erfasser->toPlainText());
    r->setValue(g + QStringLiteral("/me_stornotyp"), me_stornotyp->toPlainText());
    r->setValue(g + QStringLiteral("/cb_erfasser"), cb_erfasser->currentText());
    r->setValue(g + QStringLiteral("/cb_stornotyp"), cb_stornotyp->currentText());
}

// Button, Escape key and the window's close box all end here, so an edited list is kept even when
// nothing was entered. The position is saved before the base class hides the window.
void Tfrm_stornoerfassung::done(int ergebnis)
{
    merken();
    fensterposition_speichern(this, fenstername);
    QDialog::done(ergebnis);
}

// A key that eingabetaste reports as handled must not reach QDialog, which has its own reaction to
// Enter.
void Tfrm_stornoerfassung::keyPressEvent(QKeyEvent* e)
{
    if (eingabetaste(this, e))
        return;
    QDialog::keyPressEvent(e);
}

// Reuses one window for all callers. It is placed under the caller's top-level window for the time
// of exec and detached afterwards, so that it doesn't die with that window; the flags are passed
// both times because setParent would otherwise drop its dialog nature.
void stornoerfassung_zeigen(QWidget* eltern)
{
    if (!gemeinsames_fenster)
        gemeinsames_fenster = new Tfrm_stornoerfassung;
    Tfrm_stornoerfassung* f = gemeinsames_fenster.data();
    const Qt::WindowFlags flags = f->windowFlags();
    if (eltern)
        f->setParent(eltern->window(), flags);
    f->exec();
    f->setParent(nullptr, flags);
}
