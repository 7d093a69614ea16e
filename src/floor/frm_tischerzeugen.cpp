/*
 * Lets staff enter number, type and orientation of a new table and hands them to
 * tisch_anlegen_befehl together with the texts of the floor window. The type list is read anew
 * whenever the program shows the dialog, so types added in between appear. The answer names the
 * field that was refused, and the focus goes there; otherwise the dialog stays open for the next
 * table. No tile is made here, since the floor reacts to the announcement of the table.
 */
#include "floor/frm_tischerzeugen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/hilfe.h"
#include "floor/bodenbilder.h"
#include "floor/bodentexte.h"
#include "floor/frm_tischeverwaltung.h"
#include "floor/bodenbefehle.h"
#include "floor/tischerzeugung.h"

Tfrm_tischerzeugen::Tfrm_tischerzeugen(Tfrm_tischeverwaltung* boden)
    : QDialog(boden),
      TSprachfenster(QStringLiteral("Tfrm_tischerzeugen"), QStringLiteral("frm_tischerzeugen"),
                     QStringLiteral("sh_tischerzeugen"), tischerzeugen_zeilen),
      m_boden(boden)
{
    setObjectName(QStringLiteral("frm_tischerzeugen"));
    tischerzeugen_texte_setzen(texte());

    ed_tischnummer = new QLineEdit(this);
    ed_tischnummer->setObjectName(QStringLiteral("ed_tischnummer"));
    ed_tischnummer->setMaxLength(2);
    ed_tischnummer->setMaximumWidth(60);
    dlcb_tischtypen = new QComboBox(this);
    dlcb_tischtypen->setObjectName(QStringLiteral("dlcb_tischtypen"));
    dlcb_tischtypen->setIconSize(QSize(32, 26));
    dlcb_tischtypen->setMinimumWidth(160);
    cb_lage = new QComboBox(this);
    cb_lage->setObjectName(QStringLiteral("cb_lage"));
    cb_lage->addItems({QStringLiteral("horizontal"), QStringLiteral("vertical")});
    btn_neuertisch = new QPushButton(this);
    btn_neuertisch->setObjectName(QStringLiteral("btn_neuertisch"));
    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_help = new QPushButton(QStringLiteral("?"), this);
    btn_help->setObjectName(QStringLiteral("btn_help"));
    btn_help->setFixedWidth(32);

    m_lbl_nummer = new QLabel(this);
    m_lbl_typ = new QLabel(this);
    m_lbl_lage = new QLabel(this);
    m_lbl_nummer->setBuddy(ed_tischnummer);
    m_lbl_typ->setBuddy(dlcb_tischtypen);
    m_lbl_lage->setBuddy(cb_lage);

    auto* formular = new QFormLayout;
    formular->addRow(m_lbl_nummer, ed_tischnummer);
    formular->addRow(m_lbl_typ, dlcb_tischtypen);
    formular->addRow(m_lbl_lage, cb_lage);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btn_help);
    knoepfe->addStretch(1);
    knoepfe->addWidget(btn_neuertisch);
    knoepfe->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(formular);
    haupt->addLayout(knoepfe);

    // texte_setzen writes to the labels and buttons, so they must have been created before the
    // language is applied.
    sprache_anwenden(sprache_lesen());
    enter_als_tab(this);
    // Push buttons inside a QDialog are auto-default from the start, so Enter in a field could
    // press one of these two.
    btn_neuertisch->setAutoDefault(false);
    btn_close->setAutoDefault(false);

    connect(btn_neuertisch, &QPushButton::clicked, this, &Tfrm_tischerzeugen::tisch_hinzufuegen);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_help, &QPushButton::clicked, this,
            [] { hilfe_zeigen(70); });
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, [this] {
        if (fensterregister().vorhanden(QStringLiteral("frm_translation")))
            fensterregister().oeffnen(QStringLiteral("frm_translation"), this);
    });
}

void Tfrm_tischerzeugen::texte_setzen()
{
    setWindowTitle(tx(erzeugenzeile::caption));
    m_lbl_nummer->setText(tx(erzeugenzeile::tischnummer));
    m_lbl_typ->setText(tx(erzeugenzeile::tischtyp));
    btn_neuertisch->setText(tx(erzeugenzeile::hinzufuegen));
    m_lbl_lage->setText(tx(erzeugenzeile::tischlage));
    btn_close->setText(tx(erzeugenzeile::schliessen));
    btn_help->setToolTip(tx(erzeugenzeile::hilfe));
    btn_help->setAccessibleName(tx(erzeugenzeile::hilfe));
}

void Tfrm_tischerzeugen::typen_laden()
{
    dlcb_tischtypen->clear();
    // A failed read is reported and the dialog still opens. Nothing is added if tischtypen_lesen
    // throws, so the list then stays empty.
    try {
        for (const TTischtypwahl& t : tischtypen_lesen())
            dlcb_tischtypen->addItem(QIcon(tischbild_pixmap(t.Tischbild, QSize(32, 26))), t.Tischtyp, t.TypNr);
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    // Adding the first item to an empty box selects it. Going back to -1 forces a deliberate
    // choice, because tisch_hinzufuegen passes no type for -1.
    dlcb_tischtypen->setCurrentIndex(-1);
}

void Tfrm_tischerzeugen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for instance when a minimised window
    // returns. Reloading then would throw away the type already chosen.
    if (e->spontaneous())
        return;
    typen_laden();
    cb_lage->setCurrentIndex(0);
    ed_tischnummer->setFocus();
}

void Tfrm_tischerzeugen::tisch_hinzufuegen()
{
    // Without a selection the variant stays invalid and becomes nullopt below, so a missing type
    // cannot be mistaken for type number 0. Index 1 of cb_lage is "vertical", so reordering its
    // items would turn the orientation round.
    const QVariant typ = dlcb_tischtypen->currentIndex() >= 0 ? dlcb_tischtypen->currentData() : QVariant();
    const TTischanlage r =
        tisch_anlegen_befehl(ed_tischnummer->text(), typ.isValid() ? std::optional<int>(typ.toInt()) : std::nullopt,
                             cb_lage->currentIndex() == 1, m_boden->texte());
    if (r.fehlerfeld == TTischfeld::typ) {
        dlcb_tischtypen->setFocus();
        return;
    }
    if (r.fehlerfeld == TTischfeld::nummer) {
        ed_tischnummer->setFocus();
        // With the refused number selected, the next key typed replaces it.
        ed_tischnummer->selectAll();
        return;
    }
    // the floor adds the tile when the new table is announced
}
