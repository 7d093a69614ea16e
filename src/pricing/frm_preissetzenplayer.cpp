#include "pricing/frm_preissetzenplayer.h"
#include "floor/bodenbilder.h"
#include "core/datensatznavigator.h"
#include "core/eingabegrenzen.h"
#include "core/hilfe.h"
#include "pricing/tarife.h"

#include "core/datenbank.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/schema.h"
#include "core/sprachen.h"
#include "core/texte.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>


namespace {
const QString fenstername = QStringLiteral("frm_preissetzenplayer");

// Lines of sh_tischpreis
enum Zeile {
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
        static_cast<QDoubleSpinBox*>(editor)->setValue(index.data(Qt::EditRole).toDouble());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modell, const QModelIndex& index) const override
    {
        auto* f = static_cast<QDoubleSpinBox*>(editor);
        f->interpretText();
        modell->setData(index, f->value(), Qt::EditRole);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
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

// ---------------------------------------------------------------- TProfilmodell

TProfilmodell::TProfilmodell(QSqlTableModel* quelle, QObject* eltern) : QAbstractTableModel(eltern), m_quelle(quelle)
{
    auto neu = [this] {
        beginResetModel();
        for (int tag = 0; tag < 7; ++tag)
            for (int stunde = 0; stunde < 24; ++stunde)
                m_spalten[tag][stunde] = m_quelle->fieldIndex(profilfeld(stunde + 1, tag));
        endResetModel();
    };
    connect(m_quelle, &QAbstractItemModel::modelReset, this, neu);
    connect(m_quelle, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& von, const QModelIndex& bis) {
                if (m_zeile >= von.row() && m_zeile <= bis.row())
                    Q_EMIT dataChanged(index(0, 0), index(6, 23));
            });
    neu();
}

void TProfilmodell::zeile_setzen(int zeile)
{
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
    if (!index.isValid() || m_zeile < 0)
        return {};
    const int spalte = m_spalten[index.row()][index.column()];
    if (spalte < 0)
        return {};
    const double wert = m_quelle->data(m_quelle->index(m_zeile, spalte), Qt::EditRole).toDouble();
    switch (rolle) {
    case Qt::DisplayRole: return QLocale().toString(wert, 'f', 2);
    case Qt::EditRole: return wert;
    case Qt::TextAlignmentRole: return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // a happy hour stands out
        return wert != 0 ? QVariant(happyhour) : QVariant();
    case Qt::AccessibleTextRole:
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
        if (rolle == Qt::DisplayRole)
            return QStringLiteral("%1-%2").arg(abschnitt).arg(abschnitt + 1);
        return {};
    }
    switch (rolle) {
    case Qt::DisplayRole: return m_tage.value(abschnitt);
    case Qt::BackgroundRole: return abschnitt == 5 ? samstag : abschnitt == 6 ? sonntag : werktag;
    case Qt::ForegroundRole: return QColor(Qt::white);
    default: return {};
    }
}

// ------------------------------------------------------- Tfrm_preissetzenplayer

Tfrm_preissetzenplayer::Tfrm_preissetzenplayer(QWidget* parent)
    : QDialog(parent)
    , TSprachfenster(QStringLiteral("Tfrm_preissetzenplayer"), fenstername, QStringLiteral("sh_tischpreis"), 20)
{
    setObjectName(fenstername);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    texte().captions_setzen(liste_d(), liste_e());
    texte().memo.d = memo_d();
    texte().memo.e = memo_e();
    texte().memo.own = memo_e();
    texte().memo.aktiv = memo_e();
    texte().gespeicherte_listen = {QStringLiteral("sh_own"), QStringLiteral("sh_memo_own")};

    m_typen = new QSqlTableModel(this, rudovavo());
    m_typen->setEditStrategy(QSqlTableModel::OnManualSubmit);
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
    nav_typen = new TDatensatznavigator(
        {TDatensatznavigator::erster, TDatensatznavigator::vorheriger, TDatensatznavigator::naechster,
         TDatensatznavigator::letzter, TDatensatznavigator::einfuegen, TDatensatznavigator::loeschen,
         TDatensatznavigator::speichern, TDatensatznavigator::abbrechen},
        gb_typen);
    nav_typen->setObjectName(QStringLiteral("nav_typen"));
    auto* typen = new QVBoxLayout(gb_typen);
    typen->addWidget(dgr_minutenpreis, 1);
    typen->addWidget(nav_typen);

    // --- tile picture, minimum charge, precision, grace time ---
    rg_tischbild = new QGroupBox(this);
    rg_tischbild->setObjectName(QStringLiteral("rg_tischbild"));
    m_tischbild = new QButtonGroup(this);
    auto* bilder = new QGridLayout(rg_tischbild);
    for (int i = 0; i < 6; ++i) {
        rb_tischbild[i] = new QRadioButton(rg_tischbild);
        rb_tischbild[i]->setObjectName(QStringLiteral("rb_tischbild%1").arg(i + 1));
        // the same pictures the floor draws on its tiles
        rb_tischbild[i]->setIcon(QIcon(tischbild_pixmap(i + 1, QSize(40, 40))));
        rb_tischbild[i]->setIconSize(QSize(40, 40));
        m_tischbild->addButton(rb_tischbild[i], i + 1);
        bilder->addWidget(rb_tischbild[i], i / 2, i % 2);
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

    connect(nav_typen, &TDatensatznavigator::geklickt, this, [this](TDatensatznavigator::Knopf k) {
        const int z = zeile();
        switch (k) {
        case TDatensatznavigator::erster: zeile_waehlen(0); break;
        case TDatensatznavigator::vorheriger: zeile_waehlen(std::max(z - 1, 0)); break;
        case TDatensatznavigator::naechster: zeile_waehlen(std::min(z + 1, m_typen->rowCount() - 1)); break;
        case TDatensatznavigator::letzter: zeile_waehlen(m_typen->rowCount() - 1); break;
        case TDatensatznavigator::einfuegen: einfuegen(); break;
        case TDatensatznavigator::loeschen: loeschen(); break;
        case TDatensatznavigator::speichern: buchen(); break;
        case TDatensatznavigator::abbrechen: abbrechen(); break;
        default: break;
        }
    });
    connect(dgr_minutenpreis->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& neu, const QModelIndex& alt) {
                if (m_wechsel)
                    return;
                felder_zeigen();
                // leaving a changed row posts it first, as a data-aware grid does
                if (m_typen->isDirty() && alt.isValid() && neu.isValid() && alt.row() != neu.row()) {
                    const int typnr_neu = m_typen->data(m_typen->index(neu.row(), m_typen->fieldIndex("TypNr"))).toInt();
                    const int typnr_alt = m_typen->data(m_typen->index(alt.row(), m_typen->fieldIndex("TypNr"))).toInt();
                    QMetaObject::invokeMethod(
                        this, [this, typnr_neu, typnr_alt] { zeilenwechsel(typnr_neu, typnr_alt); },
                        Qt::QueuedConnection);
                }
            });
    connect(m_typen, &QAbstractItemModel::dataChanged, this, &Tfrm_preissetzenplayer::navigator_freigeben);
    connect(m_tischbild, &QButtonGroup::idClicked, this,
            [this](int id) { feld_setzen(QStringLiteral("Tischbild"), id); });
    connect(ed_mindestkosten, &QDoubleSpinBox::valueChanged, this, [this](double wert) {
        if (!m_laedt)
            feld_setzen(QStringLiteral("Mindestkosten"), wert);
    });
    connect(cb_genauigkeit, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_laedt)
            m_genauigkeit_geaendert = true;
    });
    connect(cb_nichtigkeitszeit, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_laedt)
            m_genauigkeit_geaendert = true;
    });
    connect(btn_hilfe, &QPushButton::clicked, this, [] {
        hilfe_zeigen(60);
    });
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_preissetzenplayer::reject);

    texte_setzen();
    felder_zeigen();
    enter_als_tab(this);
    resize(1000, 720);
}

Tfrm_preissetzenplayer::~Tfrm_preissetzenplayer()
{
    sprachverwaltung().abmelden(this);
}

void Tfrm_preissetzenplayer::texte_setzen()
{
    setWindowTitle(ohne_zugriffstasten(tx(z_caption)));
    lbl_kopf->setText(ohne_zugriffstasten(tx(z_caption)));
    gb_typen->setTitle(tx(z_typen));
    dgr_minutenpreis->setAccessibleName(ohne_zugriffstasten(tx(z_typen)));
    spaltentitel_setzen();
    rg_tischbild->setTitle(tx(z_tischbild));
    const QStringList bilder = tx(z_bilder).split(QLatin1Char(','));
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
    nav_typen->hinweise_setzen(texte().hints.aktiv);
    btn_hilfe->setText(tx(z_hilfe));
    btn_close->setText(tx(z_schliessen));
}

void Tfrm_preissetzenplayer::spaltentitel_setzen()
{
    for (const auto& [feld, zeile] : gitterspalten) {
        const int spalte = m_typen->fieldIndex(QLatin1String(feld));
        if (spalte >= 0)
            m_typen->setHeaderData(spalte, Qt::Horizontal, texte().sh.aktiv.value(zeile));
    }
}

void Tfrm_preissetzenplayer::oeffnen()
{
    m_laedt = true;
    m_typen->setTable(QStringLiteral("Tischfarben"));
    m_typen->setSort(m_typen->fieldIndex(QStringLiteral("TypNr")), Qt::AscendingOrder);
    if (!m_typen->select())
        dialoge().meldung(m_typen->lastError().text());
    while (m_typen->canFetchMore())
        m_typen->fetchMore();

    // only the name, the four prices and the three reductions are columns of the grid
    const QSqlRecord satz = m_typen->record();
    for (int i = 0; i < satz.count(); ++i)
        dgr_minutenpreis->setColumnHidden(i, true);
    for (const auto& [feld, zeile] : gitterspalten) {
        const int spalte = m_typen->fieldIndex(QLatin1String(feld));
        dgr_minutenpreis->setColumnHidden(spalte, false);
        if (spalte != m_typen->fieldIndex(QStringLiteral("Tischtyp")))
            dgr_minutenpreis->setItemDelegateForColumn(spalte, new TPreisdelegate(dgr_minutenpreis));
        else
            dgr_minutenpreis->setItemDelegateForColumn(spalte, new TTypnamendelegate(dgr_minutenpreis));
    }
    spaltentitel_setzen();
    for (const auto& [feld, zeile] : gitterspalten) {
        const int spalte = m_typen->fieldIndex(QLatin1String(feld));
        dgr_minutenpreis->resizeColumnToContents(spalte);
        dgr_minutenpreis->setColumnWidth(spalte, std::max(dgr_minutenpreis->columnWidth(spalte) + 12, 90));
    }
    genauigkeit_zeigen();
    m_laedt = false;
    zu_typnr(-1, 0);
    dgr_profil->scrollToTop();
    dgr_profil->horizontalScrollBar()->setValue(0);
}

void Tfrm_preissetzenplayer::genauigkeit_zeigen()
{
    TAbrechnungsgenauigkeit g;
    try {
        g = abrechnungsgenauigkeit_lesen(rudovavo());
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    const bool war = m_laedt;
    m_laedt = true;
    // a stored value outside the offered ones is shown as it is
    for (auto [box, wert] : {std::pair{cb_genauigkeit, g.Genauigkeit}, std::pair{cb_nichtigkeitszeit, g.Nichtigkeitszeit}}) {
        int i = box->findData(wert);
        if (i < 0) {
            box->addItem(QString::number(wert), wert);
            i = box->count() - 1;
        }
        box->setCurrentIndex(i);
    }
    m_genauigkeit_geaendert = false;
    m_laedt = war;
}

int Tfrm_preissetzenplayer::zeile() const
{
    const QModelIndex i = dgr_minutenpreis->currentIndex();
    return i.isValid() ? i.row() : -1;
}

int Tfrm_preissetzenplayer::aktuelle_typnr() const
{
    const int z = zeile();
    if (z < 0)
        return -1;
    return m_typen->data(m_typen->index(z, m_typen->fieldIndex(QStringLiteral("TypNr")))).toInt();
}

bool Tfrm_preissetzenplayer::bearbeitung() const
{
    return m_typen->isDirty();
}

int Tfrm_preissetzenplayer::zeile_mit_typnr(int typnr) const
{
    const int spalte = m_typen->fieldIndex(QStringLiteral("TypNr"));
    for (int i = 0; i < m_typen->rowCount(); ++i)
        if (m_typen->data(m_typen->index(i, spalte)).toInt() == typnr)
            return i;
    return -1;
}

// Selects the row of a type (or the given row when the type is not there)
// without posting anything.
void Tfrm_preissetzenplayer::zu_typnr(int typnr, int ersatzzeile)
{
    int z = typnr >= 0 ? zeile_mit_typnr(typnr) : -1;
    if (z < 0)
        z = std::min(ersatzzeile, m_typen->rowCount() - 1);
    m_wechsel = true;
    if (z >= 0)
        dgr_minutenpreis->setCurrentIndex(m_typen->index(z, m_typen->fieldIndex(QStringLiteral("Tischtyp"))));
    else
        dgr_minutenpreis->setCurrentIndex({});
    m_wechsel = false;
    felder_zeigen();
}

void Tfrm_preissetzenplayer::zeilenwechsel(int typnr_neu, int typnr_alt)
{
    if (!m_typen->isDirty())
        return;
    if (buchen())
        zu_typnr(typnr_neu, zeile());
    else
        zu_typnr(typnr_alt, zeile());
}

void Tfrm_preissetzenplayer::zeile_waehlen(int z)
{
    editor_schliessen();
    if (z < 0 || z >= m_typen->rowCount())
        return;
    const int ziel = m_typen->data(m_typen->index(z, m_typen->fieldIndex(QStringLiteral("TypNr")))).toInt();
    if (m_typen->isDirty() && !buchen())
        return;
    zu_typnr(ziel, z);
}

// An editor open in one of the grids hands its value to the row and closes,
// before the rows are posted, given up or read again.
void Tfrm_preissetzenplayer::editor_schliessen()
{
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
    if (z < 0 || m_laedt)
        return;
    m_typen->setData(m_typen->index(z, m_typen->fieldIndex(feld)), wert);
    navigator_freigeben();
}

void Tfrm_preissetzenplayer::felder_zeigen()
{
    const bool war = m_laedt;
    m_laedt = true;
    const int z = zeile();
    const bool da = z >= 0;
    rg_tischbild->setEnabled(da);
    ed_mindestkosten->setEnabled(da);
    dgr_profil->setEnabled(da);
    m_tischbild->setExclusive(false);
    for (QRadioButton* b : rb_tischbild)
        b->setChecked(false);
    m_tischbild->setExclusive(true);
    if (da) {
        const int bild = m_typen->data(m_typen->index(z, m_typen->fieldIndex(QStringLiteral("Tischbild")))).toInt();
        if (QAbstractButton* b = m_tischbild->button(bild))
            b->setChecked(true);
        ed_mindestkosten->setValue(
            m_typen->data(m_typen->index(z, m_typen->fieldIndex(QStringLiteral("Mindestkosten"))), Qt::EditRole)
                .toDouble());
    } else {
        ed_mindestkosten->setValue(0);
    }
    if (m_profil->zeile() != z)
        m_profil->zeile_setzen(z);
    m_laedt = war;
    navigator_freigeben();
}

void Tfrm_preissetzenplayer::navigator_freigeben()
{
    const bool geaendert = m_typen->isDirty();
    const bool da = zeile() >= 0;
    nav_typen->freigeben(TDatensatznavigator::speichern, geaendert);
    nav_typen->freigeben(TDatensatznavigator::abbrechen, geaendert);
    nav_typen->freigeben(TDatensatznavigator::loeschen, da);
    for (auto k : {TDatensatznavigator::erster, TDatensatznavigator::vorheriger, TDatensatznavigator::naechster,
                   TDatensatznavigator::letzter})
        nav_typen->freigeben(k, m_typen->rowCount() > 0);
}

void Tfrm_preissetzenplayer::einfuegen()
{
    editor_schliessen();
    if (m_typen->isDirty() && !buchen())
        return;
    int typnr = 1;
    try {
        typnr = naechste_typnr(rudovavo());
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
        return;
    }
    const int z = m_typen->rowCount();
    m_wechsel = true;
    m_typen->insertRow(z);
    // a new type: the next number, no minimum charge, an empty profile
    m_typen->setData(m_typen->index(z, m_typen->fieldIndex(QStringLiteral("TypNr"))), typnr);
    m_typen->setData(m_typen->index(z, m_typen->fieldIndex(QStringLiteral("Tischbild"))), 1);
    m_typen->setData(m_typen->index(z, m_typen->fieldIndex(QStringLiteral("Mindestkosten"))), 0.0);
    for (int tag = 0; tag < 7; ++tag)
        for (int stunde = 0; stunde < 24; ++stunde)
            m_typen->setData(m_typen->index(z, m_profil->quellspalte(tag, stunde)), 0.0);
    m_wechsel = false;
    zu_typnr(typnr, z);
    const QModelIndex name = m_typen->index(z, m_typen->fieldIndex(QStringLiteral("Tischtyp")));
    dgr_minutenpreis->setFocus();
    dgr_minutenpreis->edit(name);
}

void Tfrm_preissetzenplayer::loeschen()
{
    const int z = zeile();
    if (z < 0)
        return;
    // the navigator's own question, from its hint for delete
    editor_schliessen();
    if (!dialoge().frage(texte().hints.aktiv.value(TDatensatznavigator::loeschen) + QStringLiteral(" ?")))
        return;
    m_wechsel = true;
    m_typen->removeRow(z);
    const bool ok = m_typen->submitAll();
    m_wechsel = false;
    if (!ok) {
        const QString fehler = m_typen->lastError().text();
        m_typen->revertAll();
        dialoge().meldung(fehler);
    }
    zu_typnr(-1, z);
}

QString Tfrm_preissetzenplayer::werte_pruefen() const
{
    // every amount of every changed row, whichever way it got there
    const int sprache = sprache_lesen();
    QStringList felder{QStringLiteral("EinSpieler"), QStringLiteral("ZweiSpieler"), QStringLiteral("DreiSpieler"),
                       QStringLiteral("VierSpieler"), QStringLiteral("Reduktion1"), QStringLiteral("Reduktion2"),
                       QStringLiteral("Reduktion3"), QStringLiteral("Mindestkosten")};
    for (int tag = 0; tag < 7; ++tag)
        for (int stunde = 1; stunde <= 24; ++stunde)
            felder << profilfeld(stunde, tag);
    const int namensspalte = m_typen->fieldIndex(QStringLiteral("Tischtyp"));
    const int bildspalte = m_typen->fieldIndex(QStringLiteral("Tischbild"));
    for (int i = 0; i < m_typen->rowCount(); ++i) {
        bool geaendert = false;
        for (int s = 0; s < m_typen->columnCount() && !geaendert; ++s)
            geaendert = m_typen->isDirty(m_typen->index(i, s));
        if (!geaendert)
            continue;
        const QString typ = m_typen->data(m_typen->index(i, namensspalte)).toString();
        for (const QString& feld : felder) {
            const QVariant w = m_typen->data(m_typen->index(i, m_typen->fieldIndex(feld)), Qt::EditRole);
            if (w.isNull())
                continue;
            bool ok = false;
            const double d = w.toDouble(&ok);
            if (!ok || !eingabegrenzen::geld.enthaelt(d))
                return typ + QStringLiteral(": ") + eingabegrenzen::meldung(feld, eingabegrenzen::geld, sprache);
        }
        const int bild = m_typen->data(m_typen->index(i, bildspalte), Qt::EditRole).toInt();
        if (bild < 1 || bild > 6)
            return typ + QStringLiteral(": ")
                   + dt_en(sprache, QStringLiteral("Das Tischbild muss 1 bis 6 sein."),
                           QStringLiteral("The table picture must be 1 to 6."));
    }
    return {};
}

bool Tfrm_preissetzenplayer::buchen()
{
    editor_schliessen();
    if (!m_typen->isDirty())
        return true;
    if (const QString grund = werte_pruefen(); !grund.isEmpty()) {
        // nothing is written; the row stays in edit for the user to correct
        dialoge().meldung(grund);
        navigator_freigeben();
        return false;
    }
    const int typnr = aktuelle_typnr();
    const int z = zeile();
    // an emptied name counts as no name, which the table refuses
    const int namensspalte = m_typen->fieldIndex(QStringLiteral("Tischtyp"));
    for (int i = 0; i < m_typen->rowCount(); ++i) {
        if (!m_typen->isDirty(m_typen->index(i, namensspalte)))
            continue;
        const QVariant name = m_typen->data(m_typen->index(i, namensspalte));
        if (!name.isNull() && name.toString().trimmed().isEmpty())
            m_typen->setData(m_typen->index(i, namensspalte), QVariant(QMetaType(QMetaType::QString)));
    }
    m_wechsel = true;
    const bool ok = m_typen->submitAll();
    m_wechsel = false;
    if (!ok) {
        // the row stays in edit with the data layer's word on it
        dialoge().meldung(m_typen->lastError().text());
        navigator_freigeben();
        return false;
    }
    zu_typnr(typnr, z);
    return true;
}

void Tfrm_preissetzenplayer::abbrechen()
{
    editor_schliessen();
    const int typnr = aktuelle_typnr();
    const int z = zeile();
    m_wechsel = true;
    m_typen->revertAll();
    m_wechsel = false;
    zu_typnr(typnr, std::min(z, m_typen->rowCount() - 1));
}

void Tfrm_preissetzenplayer::showEvent(QShowEvent* e)
{
    if (!e->spontaneous()) {
        fensterposition_laden(this, fenstername);
        oeffnen();
    }
    QDialog::showEvent(e);
}

void Tfrm_preissetzenplayer::keyPressEvent(QKeyEvent* e)
{
    if (eingabetaste(this, e))
        return;
    QDialog::keyPressEvent(e);
}

void Tfrm_preissetzenplayer::done(int ergebnis)
{
    if (isVisible())
        schliessen_schritte();
    QDialog::done(ergebnis);
}

void Tfrm_preissetzenplayer::schliessen_schritte()
{
    fensterposition_speichern(this, fenstername);
    editor_schliessen();
    if (m_typen->isDirty()) {
        m_wechsel = true;
        // a row that cannot be posted on closing is given up
        if (!werte_pruefen().isEmpty() || !m_typen->submitAll())
            m_typen->revertAll();
        m_wechsel = false;
    }
    if (m_genauigkeit_geaendert) {
        TAbrechnungsgenauigkeit g;
        g.Genauigkeit = cb_genauigkeit->currentData().toInt();
        g.Nichtigkeitszeit = cb_nichtigkeitszeit->currentData().toInt();
        try {
            abrechnungsgenauigkeit_schreiben(rudovavo(), g);
        } catch (const TDatenbankfehler&) {
            // given up like a row that cannot be posted
        }
        m_genauigkeit_geaendert = false;
    }
}
