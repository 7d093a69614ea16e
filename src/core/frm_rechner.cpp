/*
 * Computes like a pocket calculator and puts a dialog with buttons and keyboard input on top.
 * TRechenwerk keeps the shown number as text; its methods read it through wert() and write results
 * through zeigen(), so later steps use what is on display. m_neue_eingabe makes the next digit
 * start a new number, and m_operand_da tells operation() that a second operand is there. Once
 * m_fehler is set, input and arithmetic do nothing until C or CE. Tfrm_rechner passes clicks and
 * keys to m_werk and then calls anzeigen().
 */
#include "core/frm_rechner.h"
#include "core/dienste.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Limits both the digits typed and the significant digits printed; a double carries 15 decimal
// digits reliably, so a typed value survives wert() and zeigen().
constexpr int hoechstens_ziffern = 15;
}

// --- computing ---

void TRechenwerk::ziffer(int z)
{
    if (m_fehler || z < 0 || z > 9)
        return;
    if (m_neue_eingabe) {
        m_anzeige = QStringLiteral("0");
        m_neue_eingabe = false;
    }
    m_operand_da = true;
    const QString d = QString::number(z);
    // A lone 0 is replaced, so 0 then 7 gives 7, not 07. A -0, left when the point of -0. is
    // deleted, becomes -7 the same way. Beyond 15 digits, not counting sign and point, further
    // ones are dropped.
    if (m_anzeige == QLatin1String("0"))
        m_anzeige = d;
    else if (m_anzeige == QLatin1String("-0"))
        m_anzeige = QLatin1Char('-') + d;
    else if (m_anzeige.count(QRegularExpression(QStringLiteral("[0-9]"))) < hoechstens_ziffern)
        m_anzeige += d;
}

void TRechenwerk::komma()
{
    if (m_fehler)
        return;
    if (m_neue_eingabe) {
        m_anzeige = QStringLiteral("0");
        m_neue_eingabe = false;
    }
    m_operand_da = true;
    if (!m_anzeige.contains(QLatin1Char('.')))
        m_anzeige += QLatin1Char('.');
}

void TRechenwerk::rueckschritt()
{
    // Only a number being typed can be shortened, not a computed one; this also keeps chop() away
    // from texts such as 1e+20.
    if (m_fehler || m_neue_eingabe)
        return;
    m_anzeige.chop(1);
    if (m_anzeige.isEmpty() || m_anzeige == QLatin1String("-"))
        m_anzeige = QStringLiteral("0");
}

void TRechenwerk::vorzeichen()
{
    if (m_fehler)
        return;
    // The sign is changed in the text, so a half-typed number keeps its form: 2. becomes -2. and
    // can go on to -2.5. A plain 0 takes no sign.
    if (m_anzeige.startsWith(QLatin1Char('-')))
        m_anzeige.remove(0, 1);
    else if (m_anzeige != QLatin1String("0"))
        m_anzeige.prepend(QLatin1Char('-'));
    m_operand_da = true;
}

// Applies one operation without touching the display; the caller passes the result to zeigen().
// Division by zero sets m_fehler and returns 0, so callers must test m_fehler before using the
// value. With no operation, the right operand comes back as it is.
double TRechenwerk::rechnen(double links, TOperation op, double rechts)
{
    switch (op) {
    case TOperation::plus:
        return links + rechts;
    case TOperation::minus:
        return links - rechts;
    case TOperation::mal:
        return links * rechts;
    case TOperation::durch:
        if (rechts == 0.0) {
            m_fehler = true;
            return 0.0;
        }
        return links / rechts;
    case TOperation::keine:
        break;
    }
    return rechts;
}

void TRechenwerk::zeigen(double wert)
{
    // Overflow gives infinity, which becomes the error state.
    if (!std::isfinite(wert)) {
        m_fehler = true;
        return;
    }
    // Rounding to 15 significant digits hides binary noise: 0.1 + 0.2 shows 0.3, not
    // 0.30000000000000004.
    m_anzeige = QString::number(wert, 'g', hoechstens_ziffern);
    if (m_anzeige == QLatin1String("-0"))
        m_anzeige = QStringLiteral("0");
}

void TRechenwerk::operation(TOperation op)
{
    if (m_fehler)
        return;
    // The waiting operation is worked out first, which gives the left-to-right order: in 10 − 4 ÷
    // 3 the ÷ shows 6, and = then gives 2. Without a second operand, as in 5 + ×, nothing is
    // computed and × simply replaces +.
    if (m_op != TOperation::keine && m_operand_da) {
        const double r = rechnen(m_akku, m_op, wert());
        if (m_fehler)
            return;
        zeigen(r);
    }
    m_akku = wert();
    m_op = op;
    m_operand_da = false;
    m_neue_eingabe = true;
}

void TRechenwerk::gleich()
{
    if (m_fehler)
        return;
    double r = wert();
    if (m_op != TOperation::keine) {
        // "2 + =" takes the shown number as the second operand, as pocket calculators do
        const double rechts = wert();
        r = rechnen(m_akku, m_op, rechts);
        // Remembered before m_op is cleared, so a further = can repeat the step: 5 + 3 = gives 8,
        // the next = gives 11.
        m_letzte_op = m_op;
        m_letzter_operand = rechts;
        m_op = TOperation::keine;
    } else if (m_letzte_op != TOperation::keine) {
        // Works on whatever is shown now: after 5 + 3 =, typing 10 and = gives 13.
        r = rechnen(wert(), m_letzte_op, m_letzter_operand);
    }
    if (m_fehler)
        return;
    zeigen(r);
    m_operand_da = false;
    m_neue_eingabe = true;
}

void TRechenwerk::prozent()
{
    if (m_fehler)
        return;
    const double x = wert();
    // 200 + 10 % adds 10 % of 200; 200 × 10 % takes 10 % of it
    const bool vom_akku = m_op == TOperation::plus || m_op == TOperation::minus;
    // With + or − waiting, the percentage becomes an amount: 200 + 10 % shows 20, and = gives 220.
    // Otherwise it becomes a factor: 200 × 10 % shows 0.1, and = gives 20.
    zeigen(vom_akku ? m_akku * x / 100.0 : x / 100.0);
    m_operand_da = true;
    m_neue_eingabe = true;
}

void TRechenwerk::wurzel()
{
    if (m_fehler)
        return;
    if (wert() < 0.0) {
        m_fehler = true;
        return;
    }
    // Only the shown number is replaced; m_akku and m_op stay, so 9 + 16 √ = gives 13.
    zeigen(std::sqrt(wert()));
    m_operand_da = true;
    m_neue_eingabe = true;
}

void TRechenwerk::kehrwert()
{
    if (m_fehler)
        return;
    if (wert() == 0.0) {
        m_fehler = true;
        return;
    }
    zeigen(1.0 / wert());
    m_operand_da = true;
    m_neue_eingabe = true;
}

void TRechenwerk::loeschen()
{
    // Assigning a fresh object puts the fields back to their defaults from the class, so the
    // memory has to be carried across by hand.
    const double speicher = m_speicher;
    *this = TRechenwerk{};
    m_speicher = speicher;
}

void TRechenwerk::eingabe_loeschen()
{
    // m_akku and m_op are kept, so a mistyped operand can be replaced: 5 + 3 CE 4 = gives 9.
    m_fehler = false;
    m_anzeige = QStringLiteral("0");
    m_operand_da = false;
    m_neue_eingabe = true;
}

void TRechenwerk::speicher_loeschen()
{
    m_speicher = 0.0;
}

void TRechenwerk::speicher_abrufen()
{
    if (m_fehler)
        return;
    zeigen(m_speicher);
    // The recalled number counts as a typed operand, so in 5 + MR × the sum is worked out before ×
    // takes over.
    m_operand_da = true;
    m_neue_eingabe = true;
}

void TRechenwerk::speicher_plus()
{
    if (m_fehler)
        return;
    m_speicher += wert();
    m_neue_eingabe = true;
}

void TRechenwerk::speicher_minus()
{
    if (m_fehler)
        return;
    m_speicher -= wert();
    m_neue_eingabe = true;
}

bool TRechenwerk::taste(QChar c)
{
    // The return value says only whether the key belongs to the calculator: a digit gives true
    // even when ziffer() ignores it, so keyPressEvent() does not hand it on to QDialog.
    if (c.isDigit()) {
        ziffer(c.digitValue());
        return true;
    }
    switch (c.unicode()) {
    case '.':
    case ',':
        komma();
        return true;
    case '+':
        operation(TOperation::plus);
        return true;
    case '-':
    case 0x2212: // minus sign
        operation(TOperation::minus);
        return true;
    case '*':
    case 'x':
    case 0x00D7: // ×
        operation(TOperation::mal);
        return true;
    case '/':
    case ':':
    case 0x00F7: // ÷
        operation(TOperation::durch);
        return true;
    case '=':
    case '\r':
    case '\n':
        gleich();
        return true;
    case '%':
        prozent();
        return true;
    default:
        return false;
    }
}

void TRechenwerk::tasten(const QString& folge)
{
    for (const QChar c : folge)
        taste(c);
}

// --- the window ---

Tfrm_rechner::Tfrm_rechner(QWidget* parent, int sprache) : QDialog(parent), m_sprache(sprache)
{
    setObjectName(QStringLiteral("frm_rechner"));
    setWindowTitle(dt_en(sprache, QStringLiteral("Rechner"), QStringLiteral("Calculator")));

    auto* spalte = new QVBoxLayout(this);
    auto* anzeigezeile = new QHBoxLayout;
    ed_speicher = new QLineEdit(this);
    ed_speicher->setObjectName(QStringLiteral("ed_speicher"));
    ed_speicher->setReadOnly(true);
    ed_speicher->setFixedWidth(28);
    ed_speicher->setAlignment(Qt::AlignCenter);
    ed_speicher->setFocusPolicy(Qt::NoFocus);
    ed_speicher->setAccessibleName(dt_en(sprache, QStringLiteral("Speicher"), QStringLiteral("Memory")));
    ed_anzeige = new QLineEdit(this);
    ed_anzeige->setObjectName(QStringLiteral("ed_anzeige"));
    ed_anzeige->setReadOnly(true);
    ed_anzeige->setAlignment(Qt::AlignRight);
    QFont gross = ed_anzeige->font();
    gross.setPointSizeF(gross.pointSizeF() * 1.6);
    ed_anzeige->setFont(gross);
    ed_anzeige->setMinimumWidth(240);
    ed_anzeige->setAccessibleName(dt_en(sprache, QStringLiteral("Ergebnis"), QStringLiteral("Result")));
    anzeigezeile->addWidget(ed_speicher);
    anzeigezeile->addWidget(ed_anzeige, 1);
    spalte->addLayout(anzeigezeile);

    auto* gitter = new QGridLayout;
    gitter->setSpacing(4);
    spalte->addLayout(gitter);
    const auto setzen = [&](int zeile, int spaltennr, QPushButton* k, int hoehe = 1, int breite = 1) {
        gitter->addWidget(k, zeile, spaltennr, hoehe, breite);
    };
    using W = TRechenwerk;
    const auto d = [sprache](const char* de, const char* en) {
        return dt_en(sprache, QString::fromUtf8(de), QString::fromUtf8(en));
    };
    setzen(0, 0, knopf_bauen("btn_mc", "MC", d("Speicher löschen", "memory clear"), &W::speicher_loeschen));
    setzen(0, 1, knopf_bauen("btn_mr", "MR", d("Speicher abrufen", "memory recall"), &W::speicher_abrufen));
    setzen(0, 2, knopf_bauen("btn_mplus", "M+", d("zum Speicher addieren", "memory add"), &W::speicher_plus));
    setzen(0, 3, knopf_bauen("btn_mminus", "M\u2212", d("vom Speicher abziehen", "memory subtract"), &W::speicher_minus));
    setzen(0, 4, knopf_bauen("btn_zurueck", "\u2190", d("letzte Ziffer löschen", "backspace"), &W::rueckschritt));
    setzen(1, 0, knopf_bauen("btn_c", "C", d("alles löschen", "clear"), &W::loeschen));
    setzen(1, 1, knopf_bauen("btn_ce", "CE", d("Eingabe löschen", "clear entry"), &W::eingabe_loeschen));
    setzen(1, 2, knopf_bauen("btn_vorzeichen", "\u00B1", d("Vorzeichen wechseln", "change sign"), &W::vorzeichen));
    setzen(1, 3, knopf_bauen("btn_wurzel", "\u221A", d("Quadratwurzel", "square root"), &W::wurzel));
    // The four operation buttons pass no method, because operation() takes an argument and does
    // not fit the pointer type; they are connected by name further down.
    setzen(1, 4, knopf_bauen("btn_durch", "\u00F7", d("geteilt durch", "divided by"), nullptr));
    // Row and column, indexed by the digit: 7 sits at row 2, column 0. Zero is placed separately,
    // two columns wide.
    const int ziffern_zeile[10] = {5, 4, 4, 4, 3, 3, 3, 2, 2, 2};
    const int ziffern_spalte[10] = {0, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    for (int z = 0; z <= 9; ++z) {
        const QString t = QString::number(z);
        QPushButton* k = knopf_bauen(QStringLiteral("btn_") + t, t, t, nullptr);
        connect(k, &QPushButton::clicked, this, [this, z] {
            m_werk.ziffer(z);
            anzeigen();
        });
        if (z == 0)
            setzen(5, 0, k, 1, 2);
        else
            setzen(ziffern_zeile[z], ziffern_spalte[z], k);
    }
    setzen(5, 2, knopf_bauen("btn_komma", QLocale().decimalPoint(), d("Komma", "decimal point"), &W::komma));
    setzen(2, 3, knopf_bauen("btn_mal", "\u00D7", d("mal", "times"), nullptr));
    setzen(3, 3, knopf_bauen("btn_minus", "\u2212", d("minus", "minus"), nullptr));
    setzen(4, 3, knopf_bauen("btn_plus", "+", d("plus", "plus"), nullptr));
    setzen(2, 4, knopf_bauen("btn_prozent", "%", d("Prozent", "percent"), &W::prozent));
    setzen(3, 4, knopf_bauen("btn_kehrwert", "1/x", d("Kehrwert", "reciprocal"), &W::kehrwert));
    setzen(4, 4, knopf_bauen("btn_gleich", "=", d("ist gleich", "equals"), &W::gleich), 2, 1);
    const struct
    {
        const char* objekt;
        TRechenwerk::TOperation op;
    } operationen[] = {{"btn_plus", TRechenwerk::TOperation::plus},
                       {"btn_minus", TRechenwerk::TOperation::minus},
                       {"btn_mal", TRechenwerk::TOperation::mal},
                       {"btn_durch", TRechenwerk::TOperation::durch}};
    for (const auto& o : operationen) {
        const TRechenwerk::TOperation op = o.op;
        // The button must have been built above under exactly this name, since value() returns
        // null for an unknown one.
        connect(m_knoepfe.value(QLatin1String(o.objekt)), &QPushButton::clicked, this, [this, op] {
            m_werk.operation(op);
            anzeigen();
        });
    }
    // The = button covers two rows; the expanding policy makes it fill both.
    m_knoepfe.value(QStringLiteral("btn_gleich"))->setMinimumHeight(0);
    m_knoepfe.value(QStringLiteral("btn_gleich"))->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    auto* unten = new QHBoxLayout;
    unten->addStretch();
    auto* btn_schliessen = new QPushButton(d("&Schließen", "&Close"), this);
    btn_schliessen->setObjectName(QStringLiteral("btn_schliessen"));
    btn_schliessen->setAutoDefault(false);
    connect(btn_schliessen, &QPushButton::clicked, this, &QDialog::accept);
    unten->addWidget(btn_schliessen);
    spalte->addLayout(unten);

    anzeigen();
}

QPushButton* Tfrm_rechner::knopf_bauen(const QString& objekt, const QString& text, const QString& name,
                                       void (TRechenwerk::*wirkung)())
{
    auto* k = new QPushButton(text, this);
    k->setObjectName(objekt);
    // With autoDefault on, Enter would click the focused button; without it, Enter reaches
    // keyPressEvent() and means =.
    k->setAutoDefault(false);
    k->setMinimumSize(44, 34);
    k->setAccessibleName(name);
    k->setToolTip(name);
    // A null wirkung leaves the button unconnected; the caller then has to connect it and call
    // anzeigen().
    if (wirkung)
        connect(k, &QPushButton::clicked, this, [this, wirkung] {
            (m_werk.*wirkung)();
            anzeigen();
        });
    m_knoepfe.insert(objekt, k);
    return k;
}

void Tfrm_rechner::anzeigen()
{
    QString text = m_werk.anzeige();
    // TRechenwerk works with a point throughout; only the displayed text takes the locale's sign.
    if (!m_werk.fehler())
        text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    ed_anzeige->setText(text);
    ed_speicher->setText(m_werk.speicher_belegt() ? QStringLiteral("M") : QString());
}

void Tfrm_rechner::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(ed_anzeige->text());
        return;
    }
    switch (e->key()) {
    case Qt::Key_Backspace:
        m_werk.rueckschritt();
        anzeigen();
        return;
    case Qt::Key_Delete:
        m_werk.eingabe_loeschen();
        anzeigen();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_werk.gleich();
        anzeigen();
        return;
    default:
        break;
    }
    if (!e->text().isEmpty() && m_werk.taste(e->text().at(0))) {
        anzeigen();
        return;
    }
    QDialog::keyPressEvent(e);
}

void rechner_oeffnen(QWidget* eltern, int sprache)
{
    // The dialog lives only for this call and exec() blocks until it closes, so each opening
    // starts at 0 with an empty memory.
    Tfrm_rechner rechner(eltern, sprache);
    rechner.exec();
}
