/*
 * Implements two dialogs, one that checks an employee in and one that checks an employee out. Both
 * fill a combo box from a list of employees and use the combo index directly as the index into
 * m_liste, so the two must keep the same order and length. The chosen names go to a time-recording
 * call whose TErgebnis decides which message appears. Check-in also shows an unread message and
 * lets it be marked as read, then closes on success. Check-out stays open to show the times and
 * the wage, and remembers its confirmation setting when it closes.
 */
#include "staff/frm_mitarbeiteranmelden.h"

#include "core/datum.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/geld.h"
#include "core/programmwerte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Turns a day number into display text. Zero or less stands for "no time": 0 gives the row of
// zeros, while 0.5 is passed to aus_tageszahl and formatted.
QString zeit_text(double tage)
{
    return tage <= 0.0 ? QStringLiteral("00.00.0000 00:00:00")
                       : aus_tageszahl(tage).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

// Shared by the check-out constructor and done(), so the setting is read back under the same key
// it was written to.
const QString sicherheitsmeldung_schluessel = QStringLiteral("cb_sicherheitsmeldung");
}

// ---- check-in ----

Tfrm_mitarbeiteranmelden::Tfrm_mitarbeiteranmelden(QWidget* eltern) : QDialog(eltern), m_sprache(sprache_lesen())
{
    setObjectName(QStringLiteral("frm_mitarbeiteranmelden"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(t("Anmeldung Mitarbeiter", "Checkin Employee"));

    lbl_mitarbeiter = new QLabel(t("Mitarbeiter", "Employee"), this);
    ed_mitarbeiter = new QComboBox(this);
    ed_mitarbeiter->setObjectName(QStringLiteral("ed_mitarbeiter"));
    ed_mitarbeiter->setMinimumWidth(260);
    lbl_mitarbeiter->setBuddy(ed_mitarbeiter);
    sw_gelesen = new QCheckBox(t("gelesen", "read"), this);
    sw_gelesen->setObjectName(QStringLiteral("sw_gelesen"));
    lbl_nachricht = new QLabel(t("Nachricht", "Message"), this);
    me_nachricht = new QPlainTextEdit(this);
    me_nachricht->setObjectName(QStringLiteral("me_nachricht"));
    me_nachricht->setReadOnly(true);
    me_nachricht->setMinimumHeight(100);
    lbl_nachricht->setBuddy(me_nachricht);
    btn_anmelden = new QPushButton(t("   Anmelden", "Checkin"), this);
    btn_anmelden->setObjectName(QStringLiteral("btn_anmelden"));
    btn_anmelden->setMinimumHeight(48);
    btn_close = new QPushButton(t("&Schließen", "&close"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    // Push buttons in a QDialog are auto-default, so Enter could press one; switching that off
    // means a check-in needs a deliberate click.
    for (QPushButton* b : {btn_anmelden, btn_close})
        b->setAutoDefault(false);

    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_mitarbeiter);
    haupt->addWidget(ed_mitarbeiter);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(lbl_nachricht);
    kopf->addStretch();
    kopf->addWidget(sw_gelesen);
    haupt->addLayout(kopf);
    haupt->addWidget(me_nachricht, 1);
    haupt->addWidget(btn_anmelden);
    haupt->addWidget(btn_close, 0, Qt::AlignRight);

    connect(ed_mitarbeiter, &QComboBox::currentIndexChanged, this, &Tfrm_mitarbeiteranmelden::mitarbeiter_gewaehlt);
    // clicked fires for user actions only, not for setChecked(). Selecting an employee or undoing
    // a failed change therefore sets the box without writing to the database again.
    connect(sw_gelesen, &QCheckBox::clicked, this, [this](bool an) {
        const int i = ed_mitarbeiter->currentIndex();
        // With nobody selected currentIndex() is -1, which must not reach m_liste.at().
        if (i < 0 || i >= m_liste.size())
            return;
        const TErgebnis e = nachricht_gelesen_setzen(m_liste.at(i).Nachname, m_liste.at(i).Vorname, an);
        if (!e.ok()) {
            // The box has already flipped when the handler runs, so a failed write has to turn it
            // back to match the stored state.
            sw_gelesen->setChecked(!an);
            dialoge().meldung(e.datum(0));
            return;
        }
        // Keeps the local copy in step with the stored flag; otherwise choosing the employee again
        // would show the message as unread. The text and the switch stay as they are until then,
        // so a click can still be undone.
        m_liste[i].Nachricht_gelesen = an;
    });
    connect(btn_anmelden, &QPushButton::clicked, this, &Tfrm_mitarbeiteranmelden::anmelden);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);
    laden();
    resize(420, 360);
}

QString Tfrm_mitarbeiteranmelden::t(const char* deutsch, const char* englisch) const
{
    // The literals contain umlauts and ß as UTF-8 bytes, hence fromUtf8 rather than a Latin-1
    // conversion.
    return dt_en(m_sprache, QString::fromUtf8(deutsch), QString::fromUtf8(englisch));
}

void Tfrm_mitarbeiteranmelden::laden()
{
    try {
        // If reading throws, the assignment does not happen; when called from the constructor the
        // list is then empty and the dialog opens without entries.
        m_liste = mitarbeiter_lesen();
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    // Adding the first item to an empty combo box selects it and emits currentIndexChanged.
    // Blocking the signal keeps that passing selection from reaching mitarbeiter_gewaehlt.
    const QSignalBlocker sperre(ed_mitarbeiter);
    ed_mitarbeiter->clear();
    for (const TMitarbeiter& m : std::as_const(m_liste))
        ed_mitarbeiter->addItem(m.anzeigename());
    ed_mitarbeiter->setCurrentIndex(-1);
    // The blocker also swallows the change to -1, so the empty state is set by a direct call.
    mitarbeiter_gewaehlt(-1);
}

void Tfrm_mitarbeiteranmelden::mitarbeiter_gewaehlt(int index)
{
    // Also called with -1 for "no selection"; then an empty record is used, the text is cleared
    // and the switch is unchecked and disabled.
    const bool da = index >= 0 && index < m_liste.size();
    const TMitarbeiter m = da ? m_liste.at(index) : TMitarbeiter{};
    // Example: with Nachricht_gelesen true the switch is checked but locked and no text appears;
    // with false it is unchecked, usable and the message is shown.
    sw_gelesen->setChecked(da && m.Nachricht_gelesen);
    // the switch only serves an unread message
    sw_gelesen->setEnabled(da && !m.Nachricht_gelesen);
    me_nachricht->setPlainText(da && !m.Nachricht_gelesen ? m.Nachricht : QString());
}

void Tfrm_mitarbeiteranmelden::anmelden()
{
    const int i = ed_mitarbeiter->currentIndex();
    if (i < 0 || i >= m_liste.size())
        return;
    const TMitarbeiter& m = m_liste.at(i);
    // The last argument depends on the text on display, not on the flag in m_liste, so it stays
    // true if the message was marked as read during this selection.
    const TErgebnis e = mitarbeiter_anmelden(m.Nachname, m.Vorname, !me_nachricht->toPlainText().isEmpty());
    // Must be tested before the general failure case: here datum(0) carries the day number of the
    // open check-in, whereas below it is shown as message text.
    if (e.grund == zeitgrund::schon_angemeldet) {
        dialoge().meldung(t("Es existiert bereits eine Anmeldung welche nicht abgemeldet wurde !",
                            "it already exists a checkin which is not checked out!")
                          + QStringLiteral("\n\n") + t("Anmeldung: ", "Checkin: ")
                          + zeit_text(e.datum(0).toDouble()));
        return;
    }
    if (!e.ok()) {
        dialoge().meldung(e.datum(0));
        return;
    }
    dialoge().meldung(t("Sie sind angemeldet", "you are checked in"));
    // Only success closes the dialog; the failure branches return earlier and leave it open for
    // another try.
    accept();
}

// ---- check-out ----

Tfrm_mitarbeiterabmelden::Tfrm_mitarbeiterabmelden(QWidget* eltern) : QDialog(eltern), m_sprache(sprache_lesen())
{
    // The object name also forms the settings group used below and in done(), so it must be set
    // before the first read, and renaming it would lose the stored choice.
    setObjectName(QStringLiteral("frm_mitarbeiterabmelden"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(t("Abmeldung Mitarbeiter", "Checkout Employee"));

    lbl_mitarbeiter = new QLabel(t("Mitarbeiter", "Employee"), this);
    ed_mitarbeiter = new QComboBox(this);
    ed_mitarbeiter->setObjectName(QStringLiteral("ed_mitarbeiter"));
    ed_mitarbeiter->setMinimumWidth(260);
    lbl_mitarbeiter->setBuddy(ed_mitarbeiter);
    // Builds one framed value label; the dialog is its parent and deletes it.
    auto wert = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(160);
        return l;
    };
    lbl_anmeldung = wert("lbl_anmeldung");
    lbl_abmeldung = wert("lbl_abmeldung");
    lbl_dauer = wert("lbl_dauer");
    lbl_bonus = wert("lbl_bonus");
    lbl_manko = wert("lbl_manko");
    lbl_lohn = wert("lbl_lohn");
    lbl_waehrung = new QLabel(this);
    lbl_waehrung->setObjectName(QStringLiteral("lbl_waehrung"));
    cb_sicherheitsmeldung = new QCheckBox(t("Sicherheitsmeldung beim Abmelden zeigen", "show controlmessage on checkout"), this);
    cb_sicherheitsmeldung->setObjectName(QStringLiteral("cb_sicherheitsmeldung"));
    // Without a stored value the default is true, so the confirmation is on until someone turns it
    // off.
    cb_sicherheitsmeldung->setChecked(
        registry()->value(fenstergruppe(objectName()) + QLatin1Char('/') + sicherheitsmeldung_schluessel, true).toBool());
    btn_abmelden = new QPushButton(t("   Abmelden", "Checkout"), this);
    btn_abmelden->setObjectName(QStringLiteral("btn_abmelden"));
    btn_abmelden->setMinimumHeight(48);
    btn_close = new QPushButton(t("&Schließen", "&close"), this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    for (QPushButton* b : {btn_abmelden, btn_close})
        b->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(lbl_mitarbeiter, ed_mitarbeiter);
    form->addRow(t("Anmeldung", "Checkin"), lbl_anmeldung);
    form->addRow(t("Abmeldung", "Checkout"), lbl_abmeldung);
    form->addRow(t("Dauer", "Duration"), lbl_dauer);
    form->addRow(t("Bonus", "Bonus"), lbl_bonus);
    form->addRow(t("Manko", "Deduction"), lbl_manko);
    auto* lohn = new QHBoxLayout;
    lohn->addWidget(lbl_lohn);
    lohn->addWidget(lbl_waehrung);
    form->addRow(t("Lohn", "Wage"), lohn);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(form);
    haupt->addWidget(cb_sicherheitsmeldung);
    haupt->addWidget(btn_abmelden);
    haupt->addWidget(btn_close, 0, Qt::AlignRight);

    connect(ed_mitarbeiter, &QComboBox::currentIndexChanged, this, &Tfrm_mitarbeiterabmelden::mitarbeiter_gewaehlt);
    connect(btn_abmelden, &QPushButton::clicked, this, &Tfrm_mitarbeiterabmelden::abmelden);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);

    try {
        m_liste = angemeldete_mitarbeiter();
    } catch (const TDatenbankfehler& f) {
        dialoge().meldung(f.text());
    }
    {
        const QSignalBlocker sperre(ed_mitarbeiter);
        for (const TMitarbeiter& m : std::as_const(m_liste))
            ed_mitarbeiter->addItem(m.anzeigename());
        ed_mitarbeiter->setCurrentIndex(-1);
    }
    // Called directly because filling the combo box was done with its signals blocked.
    anzeige_leeren();
}

QString Tfrm_mitarbeiterabmelden::t(const char* deutsch, const char* englisch) const
{
    return dt_en(m_sprache, QString::fromUtf8(deutsch), QString::fromUtf8(englisch));
}

void Tfrm_mitarbeiterabmelden::anzeige_leeren()
{
    lbl_anmeldung->setText(zeit_text(0));
    lbl_abmeldung->setText(zeit_text(0));
    lbl_dauer->setText(QStringLiteral("00:00"));
    lbl_bonus->setText(QStringLiteral("0"));
    lbl_manko->setText(QStringLiteral("0"));
    lbl_lohn->setText(QStringLiteral("0"));
    lbl_waehrung->setText(programmwerte().waehrung);
}

void Tfrm_mitarbeiterabmelden::mitarbeiter_gewaehlt(int)
{
    // The index is not needed: figures come only from a completed check-out, so a new selection
    // just clears those of the previous employee.
    anzeige_leeren();
}

void Tfrm_mitarbeiterabmelden::abmelden()
{
    const int i = ed_mitarbeiter->currentIndex();
    if (i < 0 || i >= m_liste.size())
        return;
    // The question is asked only while the box is ticked; its current state counts, even before
    // done() has saved it.
    if (cb_sicherheitsmeldung->isChecked()
        && !dialoge().frage(t("wollen Sie sich wirklich abmelden?", "do you realy want to checkout?")))
        return;
    const TMitarbeiter& m = m_liste.at(i);
    // Filled by mitarbeiter_abmelden through the pointer and read only after both failure checks
    // have passed.
    TAbmeldung a;
    const TErgebnis e = mitarbeiter_abmelden(m.Nachname, m.Vorname, &a);
    if (e.grund == zeitgrund::keine_anmeldung) {
        dialoge().meldung(t("keine Anmeldung gefunden!", "no checkin found!"));
        return;
    }
    if (!e.ok()) {
        dialoge().meldung(e.datum(0));
        return;
    }
    lbl_abmeldung->setText(zeit_text(a.Abmeldung));
    lbl_anmeldung->setText(zeit_text(a.Anmeldung));
    lbl_dauer->setText(a.dauer);
    lbl_bonus->setText(betrag_format(a.Bonus, 100, true).trimmed());
    lbl_manko->setText(betrag_format(a.Manko, 100, true).trimmed());
    lbl_lohn->setText(betrag_format(a.Gehalt, 100, true).trimmed());
    // No accept() follows, so the figures stay readable until the user closes the dialog or
    // selects someone else.
    dialoge().meldung(t("Sie wurden abgemeldet", "you are checked out"));
}

void Tfrm_mitarbeiterabmelden::done(int r)
{
    // Saved on closing whether or not anyone was checked out, since the close button's reject()
    // also ends up here.
    registry()->setValue(fenstergruppe(objectName()) + QLatin1Char('/') + sicherheitsmeldung_schluessel,
                         cb_sicherheitsmeldung->isChecked());
    QDialog::done(r);
}
