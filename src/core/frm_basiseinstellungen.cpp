/*
 * Builds the first-start dialog in code and passes its input on as plain text. The constructor
 * creates the widgets with their defaults, and ok() gathers them into a TBasiseingabe.
 * basiseinstellungen_pruefen() then judges that input, and it is saved only when no field is
 * reported wrong. "Ignore" leaves through reject(), so nothing from the fields is stored. No
 * button is a default button, and keyPressEvent() decides what Enter does.
 */
#include "core/frm_basiseinstellungen.h"
#include "core/dialoge.h"
#include "core/einstellungen.h"
#include "core/sprachfenster.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Sets no validator, so any text can be typed; it is judged only when ok() runs. The parent owns
// the field.
QLineEdit* preisfeld(const QString& name, const QString& vorgabe, QWidget* eltern)
{
    auto* f = new QLineEdit(vorgabe, eltern);
    f->setObjectName(name);
    f->setAlignment(Qt::AlignRight);
    f->setMaximumWidth(110);
    return f;
}
}

Tfrm_basiseinstellungen::Tfrm_basiseinstellungen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_basiseinstellungen"));
    setWindowTitle(QStringLiteral("Basic Settings"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lbl_kopf = new QLabel(QStringLiteral("Basic Settings / Basis Einstellungen"), this);
    lbl_kopf->setObjectName(QStringLiteral("lbl_kopf"));
    QFont kopfschrift = lbl_kopf->font();
    kopfschrift.setBold(true);
    // The heading grows in proportion to the dialog font: 10 pt becomes 14 pt.
    kopfschrift.setPointSizeF(kopfschrift.pointSizeF() * 1.4);
    lbl_kopf->setFont(kopfschrift);

    lbl_erklaerung = new QLabel(QStringLiteral("Please select your language ,input your currency short and\n"
                                               "define the tablerent per hour.\n\n"
                                               "Bitte wählen sie ihre Sprache ,geben sie das Währungskürzel ein\n"
                                               "und legen sie die Tischkosten für eine Stunde fest."),
                                this);
    lbl_erklaerung->setObjectName(QStringLiteral("lbl_erklaerung"));

    // Language: four columns, filled column by column
    rg_sprache = new QGroupBox(QStringLiteral("Language / Sprache"), this);
    rg_sprache->setObjectName(QStringLiteral("rg_sprache"));
    m_sprache = new QButtonGroup(this);
    auto* sprachen = new QGridLayout(rg_sprache);
    const QStringList& namen = basis_sprachen();
    // Rounds up, so that four columns hold every name: 16 names give (16 + 3) / 4 = 4 rows, 17
    // names give 5.
    const int zeilen = (int(namen.size()) + 3) / 4;
    for (int i = 0; i < namen.size(); ++i) {
        auto* rb = new QRadioButton(namen.at(i), rg_sprache);
        rb->setObjectName(QStringLiteral("rg_sprache_%1").arg(i));
        // The button id is the position in basis_sprachen(), and ok() passes it on as the language
        // index. The order of that list therefore decides what an index means.
        m_sprache->addButton(rb, i);
        // The remainder gives the row and the quotient the column: with 5 rows, item 7 goes to row
        // 2, column 1.
        sprachen->addWidget(rb, i % zeilen, i / zeilen);
        rb_sprache << rb;
    }
    // Needs at least one language name. With one button checked in an exclusive group, checkedId()
    // in ok() never returns -1.
    rb_sprache.first()->setChecked(true); // "English"

    gb_tischpreis = new QGroupBox(QStringLiteral("tablerent per hour  / Stundenpreis für Tische"), this);
    gb_tischpreis->setObjectName(QStringLiteral("gb_tischpreis"));
    // The default prices are texts with a decimal comma, and ok() hands them on without converting
    // them.
    ed_pool = preisfeld(QStringLiteral("ed_pool"), QStringLiteral("8,00"), gb_tischpreis);
    ed_snooker = preisfeld(QStringLiteral("ed_snooker"), QStringLiteral("12,00"), gb_tischpreis);
    ed_carambol = preisfeld(QStringLiteral("ed_carambol"), QStringLiteral("10,00"), gb_tischpreis);
    auto* preise = new QFormLayout(gb_tischpreis);
    preise->setLabelAlignment(Qt::AlignRight);
    preise->addRow(QStringLiteral("Pool"), ed_pool);
    preise->addRow(QStringLiteral("Snooker"), ed_snooker);
    preise->addRow(QStringLiteral("Carambol"), ed_carambol);

    gb_waehrung = new QGroupBox(QStringLiteral("Currency / Währung"), this);
    gb_waehrung->setObjectName(QStringLiteral("gb_waehrung"));
    ed_currency = new QLineEdit(QStringLiteral("EUR"), gb_waehrung);
    ed_currency->setObjectName(QStringLiteral("ed_currency"));
    ed_currency->setToolTip(QStringLiteral("like US$ ,  EUR ..."));
    ed_currency->setMaximumWidth(160);
    auto* waehrung = new QFormLayout(gb_waehrung);
    waehrung->addRow(QStringLiteral("Short for the Currency /  Währungskürzel"), ed_currency);
    auto* hinweis = new QLabel(QStringLiteral("like US$ ,  EUR ..."), gb_waehrung);
    // Disabling only greys the text, to set it apart as a hint; a label takes no input anyway.
    hinweis->setEnabled(false);
    waehrung->addRow(QString(), hinweis);

    btn_ok = new QPushButton(QStringLiteral("OK"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ignore = new QPushButton(QStringLiteral("Ignore"), this);
    btn_ignore->setObjectName(QStringLiteral("btn_ignore"));
    for (QPushButton* b : {btn_ok, btn_ignore}) {
        b->setMinimumWidth(100);
        // no default button: Enter presses only the button that has the focus
        b->setAutoDefault(false);
    }

    auto* felder = new QHBoxLayout;
    felder->addWidget(gb_tischpreis, 1);
    felder->addWidget(gb_waehrung, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btn_ok);
    knoepfe->addWidget(btn_ignore);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_kopf);
    haupt->addWidget(lbl_erklaerung);
    haupt->addWidget(rg_sprache);
    haupt->addLayout(felder);
    haupt->addLayout(knoepfe);

    connect(btn_ok, &QPushButton::clicked, this, &Tfrm_basiseinstellungen::ok);
    connect(btn_ignore, &QPushButton::clicked, this, &Tfrm_basiseinstellungen::reject);
    enter_als_tab(this);
}

// Handles one wrong field per click. The other fields keep what was typed and are checked again on
// the next "OK", so two wrong prices take two rounds.
void Tfrm_basiseinstellungen::ok()
{
    TBasiseingabe e;
    e.sprachindex = m_sprache->checkedId();
    e.pool = ed_pool->text();
    e.snooker = ed_snooker->text();
    e.carambol = ed_carambol->text();
    e.waehrung = ed_currency->text();

    const TBasispruefung p = basiseinstellungen_pruefen(e);
    QLineEdit* feld = nullptr;
    // Translates the reported field into its widget. With TBasisfeld::keins the pointer stays
    // null, which is the sign below that the input may be saved.
    switch (p.feld) {
    case TBasisfeld::keins: break;
    case TBasisfeld::pool: feld = ed_pool; break;
    case TBasisfeld::snooker: feld = ed_snooker; break;
    case TBasisfeld::carambol: feld = ed_carambol; break;
    case TBasisfeld::waehrung: feld = ed_currency; break;
    }
    if (feld) {
        dialoge().meldung(p.meldung);
        feld->setText(p.vorgabe);
        feld->setFocus();
        // In a price field the default is selected, so the next key replaces it. In the currency
        // field setText() leaves the cursor behind the text.
        if (p.feld != TBasisfeld::waehrung)
            feld->selectAll();
        return;
    }
    // Saving comes before accept(), so whoever reacts to the accepted dialog finds the settings
    // already stored.
    basiseinstellungen_speichern(e);
    accept();
}

void Tfrm_basiseinstellungen::keyPressEvent(QKeyEvent* e)
{
    // Enter on a language item moves on like Tab instead of pressing "OK"
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        // click() emits the same signal as the mouse, so Enter on "OK" runs ok() in full. Without
        // a focused widget the cast gives null and the focus just moves on.
        if (auto* knopf = qobject_cast<QPushButton*>(focusWidget()))
            knopf->click();
        else
            focusNextChild();
        return;
    }
    // The remaining keys keep their dialog meaning; Escape, for one, ends in reject() and saves
    // nothing.
    QDialog::keyPressEvent(e);
}
