/*
 * Takes a postcode by keyboard or by tapped digits and hands it to postleitzahl_erfassen when
 * confirmed. Cancelling closes the window without counting anything. The caller blocks in
 * postleitzahl_abfragen until the window is gone and is not told which of the two happened.
 */
#include "sales/frm_postleitzahlen.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/sicher.h"
#include "core/sprachfenster.h"
#include "sales/postleitzahlen.h"

Tfrm_postleitzahlen::Tfrm_postleitzahlen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_postleitzahlen"));
    setWindowTitle(QStringLiteral("Postleitzahl erfassen"));

    ed_plz = new QLineEdit(this);
    ed_plz->setObjectName(QStringLiteral("ed_plz"));
    ed_plz->setMaxLength(100);
    // The enlarged font is set on the field and used again for the digit keys.
    QFont gross = ed_plz->font();
    gross.setPointSize(gross.pointSize() + 6);
    ed_plz->setFont(gross);
    auto* lbl_plz = new QLabel(QStringLiteral("PLZ"), this);
    lbl_plz->setBuddy(ed_plz);

    auto* ziffern = new QGridLayout;
    // a telephone keypad: 1 2 3 / 4 5 6 / 7 8 9 / 0
    for (int z = 0; z <= 9; ++z) {
        auto* k = new QPushButton(QString::number(z), this);
        k->setObjectName(QStringLiteral("btn_%1").arg(z));
        // Takes the key out of the running for Enter, which belongs to btn_uebernehmen.
        k->setAutoDefault(false);
        // Tapping a digit leaves the focus, and with it the cursor, in ed_plz, so typing and
        // tapping can be mixed.
        k->setFocusPolicy(Qt::NoFocus);
        k->setMinimumSize(64, 48);
        k->setFont(gross);
        // Inserts at the cursor, replaces a selection and respects the maximum length.
        connect(k, &QPushButton::clicked, this, [this, z] { ed_plz->insert(QString::number(z)); });
        // 0 sits alone under the 8. The others follow from z - 1: 5 gives 4 / 3 = 1 and 4 % 3 = 1,
        // the middle of the pad.
        if (z == 0)
            ziffern->addWidget(k, 3, 1);
        else
            ziffern->addWidget(k, (z - 1) / 3, (z - 1) % 3);
        btn_ziffer[size_t(z)] = k;
    }
    btn_leeren = new QPushButton(QStringLiteral("Leeren"), this);
    btn_leeren->setObjectName(QStringLiteral("btn_leeren"));
    btn_leeren->setAutoDefault(false);
    ziffern->addWidget(btn_leeren, 3, 2);
    btn_uebernehmen = new QPushButton(QStringLiteral("PLZ übernehmen"), this);
    btn_uebernehmen->setObjectName(QStringLiteral("btn_uebernehmen"));
    btn_uebernehmen->setDefault(true);
    btn_abbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    btn_abbruch->setObjectName(QStringLiteral("btn_abbruch"));
    btn_abbruch->setAutoDefault(false);

    auto* formular = new QFormLayout;
    formular->addRow(lbl_plz, ed_plz);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(btn_uebernehmen);
    knoepfe->addWidget(btn_abbruch);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(formular);
    haupt->addLayout(ziffern);
    haupt->addLayout(knoepfe);

    connect(btn_leeren, &QPushButton::clicked, this, [this] {
        ed_plz->clear();
        // Unlike the digits this button takes the focus when clicked, so it is given back for the
        // next entry.
        ed_plz->setFocus();
    });
    connect(btn_uebernehmen, &QPushButton::clicked, this, &Tfrm_postleitzahlen::uebernehmen);
    connect(btn_abbruch, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrm_postleitzahlen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ed_plz->setFocus();
}

void Tfrm_postleitzahlen::uebernehmen()
{
    // the bill must not wait for a postcode: a failure is shown and the window closes
    sicher_ausfuehren(QString(), [this] { postleitzahl_erfassen(ed_plz->text()); });
    // Runs after a failed count too, so the dialog closes in either case.
    accept();
}

void postleitzahl_abfragen(QWidget* eltern)
{
    // Lives on the stack: each call starts with an empty field, and the window is destroyed on
    // return.
    Tfrm_postleitzahlen fenster(eltern);
    fenster.exec();
}
