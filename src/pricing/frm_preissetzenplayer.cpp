/*
 * Lets the user edit table types with their player prices, reductions, picture, minimum charge and
 * a weekly profile of hourly price reductions. TTypenmodell holds each type as one wide row and
 * tracks which rows changed; TProfilmodell stores no values, but folds the profile columns of one
 * such row into a grid of 7 days by 24 hours. The window loads the rows, passes edits through
 * TTypenmodell::setData and hands changed and new rows over for saving. m_wechsel is set while the
 * code itself moves the selection or fills fields, so these changes are not taken for user input.
 * The two billing time settings are kept apart from the rows and written on closing.
 */
#include "pricing/frm_preissetzenplayer.h"
#include "core/eingabegrenzen.h"
#include "core/hilfe.h"

#include "core/datenbank.h"
#include "core/dienste.h"
#include "core/schema.h"
#include "core/texte.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>


namespace {
const QString fenstername = QStringLiteral("frm_preissetzenplayer");

// The fields of a type row in the order of the model's columns.
const QStringList& felder()
{
    // The list is built once, on the first call. Its order is a contract: betrag() and the sp_
    // constants work out a field from its position, so a field moved or inserted here must be
    // moved there too.
    static const QStringList f = [] {
        QStringList l{"TypNr",       "Tischtyp",   "Tischfarbe", "Tischbild",  "EinSpieler",   "ZweiSpieler",
                      "DreiSpieler", "VierSpieler", "Reduktion1", "Reduktion2", "Reduktion3", "Mindestkosten"};
        // Days run outside and hours inside, which gives 12 + 7 * 24 = 180 columns. The column of
        // a profile value is 12 + day * 24 + (hour - 1): day 2, hour 15 is column 12 + 48 + 14 =
        // 74.
        for (int tag = 0; tag < 7; ++tag)
            for (int stunde = 1; stunde <= 24; ++stunde)
                l << profilfeld(stunde, tag);
        return l;
    }();
    return f;
}
// Columns 0 to 3 are handled one by one, 4 to 11 are the eight single amounts, and everything from
// 12 on is profile. sp_betraege and sp_profil are the borders that betrag() subtracts.
constexpr int sp_typnr = 0, sp_name = 1, sp_farbe = 2, sp_bild = 3, sp_betraege = 4, sp_profil = 12;

// the amount field of an amount or profile column (of a row to read or to change)
template <class TTyp>
auto betrag(TTyp& t, int spalte) -> decltype(&t.EinSpieler)
{
    // The pointer type follows the constness of the row passed in, so data() gets a pointer to
    // read through and setData() one to write through. The order must match columns 4 to 11 of
    // felder(): column 8 gives index 4, Reduktion1.
    decltype(&t.EinSpieler) const felder[] = {&t.EinSpieler, &t.ZweiSpieler, &t.DreiSpieler, &t.VierSpieler,
                                              &t.Reduktion1, &t.Reduktion2,  &t.Reduktion3,  &t.Mindestkosten};
    if (spalte >= sp_betraege && spalte < sp_profil)
        return felder[spalte - sp_betraege];
    // Column 74 becomes profil[62]. There is no range check: callers must pass a column from 4 up
    // to the last one, because a smaller value would wrap round in the cast to size_t.
    return &t.profil[size_t(spalte - sp_profil)];
}

// Lines of sh_tischpreis
enum Zeile {
    // The numbers are positions in liste_d() and liste_e(), so a new caption needs an entry at the
    // same place in both lists and in this enum. The count of 20 is also passed to the base class
    // in the window's constructor.
    z_caption = 0,
    z_tischtyp = 1,
    z_ein = 2,
    z_zwei = 3,
    z_drei = 4,
    z_vier = 5,
    z_reduktion1 = 6, // its text without the last two characters heads the profile
    z_reduktion2 = 7,
    z_reduktion3 = 8,
    z_tischbild = 9,
    z_mindestbetrag = 10,
    z_genauigkeit = 11,
    z_minuten = 12,
    z_nichtigkeit = 13,
    z_profil = 14,
    z_tage = 15,   // the seven day names, separated by commas
    z_bilder = 16, // the six picture names, separated by commas
    z_hilfe = 17,
    z_schliessen = 18,
    z_typen = 19,
};

const QStringList& liste_d()
{
    // One entry for each value of Zeile, in the same order. The day and picture entries are split
    // at their commas by position, so their parts must keep their order, with no comma inside a
    // name.
    static const QStringList l{"Tischpreise",
                               "Tischtyp",
                               "Ein Spieler",
                               "Zwei Spieler",
                               "Drei Spieler",
                               ">= Vier Spieler",
                               "Reduktion 1",
                               "Reduktion 2",
                               "Reduktion 3",
                               "Tischbild",
                               "Mindestbetrag",
                               "Abrechnungsgenauigkeit",
                               "Minuten",
                               "Nichtigkeitsspieldauer",
                               "Preis Reduktions Profil",
                               "Mon.,Dien.,Mitt.,Donn.,Frei.,Sam.,Sonn.",
                               "Billardtisch gezeichnet,Billardtisch,Tisch,Dartscheibe,PC,Barhocker",
                               "&Hilfe",
                               "S&chließen",
                               "Tischtypen und Stundenpreise"};
    return l;
}

const QStringList& liste_e()
{
    // Must stay in step with liste_d() entry by entry, as both are read with the same Zeile
    // numbers.
    static const QStringList l{"Table prices",
                               "Table type",
                               "One player",
                               "Two players",
                               "Three players",
                               ">= Four players",
                               "Reduction 1",
                               "Reduction 2",
                               "Reduction 3",
                               "Table picture",
                               "Minimum charge",
                               "Billing precision",
                               "minutes",
                               "Void playing time",
                               "Price reduction profile",
                               "Mon.,Tue.,Wed.,Thu.,Fri.,Sat.,Sun.",
                               "Drawn billiard table,Billiard table,Table,Dart board,PC,Bar stool",
                               "&Help",
                               "&close",
                               "Table types and hourly prices"};
    return l;
}

const QStringList& memo_d()
{
    static const QStringList l{
        "Profilwerte sind Beträge pro Stunde, um die jeder Spielerpreis in dieser Stunde sinkt.",
        "Ein Wert ungleich 0 kennzeichnet eine Happy-Hour."};
    return l;
}

const QStringList& memo_e()
{
    static const QStringList l{"Profile values are amounts per hour taken off every player price in that hour.",
                               "A value other than 0 marks a happy hour."};
    return l;
}

// the grid's columns, in the order shown, with their caption lines
const std::pair<const char*, int> gitterspalten[] = {
    {"Tischtyp", z_tischtyp},     {"EinSpieler", z_ein},         {"ZweiSpieler", z_zwei},
    {"DreiSpieler", z_drei},      {"VierSpieler", z_vier},       {"Reduktion1", z_reduktion1},
    {"Reduktion2", z_reduktion2}, {"Reduktion3", z_reduktion3},
};

QString betrag_text(const QVariant& wert, const QLocale& ort)
{
    // Always two decimals, in the style of the locale: 1234.5 reads "1.234,50" in German. Only the
    // display is formatted; the stored number keeps its precision.
    return ort.toString(wert.toDouble(), 'f', 2);
}

// Prices: shown "0.00", right-aligned, edited in a number field.
class TPreisdelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& wert, const QLocale& ort) const override { return betrag_text(wert, ort); }
    QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* f = new QDoubleSpinBox(eltern);
        // prices, reductions and profile values are never negative: a negative
        // profile value would raise the price and still count as happy hour
        f->setRange(eingabegrenzen::geld.von, eingabegrenzen::geld.bis);
        f->setDecimals(2);
        f->setButtonSymbols(QAbstractSpinBox::NoButtons);
        f->setAlignment(Qt::AlignRight);
        f->setFrame(false);
        return f;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The cast relies on createEditor() of this class making nothing but a QDoubleSpinBox. The
        // spin box limits the value to its range and rounds it to two decimals, so the editor can
        // show something slightly different from what the row holds.
        static_cast<QDoubleSpinBox*>(editor)->setValue(index.data(Qt::EditRole).toDouble());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modell, const QModelIndex& index) const override
    {
        auto* f = static_cast<QDoubleSpinBox*>(editor);
        // Text still being typed is turned into the value first; without this, value() could
        // return the number from before the last keystrokes.
        f->interpretText();
        modell->setData(index, f->value(), Qt::EditRole);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base call, which fills the option from the model and would otherwise
        // overwrite the alignment.
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

// Type names: at most 8 characters.
class TTypnamendelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class picks the editor by the type of the cell's value, which is a line edit
        // for text. The limit is applied only if it really is one.
        QWidget* w = QStyledItemDelegate::createEditor(eltern, option, index);
        if (auto* zeile = qobject_cast<QLineEdit*>(w))
            zeile->setMaxLength(8);
        return w;
    }
};

const QColor werktag(0x00, 0x80, 0x00);
const QColor samstag(0xff, 0x00, 0xff);
const QColor sonntag(0xff, 0x00, 0x00);
const QColor happyhour(0xff, 0xf3, 0xb0);
}

// ----------------------------------------------------------------- TTypenmodell

int TTypenmodell::fieldIndex(const QString& feld) const
{
    // Gives -1 for a name that is not in the list. The comparison is exact, including upper and
    // lower case.
    return int(felder().indexOf(feld));
}

void TTypenmodell::zeilen_setzen(const std::vector<TTischtyp>& typen)
{
    // The rows are kept twice: m_zeilen is the working copy that edits go to, m_gelesen the state
    // that verwerfen() goes back to. The marks for changed and new rows are row numbers, so they
    // must be cleared together with the rows they refer to.
    beginResetModel();
    m_zeilen = typen;
    m_gelesen = typen;
    m_geaendert.clear();
    m_neu = -1;
    endResetModel();
}

int TTypenmodell::neu_anhaengen(const TTischtyp& typ)
{
    // The new row goes to the end, so the row numbers held in m_geaendert and in the profile model
    // stay right. It is not added to m_gelesen, which is why verwerfen() makes it disappear. m_neu
    // holds a single row number, so one new row at a time is tracked.
    const int z = int(m_zeilen.size());
    beginInsertRows({}, z, z);
    m_zeilen.push_back(typ);
    m_neu = z;
    endInsertRows();
    return z;
}

void TTypenmodell::verwerfen()
{
    // The argument is m_gelesen itself. It is copied to the working rows first, and assigning it
    // to itself afterwards leaves it unchanged.
    zeilen_setzen(m_gelesen);
}

std::vector<TTischtyp> TTypenmodell::geaenderte() const
{
    std::vector<TTischtyp> l;
    // The new row is left out even when it was edited, because setData() marks it like any other
    // row. So a row is reported either here or by neue(), never by both.
    for (int z = 0; z < int(m_zeilen.size()); ++z)
        if (z != m_neu && m_geaendert.contains(z))
            l.push_back(m_zeilen.at(z));
    return l;
}

std::vector<TTischtyp> TTypenmodell::neue() const
{
    // Holds one row or none. The new row is reported even if nothing was typed into it.
    if (m_neu < 0)
        return {};
    return {m_zeilen.at(m_neu)};
}

int TTypenmodell::rowCount(const QModelIndex& eltern) const
{
    // A table model has no children, so a valid parent has to give 0 rows; the same goes for the
    // columns.
    return eltern.isValid() ? 0 : int(m_zeilen.size());
}

int TTypenmodell::columnCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : int(felder().size());
}

QVariant TTypenmodell::data(const QModelIndex& index, int rolle) const
{
    // Display and edit role return the same raw value; rounding and alignment are left to the
    // delegates. Other roles get an empty value, which lets the view use its defaults.
    if (!index.isValid() || index.row() >= int(m_zeilen.size()) || (rolle != Qt::DisplayRole && rolle != Qt::EditRole))
        return {};
    const TTischtyp& t = m_zeilen.at(index.row());
    switch (index.column()) {
    case sp_typnr: return t.TypNr;
    case sp_name: return t.Tischtyp;
    case sp_farbe: return t.Tischfarbe;
    case sp_bild: return t.Tischbild;
    // Every column from 4 on is an amount, so the single amounts and all the profile hours share
    // this branch.
    default: return *betrag(t, index.column());
    }
}

bool TTypenmodell::setData(const QModelIndex& index, const QVariant& wert, int rolle)
{
    if (!index.isValid() || index.row() >= int(m_zeilen.size()) || rolle != Qt::EditRole)
        return false;
    // Each accepted write marks the row as changed and is announced, even if the new value equals
    // the old one. Callers that only want to display something must therefore stay away from
    // setData().
    TTischtyp& t = m_zeilen[index.row()];
    switch (index.column()) {
    case sp_typnr: return false; // the key is given, never typed
    case sp_name: t.Tischtyp = wert.toString(); break;
    case sp_farbe: t.Tischfarbe = wert.toInt(); break;
    case sp_bild: {
        // a picture number as typed, however odd, is kept for the check on posting
        const double d = wert.toDouble();
        // The limit is checked before the cast, because converting a NaN or a number too large for
        // int is undefined. A fraction is cut off, so 2.9 becomes 2, while 1000000 or a NaN
        // becomes 0.
        t.Tischbild = std::isfinite(d) && std::abs(d) < 1e6 ? int(d) : 0;
        break;
    }
    default: {
        bool ok = false;
        // Input that is no number is stored as NaN instead of 0, so it stays distinguishable from
        // an amount of zero that was really entered.
        const double d = wert.toDouble(&ok);
        *betrag(t, index.column()) = ok ? d : std::nan("");
        break;
    }
    }
    // The row is marked before the signal goes out, so whoever reacts to dataChanged already finds
    // it among the changed rows.
    m_geaendert.insert(index.row());
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags TTypenmodell::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() != sp_typnr)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TTypenmodell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    if (richtung != Qt::Horizontal || rolle != Qt::DisplayRole)
        return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
    // A column without a title of its own falls back to its field name.
    return m_titel.value(abschnitt, felder().value(abschnitt));
}

// ---------------------------------------------------------------- TProfilmodell

TProfilmodell::TProfilmodell(TTypenmodell* quelle, QObject* eltern) : QAbstractTableModel(eltern), m_quelle(quelle)
{
    // The columns are looked up by name once, since data() needs them for every cell. Hours count
    // from 0 in this grid and from 1 in the field names, so grid column 14 belongs to hour 15. A
    // field that is not found is stored as -1, which data() and setData() check for.
    for (int tag = 0; tag < 7; ++tag)
        for (int stunde = 0; stunde < 24; ++stunde)
            m_spalten[tag][stunde] = m_quelle->fieldIndex(profilfeld(stunde + 1, tag));
    // A reset of the type rows may change the values behind m_zeile while the number stays the
    // same, so it is passed on. The grid itself keeps its 7 by 24 cells whatever the source holds.
    connect(m_quelle, &QAbstractItemModel::modelReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // A change in the type row shown here repaints the whole grid, whichever column it was in.
    // This is also how an edit made in this grid comes back to it: setData() writes to the source,
    // and the source's signal arrives here.
    connect(m_quelle, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& von, const QModelIndex& bis) {
                if (m_zeile >= von.row() && m_zeile <= bis.row())
                    Q_EMIT dataChanged(index(0, 0), index(6, 23));
            });
}

void TProfilmodell::zeile_setzen(int zeile)
{
    // A reset is used because all 168 values change at once. It also drops the view's selection
    // and closes an open editor, so it should be called only when the row really changes.
    beginResetModel();
    m_zeile = zeile;
    endResetModel();
}

void TProfilmodell::tage_setzen(const QStringList& tage)
{
    m_tage = tage;
    Q_EMIT headerDataChanged(Qt::Vertical, 0, 6);
}

int TProfilmodell::rowCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : 7;
}

int TProfilmodell::columnCount(const QModelIndex& eltern) const
{
    return eltern.isValid() ? 0 : 24;
}

QVariant TProfilmodell::data(const QModelIndex& index, int rolle) const
{
    // No row is chosen while m_zeile is -1. The upper check matters after the source has lost
    // rows, when m_zeile may still point past the end.
    if (!index.isValid() || m_zeile < 0 || m_zeile >= m_quelle->rowCount())
        return {};
    const int spalte = m_spalten[index.row()][index.column()];
    if (spalte < 0)
        return {};
    // The edit role is read so that the unrounded number arrives, for the comparison with 0 as
    // well as for the display.
    const double wert = m_quelle->data(m_quelle->index(m_zeile, spalte), Qt::EditRole).toDouble();
    switch (rolle) {
    case Qt::DisplayRole: return QLocale().toString(wert, 'f', 2);
    case Qt::EditRole: return wert;
    case Qt::TextAlignmentRole: return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // a happy hour stands out
        return wert != 0 ? QVariant(happyhour) : QVariant();
    case Qt::AccessibleTextRole:
        // Reads as "Mon. 14-15: 2.50" for the first row and column 14. This gives a screen reader
        // the day and hour, which are otherwise visible only in the headers.
        return QStringLiteral("%1 %2-%3: %4")
            .arg(m_tage.value(index.row()))
            .arg(index.column())
            .arg(index.column() + 1)
            .arg(QLocale().toString(wert, 'f', 2));
    default: return {};
    }
}

bool TProfilmodell::setData(const QModelIndex& index, const QVariant& wert, int rolle)
{
    if (!index.isValid() || m_zeile < 0 || rolle != Qt::EditRole)
        return false;
    const int spalte = m_spalten[index.row()][index.column()];
    if (spalte < 0)
        return false;
    // Nothing is kept here: the source stores the value, marks the type row as changed and sends
    // the signal that repaints this grid. A row number past the end gives an invalid index, which
    // the source refuses.
    return m_quelle->setData(m_quelle->index(m_zeile, spalte), wert.toDouble(), Qt::EditRole);
}

Qt::ItemFlags TProfilmodell::flags(const QModelIndex& index) const
{
    if (!index.isValid() || m_zeile < 0)
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant TProfilmodell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    if (richtung == Qt::Horizontal) {
        // Column 0 is headed "0-1" and column 23 "23-24".
        if (rolle == Qt::DisplayRole)
            return QStringLiteral("%1-%2").arg(abschnitt).arg(abschnitt + 1);
        return {};
    }
    switch (rolle) {
    case Qt::DisplayRole: return m_tage.value(abschnitt);
    // Rows count from Monday as 0, so 5 is Saturday and 6 is Sunday. The day names given to
    // tage_setzen() must follow the same order.
    case Qt::BackgroundRole: return abschnitt == 5 ? samstag : abschnitt == 6 ? sonntag : werktag;
    case Qt::ForegroundRole: return QColor(Qt::white);
    default: return {};
    }
}

// ------------------------------------------------------- Tfrm_preissetzenplayer

Tfrm_preissetzenplayer::Tfrm_preissetzenplayer(QWidget* parent, TTischbildquelle bilder)
    : TDatenfenster(QStringLiteral("Tfrm_preissetzenplayer"), fenstername, QStringLiteral("sh_tischpreis"), 20, parent,
                    {TDatensatznavigator::erster, TDatensatznavigator::vorheriger, TDatensatznavigator::naechster,
                     TDatensatznavigator::letzter, TDatensatznavigator::einfuegen, TDatensatznavigator::loeschen,
                     TDatensatznavigator::speichern, TDatensatznavigator::abbrechen})
{
    // a row that cannot be posted on closing is given up
    beim_schliessen(Schliessen::posten_sonst_verwerfen);
    texte().captions_setzen(liste_d(), liste_e());
    texte().memo.d = memo_d();
    texte().memo.e = memo_e();
    texte().memo.own = memo_e();
    texte().memo.aktiv = memo_e();
    texte().gespeicherte_listen = {QStringLiteral("sh_own"), QStringLiteral("sh_memo_own")};

    m_typen = new TTypenmodell(this);
    // The profile model looks up its columns and connects to the type model in its constructor, so
    // the type model has to exist first.
    m_profil = new TProfilmodell(m_typen, this);

    lbl_kopf = new QLabel(this);
    lbl_kopf->setObjectName(QStringLiteral("lbl_kopf"));
    QFont kopfschrift = lbl_kopf->font();
    kopfschrift.setBold(true);
    kopfschrift.setPointSizeF(kopfschrift.pointSizeF() * 1.3);
    lbl_kopf->setFont(kopfschrift);

    // --- the types ---
    gb_typen = new QGroupBox(this);
    gb_typen->setObjectName(QStringLiteral("gb_typen"));
    dgr_minutenpreis = new QTableView(gb_typen);
    dgr_minutenpreis->setObjectName(QStringLiteral("dgr_minutenpreis"));
    dgr_minutenpreis->setModel(m_typen);
    dgr_minutenpreis->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgr_minutenpreis->setSelectionMode(QAbstractItemView::SingleSelection);
    dgr_minutenpreis->setAlternatingRowColors(true);
    dgr_minutenpreis->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::AnyKeyPressed);
    dgr_minutenpreis->verticalHeader()->hide();
    dgr_minutenpreis->verticalHeader()->setDefaultSectionSize(dgr_minutenpreis->fontMetrics().height() + 8);
    dgr_minutenpreis->setMinimumHeight(170);
    // Must come after setModel(), because the header has no columns to hide before that.
    spalten_einrichten();
    navigator()->setParent(gb_typen);
    auto* typen = new QVBoxLayout(gb_typen);
    typen->addWidget(dgr_minutenpreis, 1);
    typen->addWidget(navigator());

    // --- tile picture, minimum charge, precision, grace time ---
    rg_tischbild = new QGroupBox(this);
    rg_tischbild->setObjectName(QStringLiteral("rg_tischbild"));
    m_tischbild = new QButtonGroup(this);
    auto* bildraster = new QGridLayout(rg_tischbild);
    for (int i = 0; i < 6; ++i) {
        rb_tischbild[i] = new QRadioButton(rg_tischbild);
        rb_tischbild[i]->setObjectName(QStringLiteral("rb_tischbild%1").arg(i + 1));
        // the same pictures the floor draws on its tiles
        if (bilder)
            rb_tischbild[i]->setIcon(QIcon(bilder(i + 1, QSize(40, 40))));
        rb_tischbild[i]->setIconSize(QSize(40, 40));
        // The button's id is the picture number stored in Tischbild, 1 to 6, not the loop index.
        // For i = 3 the button gets id 4 and stands in row 1, column 1 of the layout.
        m_tischbild->addButton(rb_tischbild[i], i + 1);
        bildraster->addWidget(rb_tischbild[i], i / 2, i % 2);
    }

    lbl_mindestkosten = new QLabel(this);
    lbl_mindestkosten->setObjectName(QStringLiteral("lbl_mindestkosten"));
    ed_mindestkosten = new QDoubleSpinBox(this);
    ed_mindestkosten->setObjectName(QStringLiteral("ed_mindestkosten"));
    ed_mindestkosten->setRange(eingabegrenzen::geld.von, eingabegrenzen::geld.bis);
    ed_mindestkosten->setDecimals(2);
    ed_mindestkosten->setGroupSeparatorShown(true);
    ed_mindestkosten->setButtonSymbols(QAbstractSpinBox::NoButtons);
    ed_mindestkosten->setAlignment(Qt::AlignRight);
    ed_mindestkosten->setMinimumWidth(90);
    lbl_mindestkosten->setBuddy(ed_mindestkosten);

    lbl_genauigkeit = new QLabel(this);
    lbl_genauigkeit->setObjectName(QStringLiteral("lbl_genauigkeit"));
    cb_genauigkeit = new QComboBox(this);
    cb_genauigkeit->setObjectName(QStringLiteral("cb_genauigkeit"));
    for (int g : genauigkeit_auswahl())
        cb_genauigkeit->addItem(QString::number(g), g);
    lbl_genauigkeit->setBuddy(cb_genauigkeit);
    lbl_genauigkeit_minuten = new QLabel(this);
    lbl_nichtigkeitszeit = new QLabel(this);
    lbl_nichtigkeitszeit->setObjectName(QStringLiteral("lbl_nichtigkeitszeit"));
    cb_nichtigkeitszeit = new QComboBox(this);
    cb_nichtigkeitszeit->setObjectName(QStringLiteral("cb_nichtigkeitszeit"));
    for (int n : nichtigkeit_auswahl())
        cb_nichtigkeitszeit->addItem(QString::number(n), n);
    lbl_nichtigkeitszeit->setBuddy(cb_nichtigkeitszeit);
    lbl_nichtigkeit_minuten = new QLabel(this);

    auto* werte = new QGridLayout;
    werte->addWidget(lbl_mindestkosten, 0, 0);
    werte->addWidget(ed_mindestkosten, 0, 1);
    werte->addWidget(lbl_genauigkeit, 1, 0);
    werte->addWidget(cb_genauigkeit, 1, 1);
    werte->addWidget(lbl_genauigkeit_minuten, 1, 2);
    werte->addWidget(lbl_nichtigkeitszeit, 2, 0);
    werte->addWidget(cb_nichtigkeitszeit, 2, 1);
    werte->addWidget(lbl_nichtigkeit_minuten, 2, 2);
    werte->setRowStretch(3, 1);

    // --- the weekly profile ---
    gb_profil = new QGroupBox(this);
    gb_profil->setObjectName(QStringLiteral("gb_profil"));
    lbl_profil = new QLabel(gb_profil);
    lbl_profil->setObjectName(QStringLiteral("lbl_profil"));
    QFont fett = lbl_profil->font();
    fett.setBold(true);
    lbl_profil->setFont(fett);
    dgr_profil = new QTableView(gb_profil);
    dgr_profil->setObjectName(QStringLiteral("dgr_profil"));
    dgr_profil->setModel(m_profil);
    dgr_profil->setItemDelegate(new TPreisdelegate(dgr_profil));
    dgr_profil->setSelectionMode(QAbstractItemView::SingleSelection);
    dgr_profil->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    dgr_profil->horizontalHeader()->setDefaultSectionSize(52);
    dgr_profil->verticalHeader()->setDefaultSectionSize(dgr_profil->fontMetrics().height() + 8);
    dgr_profil->verticalHeader()->setMinimumWidth(56);
    dgr_profil->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Room for the header, all seven days and the horizontal scroll bar, so that the week is
    // visible without scrolling down. The sum fits because the scroll bar is switched on
    // permanently.
    dgr_profil->setFixedHeight(dgr_profil->horizontalHeader()->sizeHint().height()
                               + 7 * dgr_profil->verticalHeader()->defaultSectionSize()
                               + dgr_profil->horizontalScrollBar()->sizeHint().height() + 4);
    lbl_profil->setBuddy(dgr_profil);
    me_hinweis = new QLabel(gb_profil);
    me_hinweis->setObjectName(QStringLiteral("me_hinweis"));
    me_hinweis->setWordWrap(true);
    auto* profil = new QVBoxLayout(gb_profil);
    profil->addWidget(lbl_profil);
    profil->addWidget(dgr_profil);
    profil->addWidget(me_hinweis);

    btn_hilfe = new QPushButton(this);
    btn_hilfe->setObjectName(QStringLiteral("btn_hilfe"));
    // Without this, Enter in a dialog could press the button instead of moving on to the next
    // field.
    btn_hilfe->setAutoDefault(false);
    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setAutoDefault(false);

    auto* mitte = new QHBoxLayout;
    mitte->addWidget(rg_tischbild, 2);
    mitte->addSpacing(12);
    mitte->addLayout(werte, 1);
    auto* unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(btn_hilfe);
    unten->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_kopf);
    haupt->addWidget(gb_typen, 1);
    haupt->addLayout(mitte);
    haupt->addWidget(gb_profil);
    haupt->addLayout(unten);

    // the navigator follows the grid in the tab order, as it does on the screen
    QWidget* vorher = dgr_minutenpreis;
    for (QToolButton* b : navigator()->findChildren<QToolButton*>()) {
        QWidget::setTabOrder(vorher, b);
        vorher = b;
    }

    // The grid is the list of this window; a row chosen in it (by mouse or
    // keys) becomes the current record, posting the changed one first.
    connect(dgr_minutenpreis->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& neu) {
                if (m_wechsel || !neu.isValid())
                    return;
                // The move is queued so that the view finishes its own selection change first. By
                // then the choice may be out of date, so the row is compared again: nothing
                // happens if the grid has moved on or the row is already the current record,
                // unless a new row is being entered. If gehe_zu() refuses, the selection goes back
                // to the row it came from.
                QMetaObject::invokeMethod(
                    this,
                    [this, z = neu.row()] {
                        if (zeile() != z || (z == aktuelle_zeile() && zustand() != Zustand::einfuegen))
                            return;
                        if (!gehe_zu(z))
                            felder_zeigen(zustand() == Zustand::einfuegen ? m_typen->neue_zeile() : aktuelle_zeile());
                    },
                    Qt::QueuedConnection);
            });
    connect(m_typen, &QAbstractItemModel::dataChanged, this, &TDatenfenster::geaendert);
    // idClicked comes only from a click by the user, not from setChecked(), so showing a record
    // does not write its picture back.
    connect(m_tischbild, &QButtonGroup::idClicked, this,
            [this](int id) { feld_setzen(QStringLiteral("Tischbild"), id); });
    // valueChanged also fires when felder_zeigen() sets the value. Without the check, merely
    // showing a row would mark it as changed.
    connect(ed_mindestkosten, &QDoubleSpinBox::valueChanged, this, [this](double wert) {
        if (!m_wechsel)
            feld_setzen(QStringLiteral("Mindestkosten"), wert);
    });
    // Connected only after the boxes have been filled, because adding the first item already
    // changes the current index and would count as a change by the user.
    for (QComboBox* box : {cb_genauigkeit, cb_nichtigkeitszeit})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_wechsel)
                m_genauigkeit_geaendert = true;
        });
    connect(btn_hilfe, &QPushButton::clicked, this, [] { hilfe_zeigen(60); });
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_preissetzenplayer::reject);

    texte_setzen();
    felder_zeigen(-1);
    // Enter moves on like Tab, in the grids from cell to cell
    enter_als_tab(this);
    resize(1000, 720);
}

void Tfrm_preissetzenplayer::texte_setzen()
{
    // Can be called again whenever the texts change, as it only replaces captions. The profile
    // caption loses its last two characters; the number cut off is limited to the length of the
    // text, since chopped() must not be given more than that.
    setWindowTitle(ohne_zugriffstasten(tx(z_caption)));
    lbl_kopf->setText(ohne_zugriffstasten(tx(z_caption)));
    gb_typen->setTitle(tx(z_typen));
    dgr_minutenpreis->setAccessibleName(ohne_zugriffstasten(tx(z_typen)));
    spaltentitel_setzen();
    rg_tischbild->setTitle(tx(z_tischbild));
    const QStringList bilder = tx(z_bilder).split(QLatin1Char(','));
    // A list with fewer than six names gives empty text for the missing ones, so those buttons
    // show just their number.
    for (int i = 0; i < 6; ++i)
        rb_tischbild[i]->setText(QStringLiteral("%1  %2").arg(i + 1).arg(bilder.value(i).trimmed()));
    lbl_mindestkosten->setText(tx(z_mindestbetrag));
    lbl_genauigkeit->setText(tx(z_genauigkeit));
    lbl_genauigkeit_minuten->setText(tx(z_minuten));
    lbl_nichtigkeitszeit->setText(tx(z_nichtigkeit));
    lbl_nichtigkeit_minuten->setText(tx(z_minuten));
    gb_profil->setTitle(tx(z_profil));
    // "Reduktion 1" heads the profile as "Reduktion"
    lbl_profil->setText(tx(z_reduktion1).chopped(std::min<qsizetype>(2, tx(z_reduktion1).size())));
    QStringList tage = tx(z_tage).split(QLatin1Char(','));
    for (QString& t : tage)
        t = t.trimmed();
    m_profil->tage_setzen(tage);
    dgr_profil->setAccessibleName(ohne_zugriffstasten(tx(z_profil)));
    dgr_profil->setAccessibleDescription(texte().memo.aktiv.join(QLatin1Char(' ')));
    me_hinweis->setText(texte().memo.aktiv.join(QLatin1Char('\n')));
    navigator()->hinweise_setzen(texte().hints.aktiv);
    btn_hilfe->setText(tx(z_hilfe));
    btn_close->setText(tx(z_schliessen));
}

void Tfrm_preissetzenplayer::spaltentitel_setzen()
{
    for (const auto& [feld, zeile] : gitterspalten)
        m_typen->spaltentitel_setzen(m_typen->fieldIndex(QLatin1String(feld)), texte().sh.aktiv.value(zeile));
    // Sent once after all titles are in place, so the header is refreshed in one go.
    Q_EMIT m_typen->headerDataChanged(Qt::Horizontal, 0, m_typen->columnCount() - 1);
}

void Tfrm_preissetzenplayer::spalten_einrichten()
{
    // only the name, the four prices and the three reductions are columns of the grid
    for (int i = 0; i < m_typen->columnCount(); ++i)
        dgr_minutenpreis->setColumnHidden(i, true);
    // All columns were hidden first, so the ones listed here are the only ones visible. The
    // remaining fields are still in the model and are edited through the buttons, the minimum
    // charge field and the profile grid.
    for (const auto& [feld, zeile] : gitterspalten) {
        const int spalte = m_typen->fieldIndex(QLatin1String(feld));
        dgr_minutenpreis->setColumnHidden(spalte, false);
        if (spalte != sp_name)
            dgr_minutenpreis->setItemDelegateForColumn(spalte, new TPreisdelegate(dgr_minutenpreis));
        else
            dgr_minutenpreis->setItemDelegateForColumn(spalte, new TTypnamendelegate(dgr_minutenpreis));
    }
}

void Tfrm_preissetzenplayer::showEvent(QShowEvent* e)
{
    // Spontaneous show events come from the window system, for example when a minimized window
    // returns. They must not load the data again, as that would disturb a row being edited.
    if (!e->spontaneous()) {
        fensterposition_laden(this, fenstername);
        genauigkeit_zeigen();
        starten(0);
        for (const auto& [feld, zeile] : gitterspalten) {
            const int spalte = m_typen->fieldIndex(QLatin1String(feld));
            // The width depends on the cell contents, so it is measured after starten(). A
            // measured 70 gives 82 and is raised to 90; a measured 100 gives 112.
            dgr_minutenpreis->resizeColumnToContents(spalte);
            dgr_minutenpreis->setColumnWidth(spalte, std::max(dgr_minutenpreis->columnWidth(spalte) + 12, 90));
        }
        dgr_profil->scrollToTop();
        dgr_profil->horizontalScrollBar()->setValue(0);
    }
    TDatenfenster::showEvent(e);
}

void Tfrm_preissetzenplayer::genauigkeit_zeigen()
{
    TAbrechnungsgenauigkeit g;
    sicher(QString(), [&g] { g = abrechnungsgenauigkeit_lesen(rudovavo()); });
    // The old state is remembered and put back at the end, so the method can also be called while
    // m_wechsel is already set.
    const bool war = m_wechsel;
    m_wechsel = true;
    // a stored value outside the offered ones is shown as it is
    for (auto [box, wert] : {std::pair{cb_genauigkeit, g.Genauigkeit}, std::pair{cb_nichtigkeitszeit, g.Nichtigkeitszeit}}) {
        // If a stored 7 is not on offer, an item "7" is added at the end and selected. Picking a
        // neighbouring item instead would show the user a setting that is not in force.
        int i = box->findData(wert);
        if (i < 0) {
            box->addItem(QString::number(wert), wert);
            i = box->count() - 1;
        }
        box->setCurrentIndex(i);
    }
    m_genauigkeit_geaendert = false;
    m_wechsel = war;
}

void Tfrm_preissetzenplayer::genauigkeit_speichern()
{
    // Nothing is written unless the user changed one of the boxes since they were last filled.
    // Both values are then written together.
    if (!m_genauigkeit_geaendert)
        return;
    // Cleared before the attempt, so a failed write is not tried again if this method is called a
    // second time.
    m_genauigkeit_geaendert = false;
    TAbrechnungsgenauigkeit g;
    g.Genauigkeit = cb_genauigkeit->currentData().toInt();
    g.Nichtigkeitszeit = cb_nichtigkeitszeit->currentData().toInt();
    try {
        abrechnungsgenauigkeit_schreiben(rudovavo(), g);
    } catch (const TDatenbankfehler&) {
        // given up on closing like a row that cannot be posted
    }
}

int Tfrm_preissetzenplayer::zeile() const
{
    // This is the row marked in the grid, which can already differ from aktuelle_zeile() while a
    // queued move is waiting.
    const QModelIndex i = dgr_minutenpreis->currentIndex();
    return i.isValid() ? i.row() : -1;
}

int Tfrm_preissetzenplayer::aktuelle_typnr() const
{
    const int z = zeile();
    return z < 0 || z >= m_typen->rowCount() ? -1 : m_typen->typ(z).TypNr;
}

int Tfrm_preissetzenplayer::zeile_mit_typnr(int typnr) const
{
    // Type numbers identify a record across a reload, row numbers do not. Gives -1 if the type is
    // no longer there.
    for (int i = 0; i < m_typen->rowCount(); ++i)
        if (m_typen->typ(i).TypNr == typnr)
            return i;
    return -1;
}

// An editor open in one of the grids hands its value to the row and closes,
// before the rows are posted, given up or read again.
void Tfrm_preissetzenplayer::editor_schliessen()
{
    // An open editor is a child of the grid's viewport, so focus inside the viewport, but not on
    // the viewport itself, means that a cell is being edited. Taking the focus away makes the
    // delegate commit the value and close the editor; the grid then gets the focus so that it does
    // not wander elsewhere.
    QWidget* f = QApplication::focusWidget();
    for (QTableView* t : {dgr_minutenpreis, dgr_profil}) {
        if (f && f != t->viewport() && t->viewport()->isAncestorOf(f)) {
            f->clearFocus();
            t->setFocus();
            return;
        }
    }
}

void Tfrm_preissetzenplayer::feld_setzen(const QString& feld, const QVariant& wert)
{
    const int z = zeile();
    // The way in for fields edited outside the grids. It writes to the row marked in the grid and
    // does nothing if there is none or if the fields are just being filled.
    if (z < 0 || m_wechsel)
        return;
    m_typen->setData(m_typen->index(z, m_typen->fieldIndex(feld)), wert);
}

void Tfrm_preissetzenplayer::liste_laden()
{
    m_wechsel = true;
    // Replaces the working rows and the state kept for verwerfen() alike, so edits not yet saved
    // and a new row are gone afterwards.
    m_typen->zeilen_setzen(tischtypen_mit_preisen_lesen(rudovavo()));
    m_wechsel = false;
}

int Tfrm_preissetzenplayer::satzanzahl() const
{
    return m_typen->rowCount();
}

void Tfrm_preissetzenplayer::satz_zeigen(int z)
{
    felder_zeigen(z);
}

// Selects a row in the grid and shows its picture, minimum charge and profile.
void Tfrm_preissetzenplayer::felder_zeigen(int z)
{
    // Saved and restored instead of simply cleared, because callers may have set the flag
    // themselves. While it is set, the selection change below does not start another move.
    const bool war = m_wechsel;
    m_wechsel = true;
    // A row past the end is treated like no row: the selection is cleared and the fields are
    // emptied and disabled.
    if (z >= m_typen->rowCount())
        z = -1;
    if (z >= 0)
        dgr_minutenpreis->setCurrentIndex(m_typen->index(z, sp_name));
    else
        dgr_minutenpreis->setCurrentIndex({});
    const bool da = z >= 0;
    rg_tischbild->setEnabled(da);
    ed_mindestkosten->setEnabled(da);
    dgr_profil->setEnabled(da);
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // all the buttons are cleared. Otherwise the picture of the previous type would stay marked
    // when the new one has none.
    m_tischbild->setExclusive(false);
    for (QRadioButton* b : rb_tischbild)
        b->setChecked(false);
    m_tischbild->setExclusive(true);
    if (da) {
        // A picture number without a button gives a null pointer, and then no button is checked.
        // The number in the row stays as it is.
        if (QAbstractButton* b = m_tischbild->button(m_typen->typ(z).Tischbild))
            b->setChecked(true);
        // The field may limit or round the value it is given. As m_wechsel is set, that adjusted
        // number is not written back to the row.
        ed_mindestkosten->setValue(m_typen->typ(z).Mindestkosten);
    } else {
        ed_mindestkosten->setValue(0);
    }
    // Only a different row is passed on, because setting it resets the profile grid and would lose
    // the cell selected there.
    if (m_profil->zeile() != z)
        m_profil->zeile_setzen(z);
    m_wechsel = war;
}

bool Tfrm_preissetzenplayer::neu_vorbereiten()
{
    // A value still being typed goes to its own row before the selection moves to the new one.
    editor_schliessen();
    // a new type: the next number, no minimum charge, an empty profile
    TTischtyp t;
    t.TypNr = naechste_typnr(rudovavo());
    t.Tischbild = 1;
    t.Mindestkosten = 0;
    m_wechsel = true;
    // The row is added with m_wechsel set, and felder_zeigen() then selects it. It exists only in
    // the model until satz_speichern() passes it on.
    const int z = m_typen->neu_anhaengen(t);
    m_wechsel = false;
    felder_zeigen(z);
    // The focus goes to the grid before the name editor opens. The other way round, the editor
    // would lose the focus and close at once.
    dgr_minutenpreis->setFocus();
    dgr_minutenpreis->edit(m_typen->index(z, sp_name));
    return true;
}

TErgebnis Tfrm_preissetzenplayer::satz_speichern(bool)
{
    // Must come first: a value still in an open editor is not yet in the row and would be missing
    // from geaenderte() and neue().
    editor_schliessen();
    // Remembered for zeile_nach_speichern(), because the row number may no longer fit once the
    // list has been read again.
    m_gespeicherte_typnr = aktuelle_typnr();
    return tischtypen_speichern(rudovavo(), m_typen->geaenderte(), m_typen->neue(), sprache_lesen());
}

TErgebnis Tfrm_preissetzenplayer::satz_loeschen(int z)
{
    editor_schliessen();
    // The record is deleted by its type number, so z has to be a valid row of the list as it is
    // now loaded.
    return tischtyp_loeschen(rudovavo(), m_typen->typ(z).TypNr, sprache_lesen());
}

QString Tfrm_preissetzenplayer::loeschfrage(int) const
{
    // the navigator's own question, from its hint for delete
    return texte().hints.aktiv.value(TDatensatznavigator::loeschen) + QStringLiteral(" ?");
}

QString Tfrm_preissetzenplayer::grund_text(const TErgebnis& e) const
{
    // nothing was written; the row stays in edit for the user to correct
    if (e.grund == grund_datenbank)
        return e.datum(0);
    // With "Pool" as the first part and a message as the second, this gives "Pool: " followed by
    // the message. If the first part is blank, the message stands alone, without a leading colon.
    return e.datum(0).trimmed().isEmpty() ? e.datum(1) : e.datum(0) + QStringLiteral(": ") + e.datum(1);
}

int Tfrm_preissetzenplayer::zeile_nach_speichern(bool neu) const
{
    const int z = zeile_mit_typnr(m_gespeicherte_typnr);
    // If the saved type cannot be found in the list, the base class decides which row to show.
    return z >= 0 ? z : TDatenfenster::zeile_nach_speichern(neu);
}

void Tfrm_preissetzenplayer::zustand_geaendert()
{
    // moving stays possible while a row is changed: the move posts it first
    const bool da = m_typen->rowCount() > 0;
    for (auto k : {TDatensatznavigator::erster, TDatensatznavigator::vorheriger, TDatensatznavigator::naechster,
                   TDatensatznavigator::letzter})
        navigator()->freigeben(k, da);
    // Adding is possible even with an empty list, while deleting needs a row marked in the grid.
    navigator()->freigeben(TDatensatznavigator::einfuegen, true);
    navigator()->freigeben(TDatensatznavigator::loeschen, zeile() >= 0);
}

void Tfrm_preissetzenplayer::verwerfen()
{
    // The open editor is closed first so that its value lands in the row and is dropped with the
    // rest. The rows then return to the state last loaded, without the new row.
    editor_schliessen();
    m_wechsel = true;
    m_typen->verwerfen();
    m_wechsel = false;
}

void Tfrm_preissetzenplayer::done(int ergebnis)
{
    // Position and time settings are saved only while the window is still visible, so a further
    // call after it has been hidden does not store them again. This happens before the base class
    // ends the dialog.
    if (isVisible()) {
        fensterposition_speichern(this, fenstername);
        genauigkeit_speichern();
    }
    TDatenfenster::done(ergebnis);
}
