/*
 * Lets the user edit three playing-time thresholds and the three discounts that go with them, kept
 * as a single record. The constructor registers the captions, builds the fields and then fills in
 * the texts. Data comes in through liste_laden, which reads the record into m_satz, and
 * satz_zeigen, which copies m_satz into the fields. On saving, satz_speichern collects the six
 * field values into a fresh record and writes that, so m_satz keeps the values last read until
 * liste_laden runs again.
 */
#include "pricing/frm_spieldauersaetze.h"
#include "core/eingabegrenzen.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Lines of sh_spieldauersaetze
enum Zeile { z_caption = 0, z_spieldauer = 1 /* 1..3 */, z_rabatt = 4 /* 4..6 */, z_gruppe = 7, z_hinweis = 8 };

// The position in the list is the line number that tx() is asked for, so the entries must stay in
// the order of the enum Zeile. The last two literals have no comma between them and form one
// entry, which keeps the count at nine.
const QStringList& liste_d()
{
    static const QStringList l{"Spieldauersätze",
                               "Spieldauer  1 >",
                               "Spieldauer  2 >",
                               "Spieldauer  3 >",
                               "Rabatt  1 :",
                               "Rabatt  2 :",
                               "Rabatt  3 :",
                               "Spielzeit der Mitglieder in den letzten 30 Tagen",
                               "Bitte beachten: Spieldauer 1 < Spieldauer 2 < Spieldauer 3 und "
                               "Rabatt 1 < Rabatt 2 < Rabatt 3"};
    return l;
}

// Same nine positions as liste_d; a line added to or moved in one list must be changed in the
// other and in Zeile too.
const QStringList& liste_e()
{
    static const QStringList l{"Playing time rates",
                               "Playing time  1 >",
                               "Playing time  2 >",
                               "Playing time  3 >",
                               "Discount  1 :",
                               "Discount  2 :",
                               "Discount  3 :",
                               "Playing time of members in the last 30 days",
                               "Please note: playing time 1 < playing time 2 < playing time 3 and "
                               "discount 1 < discount 2 < discount 3"};
    return l;
}

// The parent passed in owns the field and deletes it. The range comes from the shared input
// limits, so a value outside it can be neither typed nor set: setValue moves it to the nearer
// bound.
QDoubleSpinBox* zahlenfeld(const QString& name, const eingabegrenzen::TBereich& bereich, int nachkommastellen,
                           QWidget* eltern)
{
    auto* f = new QDoubleSpinBox(eltern);
    f->setObjectName(name);
    f->setRange(bereich.von, bereich.bis);
    f->setDecimals(nachkommastellen);
    f->setButtonSymbols(QAbstractSpinBox::NoButtons);
    f->setAlignment(Qt::AlignRight);
    f->setMinimumWidth(80);
    return f;
}
}

// The 9 equals the number of entries in liste_d and liste_e and has to grow with them.
Tfrm_spieldauersaetze::Tfrm_spieldauersaetze(QWidget* parent)
    : TEinzelsatzfenster(QStringLiteral("Tfrm_spieldauersaetze"), QStringLiteral("frm_spieldauersaetze"),
                         QStringLiteral("sh_spieldauersaetze"), 9, parent)
{
    // Has to come before texte_setzen() below, which fetches its texts from these lists.
    texte().captions_setzen(liste_d(), liste_e());

    gb_spielsatz = new QGroupBox(this);
    gb_spielsatz->setObjectName(QStringLiteral("gb_spielsatz"));
    auto* raster = new QGridLayout(gb_spielsatz);
    // One grid row per step: the threshold in columns 0 to 2, the discount in columns 4 to 6.
    // Object names count from 1 while the arrays count from 0, so ed_rabatt[0] is "ed_rabatt1".
    for (int i = 0; i < 3; ++i) {
        lbl_spieldauer[i] = new QLabel(gb_spielsatz);
        lbl_spieldauer[i]->setObjectName(QStringLiteral("lbl_spieldauer%1").arg(i + 1));
        // the thresholds count whole hours (the discount compares them as such)
        ed_spieldauer[i] = zahlenfeld(QStringLiteral("ed_spieldauer%1").arg(i + 1), eingabegrenzen::stunden, 0,
                                      gb_spielsatz);
        lbl_spieldauer[i]->setBuddy(ed_spieldauer[i]);
        lbl_rabatt[i] = new QLabel(gb_spielsatz);
        lbl_rabatt[i]->setObjectName(QStringLiteral("lbl_rabatt%1").arg(i + 1));
        ed_rabatt[i] = zahlenfeld(QStringLiteral("ed_rabatt%1").arg(i + 1), eingabegrenzen::prozent, 2, gb_spielsatz);
        lbl_rabatt[i]->setBuddy(ed_rabatt[i]);
        raster->addWidget(lbl_spieldauer[i], i, 0);
        raster->addWidget(ed_spieldauer[i], i, 1);
        raster->addWidget(new QLabel(QStringLiteral("h"), gb_spielsatz), i, 2);
        raster->addWidget(lbl_rabatt[i], i, 4);
        raster->addWidget(ed_rabatt[i], i, 5);
        raster->addWidget(new QLabel(QStringLiteral("%"), gb_spielsatz), i, 6);
        // valueChanged also fires when satz_zeigen sets a different value, not just when the user
        // types.
        connect(ed_spieldauer[i], &QDoubleSpinBox::valueChanged, this, &TDatenfenster::geaendert);
        connect(ed_rabatt[i], &QDoubleSpinBox::valueChanged, this, &TDatenfenster::geaendert);
    }
    // Column 3 stays empty as a gap between the two halves; column 7 takes up the spare width so
    // that the fields stay together on the left.
    raster->setColumnMinimumWidth(3, 24);
    raster->setColumnStretch(7, 1);

    lbl_hinweis = new QLabel(this);
    lbl_hinweis->setObjectName(QStringLiteral("lbl_hinweis"));
    lbl_hinweis->setWordWrap(true);
    inhalt()->addWidget(gb_spielsatz);
    inhalt()->addWidget(lbl_hinweis);

    // Needs the labels and the group box to exist already, since it writes to each of them.
    texte_setzen();
    resize(520, 260);
}

void Tfrm_spieldauersaetze::texte_setzen()
{
    TEinzelsatzfenster::texte_setzen();
    for (int i = 0; i < 3; ++i) {
        lbl_spieldauer[i]->setText(tx(z_spieldauer + i));
        lbl_rabatt[i]->setText(tx(z_rabatt + i));
    }
    gb_spielsatz->setTitle(tx(z_gruppe));
    lbl_hinweis->setText(tx(z_hinweis));
}

QWidget* Tfrm_spieldauersaetze::erstes_feld() const
{
    return ed_spieldauer[0];
}

// Without a stored row the window shows the defaults of TSpielsatz, and saving then inserts the
// first row.
void Tfrm_spieldauersaetze::liste_laden()
{
    m_satz = spielsatz_lesen(rudovavo()).value_or(TSpielsatz{});
}

// There is just one record, so the row number is ignored. The threshold fields have no decimals: a
// stored 12.4 hours is shown as 12, and a later save writes 12.
void Tfrm_spieldauersaetze::satz_zeigen(int)
{
    const double stunden[] = {m_satz.Stundensatz1, m_satz.Stundensatz2, m_satz.Stundensatz3};
    const double rabatte[] = {m_satz.Rabatt1, m_satz.Rabatt2, m_satz.Rabatt3};
    for (int i = 0; i < 3; ++i) {
        ed_spieldauer[i]->setValue(stunden[i]);
        ed_rabatt[i]->setValue(rabatte[i]);
    }
}

// New and changed records take the same path, because spielsatz_schreiben itself decides between
// UPDATE and INSERT.
TErgebnis Tfrm_spieldauersaetze::satz_speichern(bool)
{
    // the order of thresholds and discounts is the user's to keep; the hint says so
    TSpielsatz s;
    s.Stundensatz1 = ed_spieldauer[0]->value();
    s.Stundensatz2 = ed_spieldauer[1]->value();
    s.Stundensatz3 = ed_spieldauer[2]->value();
    s.Rabatt1 = ed_rabatt[0]->value();
    s.Rabatt2 = ed_rabatt[1]->value();
    s.Rabatt3 = ed_rabatt[2]->value();
    spielsatz_schreiben(rudovavo(), s);
    return TErgebnis::erfolg();
}
