/*
 * Edits two sets of values that are stored in different ways. The tax rates, decimal places and
 * two further switches belong to one database row, which is opened, posted or cancelled through
 * the navigator buttons. The remaining switches are options of the user, which are read when the
 * window is shown and written when it closes. m_bearbeitung says whether the row has an open edit,
 * and m_laedt keeps that state untouched while code fills the fields. Closing stores the options,
 * posts an open edit and then notifies the other windows.
 */
#include "core/frm_kenngroessen.h"
#include "core/benutzerwerte.h"
#include "core/benachrichtiger.h"
#include "core/eingabegrenzen.h"
#include "core/dialoge.h"
#include "core/texte.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Serves as object name, as window name for the texts and as the group for stored values. Changing
// it would cut the window off from what was stored under the old name.
const QString fenstername = QStringLiteral("frm_kenngroessen");
// Stores only whether the switch is shown. Whether it is checked travels separately in TOptionen.
const QString abo_sichtbar = QStringLiteral("cb_abonichtteilen_sichtbar");

// Lines of sh_kenngroessen
enum Zeile {
    // Each number is a position in both liste_d() and liste_e(), so a new line must be added in
    // the same place in all three. The highest value is 31, which matches the 32 lines announced
    // in the constructor.
    z_caption = 0,
    z_kopf = 1,
    z_parameter = 2,
    z_mwst_a = 3,
    z_mwst_b = 4,
    z_mwst_c = 5,
    z_prozent = 6,
    z_kommagenauigkeit = 7,
    z_zweidigits = 8,
    z_essen = 9,
    z_navigator = 10,
    z_bearbeiten = 11,
    z_speichern = 12,
    z_abbrechen = 13,
    z_aktualisieren = 14,
    // The three items are reached by adding to this value, so they must follow it directly.
    z_schnellstart = 15, // 16-18 its items
    z_bons = 19,
    z_printbegincard = 20,
    z_printendcard = 21,
    z_motivationsgruppe = 22,
    z_motivation = 23,
    z_nurabgerechnete = 24,
    z_abrechnung = 25,
    z_round5to10 = 26,
    z_keinmitglrabatt = 27,
    z_tarif_merken = 28,
    z_abonichtteilen = 29,
    z_plzerfassen = 30,
    z_schliessen = 31,
};

// The list is built on the first call and kept, so the returned reference stays valid. A single &
// marks the shortcut letter, and && shows a real ampersand.
const QStringList& liste_d()
{
    static const QStringList l{
        "Kenngrößen",
        "Diverse Kenngrößen",
        "Eurofaktor / Pauschalpreis / Parameter",
        "A",
        "B",
        "C",
        "%",
        "Kommagenauigkeit :",
        "2 Digits",
        "Drinks&&Snacks nicht archivieren",
        "Datensatz",
        "&Bearbeiten",
        "S&peichern",
        "&Abbrechen",
        "Aktualisie&ren",
        "Starten und Abr. mit Linksklick",
        "Spieler hinzufügen",
        "Schnellstart 1 Spieler",
        "Schnellstart 2 Spieler",
        "Bons",
        "Startbon drucken",
        "Endbon drucken",
        "Motivationsanzeige",
        "Motivationsparameter zeigen",
        "nur abgerechnete",
        "Tischmiete und Abrechnung",
        "Tischmiete auf 10 runden (Beispiel 35 EUR wird zu 40 EUR gerundet)",
        "kein Mitgliedsrabatt bei Happy-Hour",
        "Spielratenreduktion bei der Abrechnung merken (S R1 R2 R3)",
        "ABO Betrag nicht nach Spieler teilen",
        "PLZ erfassen/collect ZIP's",
        "S&chließen",
    };
    return l;
}

// Must keep the order and length of liste_d(). An entry left out would shift all later captions by
// one, and the last index, 31, would run past the end.
const QStringList& liste_e()
{
    static const QStringList l{
        "Parameters",
        "Miscellaneous parameters",
        "Eurofactor / flat price / parameters",
        "A",
        "B",
        "C",
        "%",
        "Decimal places :",
        "2 Digits",
        "don't archive Drinks&&Snacks",
        "Record",
        "&Edit",
        "&Post",
        "C&ancel",
        "&Refresh",
        // the quick-start and subscription captions exist in German only
        "Starten und Abr. mit Linksklick",
        "Spieler hinzufügen",
        "Schnellstart 1 Spieler",
        "Schnellstart 2 Spieler",
        "Receipts",
        "print startbon",
        "print finalbon",
        "Motivation gauge",
        "show Motivationgauge",
        "only on calculated",
        "Table rent and billing",
        "round tablerent up to 10 (example 35$ is rounded up to 40$)",
        "no memberdiscount on happy hour",
        "memory rate reduction on calculationwindow (S R1 R2 R3)",
        "ABO Betrag nicht nach Spieler teilen",
        "PLZ erfassen/collect ZIP's",
        "&close",
    };
    return l;
}

QDoubleSpinBox* prozentfeld(const QString& name, QWidget* eltern)
{
    auto* f = new QDoubleSpinBox(eltern);
    f->setObjectName(name);
    f->setRange(eingabegrenzen::mwst.von, eingabegrenzen::mwst.bis); // as in the article window
    f->setDecimals(2);
    f->setButtonSymbols(QAbstractSpinBox::NoButtons);
    f->setAlignment(Qt::AlignRight);
    f->setMinimumWidth(70);
    return f;
}

// The switch gets no caption here; texte_setzen() supplies it, so that a change of language can
// relabel it.
QCheckBox* schalter(const QString& name, QWidget* eltern)
{
    auto* c = new QCheckBox(eltern);
    c->setObjectName(name);
    return c;
}

QPushButton* knopf(const QString& name, QWidget* eltern)
{
    auto* b = new QPushButton(eltern);
    b->setObjectName(name);
    // no default button: Enter presses only the button that has the focus
    b->setAutoDefault(false);
    return b;
}
}

// Works in a fixed order: first the widgets, then the signals, then the first fill. Setting up the
// fields before they are connected keeps that setup from counting as an edit.
Tfrm_kenngroessen::Tfrm_kenngroessen(QWidget* parent)
    : QDialog(parent)
    , TSprachfenster(QStringLiteral("Tfrm_kenngroessen"), fenstername, QStringLiteral("sh_kenngroessen"), 32)
{
    setObjectName(fenstername);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Has to happen before texte_setzen() at the end of the constructor, which fetches its
    // captions through tx().
    texte().captions_setzen(liste_d(), liste_e());

    lbl_kopf = new QLabel(this);
    lbl_kopf->setObjectName(QStringLiteral("lbl_kopf"));
    QFont kopfschrift = lbl_kopf->font();
    kopfschrift.setBold(true);
    kopfschrift.setPointSizeF(kopfschrift.pointSizeF() * 1.4);
    lbl_kopf->setFont(kopfschrift);

    // --- the settings row ---
    gb_parameter = new QGroupBox(this);
    gb_parameter->setObjectName(QStringLiteral("gb_parameter"));
    lbl_tax = new QLabel(gb_parameter);
    lbl_tax->setObjectName(QStringLiteral("lbl_tax"));
    ed_mwst_a = prozentfeld(QStringLiteral("ed_mwst_a"), gb_parameter);
    ed_mwst_b = prozentfeld(QStringLiteral("ed_mwst_b"), gb_parameter);
    ed_mwst_c = prozentfeld(QStringLiteral("ed_mwst_c"), gb_parameter);
    // The buddy link lets a shortcut letter in the label's text move the focus to the field.
    const auto beschriftung = [this](const char* name, QWidget* feld) {
        auto* l = new QLabel(gb_parameter);
        l->setObjectName(QLatin1String(name));
        l->setBuddy(feld);
        return l;
    };
    lbl_mwst_a = beschriftung("lbl_mwst_a", ed_mwst_a);
    lbl_mwst_b = beschriftung("lbl_mwst_b", ed_mwst_b);
    lbl_mwst_c = beschriftung("lbl_mwst_c", ed_mwst_c);
    const std::pair<QLabel*, QDoubleSpinBox*> mwst_zeile[] = {
        {lbl_mwst_a, ed_mwst_a}, {lbl_mwst_b, ed_mwst_b}, {lbl_mwst_c, ed_mwst_c}};
    auto* mwst = new QHBoxLayout;
    mwst->addWidget(lbl_tax);
    mwst->addSpacing(8);
    for (int i = 0; i < 3; ++i) {
        // These labels are kept in an array because texte_setzen() gives all three the same text.
        m_prozent[i] = new QLabel(gb_parameter);
        mwst->addWidget(mwst_zeile[i].first);
        mwst->addWidget(mwst_zeile[i].second);
        mwst->addWidget(m_prozent[i]);
        mwst->addSpacing(12);
    }
    mwst->addStretch();

    lbl_kommagenauigkeit = new QLabel(gb_parameter);
    lbl_kommagenauigkeit->setObjectName(QStringLiteral("lbl_kommagenauigkeit"));
    cb_kommagenauigkeit = new QComboBox(gb_parameter);
    cb_kommagenauigkeit->setObjectName(QStringLiteral("cb_kommagenauigkeit"));
    // The position of each item equals the number of decimals it stands for, and zeile_zeigen()
    // and zeile_schreiben() use the index directly as that number. Filling the list also moves the
    // index from -1 to 0, which goes unnoticed because the signal is connected later.
    cb_kommagenauigkeit->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    lbl_kommagenauigkeit->setBuddy(cb_kommagenauigkeit);
    cb_zweidigits = schalter(QStringLiteral("cb_zweidigits"), gb_parameter);
    auto* komma = new QHBoxLayout;
    komma->addWidget(lbl_kommagenauigkeit);
    komma->addWidget(cb_kommagenauigkeit);
    komma->addSpacing(24);
    komma->addWidget(cb_zweidigits);
    komma->addStretch();
    cb_essennichtarchivieren = schalter(QStringLiteral("cb_essennichtarchivieren"), gb_parameter);

    gb_navigator = new QGroupBox(gb_parameter);
    gb_navigator->setObjectName(QStringLiteral("gb_navigator"));
    btn_bearbeiten = knopf(QStringLiteral("btn_bearbeiten"), gb_navigator);
    btn_speichern = knopf(QStringLiteral("btn_speichern"), gb_navigator);
    btn_abbrechen = knopf(QStringLiteral("btn_abbrechen"), gb_navigator);
    btn_aktualisieren = knopf(QStringLiteral("btn_aktualisieren"), gb_navigator);
    auto* nav = new QHBoxLayout(gb_navigator);
    for (QPushButton* b : {btn_bearbeiten, btn_speichern, btn_abbrechen, btn_aktualisieren})
        nav->addWidget(b);
    nav->addStretch();

    auto* parameter = new QVBoxLayout(gb_parameter);
    parameter->addLayout(mwst);
    parameter->addLayout(komma);
    parameter->addWidget(cb_essennichtarchivieren);
    parameter->addWidget(gb_navigator);

    // --- option switches of this user ---
    rg_schnellstart = new QGroupBox(this);
    rg_schnellstart->setObjectName(QStringLiteral("rg_schnellstart"));
    m_schnellstart = new QButtonGroup(this);
    auto* schnell = new QVBoxLayout(rg_schnellstart);
    for (int i = 0; i < 3; ++i) {
        rb_schnellstart[i] = new QRadioButton(rg_schnellstart);
        rb_schnellstart[i]->setObjectName(QStringLiteral("rg_schnellstart_%1").arg(i));
        // The ids 0 to 2 are the values that optionen() puts into rg_schnellstart, so reordering
        // the buttons would change the meaning of stored settings.
        m_schnellstart->addButton(rb_schnellstart[i], i);
        schnell->addWidget(rb_schnellstart[i]);
    }
    schnell->addStretch();

    gb_bons = new QGroupBox(this);
    gb_bons->setObjectName(QStringLiteral("gb_bons"));
    cb_printbegincard = schalter(QStringLiteral("cb_printbegincard"), gb_bons);
    cb_printendcard = schalter(QStringLiteral("cb_printendcard"), gb_bons);
    auto* bons = new QVBoxLayout(gb_bons);
    bons->addWidget(cb_printbegincard);
    bons->addWidget(cb_printendcard);
    bons->addStretch();

    gb_motivation = new QGroupBox(this);
    gb_motivation->setObjectName(QStringLiteral("gb_motivation"));
    cb_motivation = schalter(QStringLiteral("cb_motivation"), gb_motivation);
    cb_nurabgerechnete = schalter(QStringLiteral("cb_nurabgerechnete"), gb_motivation);
    auto* motivation = new QVBoxLayout(gb_motivation);
    motivation->addWidget(cb_motivation);
    motivation->addWidget(cb_nurabgerechnete);
    motivation->addStretch();

    gb_abrechnung = new QGroupBox(this);
    gb_abrechnung->setObjectName(QStringLiteral("gb_abrechnung"));
    cb_round5to10 = schalter(QStringLiteral("cb_round5to10"), gb_abrechnung);
    cb_KeinMitglRabattHappyH = schalter(QStringLiteral("cb_KeinMitglRabattHappyH"), gb_abrechnung);
    cb_tarif_merken = schalter(QStringLiteral("cb_tarif_merken"), gb_abrechnung);
    cb_abonichtteilen = schalter(QStringLiteral("cb_abonichtteilen"), gb_abrechnung);
    // Stays hidden until the shortcut below or the stored flag in optionen_laden() shows it.
    cb_abonichtteilen->setVisible(false);
    cb_plzerfassen = schalter(QStringLiteral("cb_plzerfassen"), gb_abrechnung);
    auto* abrechnung = new QVBoxLayout(gb_abrechnung);
    for (QCheckBox* c : {cb_round5to10, cb_KeinMitglRabattHappyH, cb_tarif_merken, cb_abonichtteilen, cb_plzerfassen})
        abrechnung->addWidget(c);

    btn_close = knopf(QStringLiteral("btn_close"), this);
    btn_close->setMinimumWidth(110);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(gb_bons);
    rechts->addWidget(gb_motivation);
    auto* mitte = new QHBoxLayout;
    mitte->addWidget(rg_schnellstart, 1);
    mitte->addLayout(rechts, 1);
    auto* unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(btn_close);

    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_kopf);
    haupt->addWidget(gb_parameter);
    haupt->addLayout(mitte);
    haupt->addWidget(gb_abrechnung);
    haupt->addStretch();
    haupt->addLayout(unten);

    // any change of a field opens the edit of the settings row
    for (QDoubleSpinBox* f : {ed_mwst_a, ed_mwst_b, ed_mwst_c})
        connect(f, &QDoubleSpinBox::valueChanged, this, &Tfrm_kenngroessen::geaendert);
    // Filling the list from code fires this signal as well, which is why zeile_zeigen() sets
    // m_laedt.
    connect(cb_kommagenauigkeit, &QComboBox::currentIndexChanged, this, &Tfrm_kenngroessen::geaendert);
    connect(cb_zweidigits, &QCheckBox::toggled, this, &Tfrm_kenngroessen::geaendert);
    connect(cb_essennichtarchivieren, &QCheckBox::toggled, this, &Tfrm_kenngroessen::geaendert);

    connect(btn_bearbeiten, &QPushButton::clicked, this, &Tfrm_kenngroessen::bearbeiten);
    connect(btn_speichern, &QPushButton::clicked, this, &Tfrm_kenngroessen::buchen);
    connect(btn_abbrechen, &QPushButton::clicked, this, &Tfrm_kenngroessen::abbrechen);
    connect(btn_aktualisieren, &QPushButton::clicked, this, &Tfrm_kenngroessen::aktualisieren);
    // accept() leads to done(), where the closing steps run, so the button needs no saving code of
    // its own.
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_kenngroessen::accept);

    // the billing asks for postcodes from the next bill on, not only after closing
    connect(cb_plzerfassen, &QCheckBox::clicked, this,
            [](bool an) { programmwerte().optionen.cb_plzerfassen = an; });

    // a hidden switch for the hall owner; once shown it stays shown
    auto* abo = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4), this);
    connect(abo, &QShortcut::activated, this, [this] { cb_abonichtteilen->setVisible(true); });

    // Starts from the defaults of TOptionen. optionen_laden() later takes the state of the
    // controls as its fallback, so they must hold sensible values by then.
    optionen_zeigen(TOptionen{});
    // A virtual call inside a constructor reaches this class's own version, which is the one
    // needed here; all widgets it labels must exist by now.
    texte_setzen();
    navigator_freigeben();
    enter_als_tab(this);
}

void Tfrm_kenngroessen::texte_setzen()
{
    // The option captions are built-in texts: German for the stored language
    // 0 and English otherwise; language files do not reach them. Read without
    // sprache_lesen(), which would store 99 while the window is only being built.
    const bool deutsch = benutzerwerte().gespeicherte_sprache() == 0;
    // An empty optional is not equal to 0, so without a stored language the captions are English.
    // With a stored language of 5, for example, these captions are English too, while the texts
    // from tx() follow the chosen language.
    const auto eingebaut = [deutsch](int zeile) { return (deutsch ? liste_d() : liste_e()).at(zeile); };

    setWindowTitle(tx(z_caption));
    lbl_kopf->setText(tx(z_kopf));
    gb_parameter->setTitle(tx(z_parameter));
    // Comes from the words shared between windows, so it has no line in the two lists.
    lbl_tax->setText(gemeinsame_woerter().tax);
    lbl_mwst_a->setText(tx(z_mwst_a));
    lbl_mwst_b->setText(tx(z_mwst_b));
    lbl_mwst_c->setText(tx(z_mwst_c));
    const QString prozent = tx(z_prozent);
    for (QLabel* l : m_prozent)
        l->setText(prozent);
    lbl_kommagenauigkeit->setText(tx(z_kommagenauigkeit));
    cb_zweidigits->setText(tx(z_zweidigits));
    cb_essennichtarchivieren->setText(tx(z_essen));
    gb_navigator->setTitle(tx(z_navigator));
    // value() below returns an empty string for a missing position, so a short hint list leaves a
    // button without a tooltip instead of failing. Cancel, at i = 2, takes hint 8.
    const QStringList& hinweise = texte().hints.aktiv;
    const std::pair<QPushButton*, int> navigator[] = {
        {btn_bearbeiten, z_bearbeiten}, {btn_speichern, z_speichern},
        {btn_abbrechen, z_abbrechen},   {btn_aktualisieren, z_aktualisieren}};
    for (int i = 0; i < 4; ++i) {
        navigator[i].first->setText(tx(navigator[i].second));
        // edit, post, cancel, refresh are hints 6 to 9
        navigator[i].first->setToolTip(hinweise.value(6 + i));
    }

    rg_schnellstart->setTitle(eingebaut(z_schnellstart));
    for (int i = 0; i < 3; ++i)
        rb_schnellstart[i]->setText(eingebaut(z_schnellstart + 1 + i));
    gb_bons->setTitle(tx(z_bons));
    cb_printbegincard->setText(eingebaut(z_printbegincard));
    cb_printendcard->setText(eingebaut(z_printendcard));
    gb_motivation->setTitle(tx(z_motivationsgruppe));
    cb_motivation->setText(eingebaut(z_motivation));
    cb_nurabgerechnete->setText(eingebaut(z_nurabgerechnete));
    gb_abrechnung->setTitle(tx(z_abrechnung));
    cb_round5to10->setText(eingebaut(z_round5to10));
    cb_KeinMitglRabattHappyH->setText(eingebaut(z_keinmitglrabatt));
    cb_tarif_merken->setText(eingebaut(z_tarif_merken));
    cb_abonichtteilen->setText(eingebaut(z_abonichtteilen));
    cb_plzerfassen->setText(eingebaut(z_plzerfassen));
    btn_close->setText(tx(z_schliessen));
}

// Takes a snapshot of the switches without storing it. A hidden cb_abonichtteilen is read like the
// others, so its value is not lost while it is out of sight.
TOptionen Tfrm_kenngroessen::optionen() const
{
    TOptionen o;
    o.cb_abonichtteilen = cb_abonichtteilen->isChecked();
    o.rg_schnellstart = m_schnellstart->checkedId();
    o.cb_plzerfassen = cb_plzerfassen->isChecked();
    o.cb_tarif_merken = cb_tarif_merken->isChecked();
    o.cb_motivation = cb_motivation->isChecked();
    o.cb_nurabgerechnete = cb_nurabgerechnete->isChecked();
    o.cb_KeinMitglRabattHappyH = cb_KeinMitglRabattHappyH->isChecked();
    o.cb_round5to10 = cb_round5to10->isChecked();
    o.cb_printbegincard = cb_printbegincard->isChecked();
    o.cb_printendcard = cb_printendcard->isChecked();
    return o;
}

// The counterpart of optionen(); a new option has to be added to both, or it is lost on the way to
// or from storage.
void Tfrm_kenngroessen::optionen_zeigen(const TOptionen& o)
{
    cb_abonichtteilen->setChecked(o.cb_abonichtteilen);
    // button() returns null for an id without a button, such as 7, and the selection then stays as
    // it was.
    if (QAbstractButton* b = m_schnellstart->button(o.rg_schnellstart))
        b->setChecked(true);
    // setChecked() emits toggled() but not clicked(), so filling the switch does not trigger the
    // handler that writes to programmwerte().
    cb_plzerfassen->setChecked(o.cb_plzerfassen);
    cb_tarif_merken->setChecked(o.cb_tarif_merken);
    cb_motivation->setChecked(o.cb_motivation);
    cb_nurabgerechnete->setChecked(o.cb_nurabgerechnete);
    cb_KeinMitglRabattHappyH->setChecked(o.cb_KeinMitglRabattHappyH);
    cb_round5to10->setChecked(o.cb_round5to10);
    cb_printbegincard->setChecked(o.cb_printbegincard);
    cb_printendcard->setChecked(o.cb_printendcard);
}

// Runs on each showing that the program itself starts, so the switches reflect the stored state
// each time the window opens.
void Tfrm_kenngroessen::optionen_laden()
{
    // what is not stored keeps what the controls show
    optionen_zeigen(optionen_lesen(optionen()));
    auto s = registry();
    // A missing entry counts as false and keeps the switch hidden. Its checked state was already
    // set above and does not depend on this.
    cb_abonichtteilen->setVisible(s->value(fenstergruppe(fenstername) + QLatin1Char('/') + abo_sichtbar, false).toBool());
}

// Uses the same group and key as optionen_laden(); the two must be changed together.
void Tfrm_kenngroessen::optionen_speichern()
{
    optionen_schreiben(optionen());
    // isVisible() would be false while the window itself is hidden
    registry()->setValue(fenstergruppe(fenstername) + QLatin1Char('/') + abo_sichtbar,
                         !cb_abonichtteilen->isHidden());
}

// Puts a row into the fields without opening an edit. It does not touch m_bearbeitung; that is
// left to the caller.
void Tfrm_kenngroessen::zeile_zeigen(const TKennzahlen& k)
{
    // The setters below emit change signals that end in geaendert(). Without this flag, merely
    // loading the row would look like user input and enable Post and Cancel.
    m_laedt = true;
    ed_mwst_a->setValue(k.MWST_A);
    ed_mwst_b->setValue(k.MWST_B);
    ed_mwst_c->setValue(k.MWST_C);
    // Keeps the number as stored, because the list can only show 0 to 2. A stored 3 gives index -1
    // and would otherwise be forgotten by the time the row is posted.
    m_nachkommastellen = k.Nachkommastellen;
    // a stored value outside 0..2 shows an empty list and is kept as it is
    cb_kommagenauigkeit->setCurrentIndex((k.Nachkommastellen >= 0 && k.Nachkommastellen <= 2) ? k.Nachkommastellen : -1);
    cb_zweidigits->setChecked(k.Zweidigits);
    cb_essennichtarchivieren->setChecked(k.Essennichtarchivieren);
    m_laedt = false;
}

// Reads the row again and ends any open edit. Without a stored row the defaults of TKennzahlen are
// shown. If reading fails, the message appears and the fields keep their contents, but the edit is
// closed all the same.
void Tfrm_kenngroessen::zeile_laden()
{
    try {
        zeile_zeigen(kennzahlen_lesen().value_or(TKennzahlen{}));
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    m_bearbeitung = false;
    navigator_freigeben();
}

// Only the first change after loading or posting has an effect; later ones find the edit already
// open.
void Tfrm_kenngroessen::geaendert()
{
    if (m_laedt || m_bearbeitung)
        return;
    m_bearbeitung = true;
    navigator_freigeben();
}

// Must be called after each change of m_bearbeitung, since the buttons do not follow it by
// themselves. Edit and Refresh are enabled exactly when Post and Cancel are not.
void Tfrm_kenngroessen::navigator_freigeben()
{
    btn_bearbeiten->setEnabled(!m_bearbeitung);
    btn_aktualisieren->setEnabled(!m_bearbeitung);
    btn_speichern->setEnabled(m_bearbeitung);
    btn_abbrechen->setEnabled(m_bearbeitung);
}

// Opens the edit without a change in a field. Nothing here unlocks the fields, because typing into
// them opens the edit as well.
void Tfrm_kenngroessen::bearbeiten()
{
    m_bearbeitung = true;
    navigator_freigeben();
}

// Writes this window's fields over the row as it is stored now, so that
// fields other windows edit (billing precision, light) are not overwritten.
void Tfrm_kenngroessen::zeile_schreiben()
{
    // Is -1 when the list shows nothing, which is the case for a stored value outside 0 to 2.
    const int index = cb_kommagenauigkeit->currentIndex();
    TKennzahlen k = kennzahlen_lesen().value_or(TKennzahlen{});
    k.MWST_A = ed_mwst_a->value();
    k.MWST_B = ed_mwst_b->value();
    k.MWST_C = ed_mwst_c->value();
    // Without a choice in the list the remembered number goes back unchanged: a stored 3 stays 3,
    // and picking "2" writes 2.
    k.Nachkommastellen = index >= 0 ? index : m_nachkommastellen;
    k.Zweidigits = cb_zweidigits->isChecked();
    k.Essennichtarchivieren = cb_essennichtarchivieren->isChecked();
    kennzahlen_schreiben(k);
    // Reached only if writing did not throw, so the remembered number always matches a row that
    // was really stored.
    m_nachkommastellen = k.Nachkommastellen;
}

// Returns true when the row is stored or there was nothing to post. After a database error it
// returns false and leaves the edit open, so the input is kept and can be posted again.
bool Tfrm_kenngroessen::buchen()
{
    if (!m_bearbeitung)
        return true;
    try {
        zeile_schreiben();
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
        return false;
    }
    m_bearbeitung = false;
    navigator_freigeben();
    return true;
}

// Drops the typed values by loading the stored row over them; there is no question beforehand.
void Tfrm_kenngroessen::abbrechen()
{
    zeile_laden();
}

void Tfrm_kenngroessen::aktualisieren()
{
    // The button is disabled during an edit, but the method can also be called directly, and a
    // reload would then overwrite the open input.
    if (!m_bearbeitung)
        zeile_laden();
}

void Tfrm_kenngroessen::showEvent(QShowEvent* e)
{
    // Spontaneous events come from the window system, for instance when a minimised window
    // returns. Loading again at that point would throw away an open edit.
    if (!e->spontaneous()) {
        fensterposition_laden(this, fenstername);
        optionen_laden();
        zeile_laden();
    }
    QDialog::showEvent(e);
}

void Tfrm_kenngroessen::keyPressEvent(QKeyEvent* e)
{
    // Enter never closes this window unless "Schließen" has the focus;
    // on a switch it moves on like Tab
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        // click() does nothing on a disabled button, so Enter cannot get round the state set by
        // navigator_freigeben().
        if (auto* knopf = qobject_cast<QPushButton*>(focusWidget()))
            knopf->click();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Accepting, Escape and the title bar's close button all end here, so the closing steps run
// whichever way the user leaves.
void Tfrm_kenngroessen::done(int ergebnis)
{
    // The steps must come before QDialog::done(), which hides the window. The test also keeps them
    // from running again for a window that is already hidden.
    if (isVisible())
        schliessen_schritte();
    QDialog::done(ergebnis);
}

void Tfrm_kenngroessen::schliessen_schritte()
{
    // The running program gets the new options before the signal below goes out, so its receivers
    // already find them in programmwerte().
    programmwerte().optionen = optionen();
    optionen_speichern();
    fensterposition_speichern(this, fenstername);

    Q_EMIT benachrichtiger().boden_neu_aufbauen();

    // An edit still open is posted on closing, even after Escape. To discard it, the user has to
    // press Cancel first.
    if (m_bearbeitung) {
        try {
            zeile_schreiben();
        } catch (const TDatenbankfehler&) {
            // a row that cannot be posted is given up, as a cancelled edit
        }
        // Cleared after a failure as well, so that the window does not keep an edit open once it
        // is closed.
        m_bearbeitung = false;
        navigator_freigeben();
    }

    try {
        // Comes after the row has been posted, so whatever it reads from there includes this edit.
        geldgenauigkeit_uebernehmen();
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    // Goes out on each close, whether or not the precision changed, and also when the step before
    // it reported an error.
    Q_EMIT benachrichtiger().genauigkeit_geaendert();
}
