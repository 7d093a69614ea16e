/*
 * Dialog that saves the database to a file, restores it from one and deletes saved files. The
 * window collects paths, asks and reports; the work is done by functions of the archive module,
 * whose reason numbers archiv_meldungszeile turns into message rows. Saving and restoring hand
 * over two callbacks that lead back to datei_beginnt and schritt and move the progress bars during
 * the work. showEvent sets up folder, file name and bars on each opening, and saving, restoring
 * and deleting each begin with the rights check.
 */
#include "core/frm_archiv.h"
#include "core/archiv.h"
#include "core/dialoge.h"
#include "core/hilfe.h"
#include "core/programmordner.h"
#include "core/rechte.h"
#include "core/sprachen.h"
#include "core/uhr.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Positions in liste_d and liste_e. A new caption needs the same place in the enum and in both
// lists, and the count of 15 given to the base class in the constructor has to follow.
enum Zeile {
    z_caption = 0,
    z_kopf,
    z_save,
    z_dir,
    z_file,
    z_btn_save,
    z_restore,
    z_database,
    z_hinweis1,
    z_hinweis2,
    z_btn_restore,
    z_btn_delete,
    z_fortschritt,
    z_close,
    z_zipdateien,
};

// Positions in meldungen_d and meldungen_e. Rows 3, 5 and 9 have no name here, but the gaps must
// stay: archiv_meldungszeile also supplies row numbers for these lists, so moving a row would show
// wrong messages.
enum Meldung {
    m_datenbank_fehlt = 0,
    m_pfad_fehlt = 1,
    m_fehler_sichern = 2,
    m_keine_sicherung = 4,
    m_fehler_entpacken = 6,
    m_nicht_geloescht = 7,
    m_geloescht = 8,
    m_ueberschreiben = 10,
    m_ueberschreibt = 11,
    m_fortfahren = 12,
    m_loeschen_frage = 13,
    m_nicht_gesichert = 14,
    m_gesichert = 15,
    m_wiederhergestellt = 16,
    m_nicht_wiederhergestellt = 17,
    m_keine_berechtigung = 18,
};

const QStringList liste_d{
    "Archivierung",
    "Datenbank archivieren",
    "&sichern",
    "in Verzeichnis sichern :",
    "Dateiname :",
    "Datenbank s&ichern",
    "&wiederherstellen",
    "Datei wählen :",
    "Wichtig : Nach der Wiederherstellung muß das",
    "Programm neu gestartet werden !",
    "Datenbank &wiederherstellen",
    "Datei &löschen",
    "Fortschritt",
    "&Schließen",
    "Zip-Dateien",
};
const QStringList liste_e{
    "Archivement",
    "Archive Database",
    "&save",
    "save to directory :",
    "filename :",
    "s&ave database",
    "&restore",
    "select file :",
    "Important : after the restore the",
    "program must be started again !",
    "&restore database",
    "&delete file",
    "progress",
    "&close",
    "Zip files",
};
const QStringList meldungen_d{
    "Kann Datenbank nicht lokalisieren !",
    "Pfad existiert nicht !",
    "Fehler beim Sichern !",
    "Datenbankdatei existiert nicht !",
    "kein datenbanksicherungsdatei !",
    "Kann Datenbankpfad nicht lokalisieren !",
    "Fehler beim Wiederherstellen !",
    "Datei konnte nicht gelöscht werden",
    "Datei gelöscht",
    "Datei existiert nicht !",
    "bestehende Sicherung überschreiben ?",
    "Die Wiederherstellung überschreibt die aktuelle Datenbank !",
    "Fortfahren ?",
    "Möchten sie wirklich folgende Datei löschen :",
    "Datenbank nicht gesichert !",
    "Datenbank gesichert !",
    "Dantenbank  wiederhergestellt !",
    "Datenbank nicht wiederhergestellt !",
    "Dafür fehlt Ihnen die Berechtigung !",
};
// Must keep the same 19 positions as the German list, since one number selects the row in either
// language.
const QStringList meldungen_e{
    "cannot find database !",
    "Directory does not exist !",
    "Error on saving !",
    "Databasefile not exist !",
    "Not a legal Restorefile !",
    "cannot find databasepath !",
    "Error in Extract; Fatal DLL Exception !",
    "not possible to delete file",
    "File deleted",
    "File does not exist !",
    "overwriting existing file ?",
    "Restoring overwrites the actual database !",
    "Continue ?",
    "Do you really want to delete ",
    "Database not saved !",
    "Database saved !",
    "Database restored !",
    "Database not restored !",
    "You have no right to do this !",
};

QToolButton* waehlknopf(const QString& name, QWidget* eltern)
{
    auto* b = new QToolButton(eltern);
    b->setObjectName(name);
    b->setText(QStringLiteral("…"));
    return b;
}
}

// Creates the widgets without captions and lets texte_setzen fill them in at the end, so texts can
// be replaced later without rebuilding the window. The caption and message lists therefore have to
// be handed over before that call.
Tfrm_archiv::Tfrm_archiv(QWidget* parent)
    : QDialog(parent)
    , TSprachfenster(QStringLiteral("Tfrm_archiv"), QStringLiteral("frm_archiv"), QStringLiteral("sh_archiv"), 15)
{
    setObjectName(QStringLiteral("frm_archiv"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    texte().captions_setzen(liste_d, liste_e);
    texte().meldungen_setzen(meldungen_d, meldungen_e);
    texte().gespeicherte_listen = {QStringLiteral("sh_own"), QStringLiteral("sh_sm_own")};

    lbl_kopf = new QLabel(this);
    lbl_kopf->setObjectName(QStringLiteral("lbl_kopf"));
    QFont kopfschrift = lbl_kopf->font();
    kopfschrift.setBold(true);
    kopfschrift.setPointSizeF(kopfschrift.pointSizeF() * 1.4);
    lbl_kopf->setFont(kopfschrift);

    pc_archiv = new QTabWidget(this);
    pc_archiv->setObjectName(QStringLiteral("pc_archiv"));

    // -- save --
    ts_save = new QWidget;
    ts_save->setObjectName(QStringLiteral("ts_save"));
    lbl_dir = new QLabel(ts_save);
    dir_zip = new QLineEdit(ts_save);
    dir_zip->setObjectName(QStringLiteral("dir_zip"));
    btn_dir = waehlknopf(QStringLiteral("btn_dir"), ts_save);
    lbl_dir->setBuddy(dir_zip);
    lbl_file_name = new QLabel(ts_save);
    ed_file = new QLineEdit(ts_save);
    ed_file->setObjectName(QStringLiteral("ed_file"));
    ed_file->setMaxLength(30);
    lbl_file_name->setBuddy(ed_file);
    btn_save = new QPushButton(ts_save);
    btn_save->setObjectName(QStringLiteral("btn_save"));
    {
        auto* ordner = new QHBoxLayout;
        ordner->addWidget(dir_zip, 1);
        ordner->addWidget(btn_dir);
        auto* form = new QFormLayout;
        form->addRow(lbl_dir, ordner);
        form->addRow(lbl_file_name, ed_file);
        auto* l = new QVBoxLayout(ts_save);
        l->addLayout(form);
        l->addStretch();
        l->addWidget(btn_save, 0, Qt::AlignRight);
    }
    // Save has to be added before restore: texte_setzen addresses the tabs by position, 0 for save
    // and 1 for restore.
    pc_archiv->addTab(ts_save, QString());

    // -- restore --
    ts_restore = new QWidget;
    ts_restore->setObjectName(QStringLiteral("ts_restore"));
    lbl_database = new QLabel(ts_restore);
    fne_database = new QLineEdit(ts_restore);
    fne_database->setObjectName(QStringLiteral("fne_database"));
    btn_database = waehlknopf(QStringLiteral("btn_database"), ts_restore);
    lbl_database->setBuddy(fne_database);
    lbl_hinweis = new QLabel(ts_restore);
    lbl_hinweis->setObjectName(QStringLiteral("lbl_hinweis"));
    lbl_hinweis->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    btn_restore = new QPushButton(ts_restore);
    btn_restore->setObjectName(QStringLiteral("btn_restore"));
    btn_delete = new QPushButton(ts_restore);
    btn_delete->setObjectName(QStringLiteral("btn_delete"));
    {
        auto* datei = new QHBoxLayout;
        datei->addWidget(fne_database, 1);
        datei->addWidget(btn_database);
        auto* form = new QFormLayout;
        form->addRow(lbl_database, datei);
        auto* knoepfe = new QHBoxLayout;
        knoepfe->addStretch();
        knoepfe->addWidget(btn_delete);
        knoepfe->addWidget(btn_restore);
        auto* l = new QVBoxLayout(ts_restore);
        l->addLayout(form);
        l->addWidget(lbl_hinweis);
        l->addStretch();
        l->addLayout(knoepfe);
    }
    pc_archiv->addTab(ts_restore, QString());

    // -- progress --
    gb_fortschritt = new QGroupBox(this);
    gb_fortschritt->setObjectName(QStringLiteral("gb_fortschritt"));
    lbl_file = new QLabel(gb_fortschritt);
    lbl_file->setObjectName(QStringLiteral("lbl_file"));
    // Reserves the height of one text line while the label is still empty, so the layout does not
    // jump when a file name appears.
    lbl_file->setMinimumHeight(lbl_file->fontMetrics().height() + 4);
    pb_file = new QProgressBar(gb_fortschritt);
    pb_file->setObjectName(QStringLiteral("pb_file"));
    pb_all = new QProgressBar(gb_fortschritt);
    pb_all->setObjectName(QStringLiteral("pb_all"));
    for (QProgressBar* b : {pb_file, pb_all}) {
        // A bar with the range 0 to 0 would show Qt's busy animation; 0 to 1 with value 0 rests
        // empty.
        b->setRange(0, 1);
        b->setValue(0);
        b->setTextVisible(false);
    }
    {
        auto* l = new QVBoxLayout(gb_fortschritt);
        l->addWidget(lbl_file);
        l->addWidget(pb_file);
        l->addWidget(pb_all);
    }

    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    // Push buttons in a QDialog are auto-default, so Enter in a text field could click one of
    // them, even the delete button. With this off, Enter is left to keyPressEvent.
    for (QPushButton* b : {btn_save, btn_restore, btn_delete, btn_close})
        b->setAutoDefault(false);

    auto* unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_kopf);
    haupt->addWidget(pc_archiv, 1);
    haupt->addWidget(gb_fortschritt);
    haupt->addLayout(unten);

    // Lets eventFilter see F4 in the two path fields before the fields handle the key themselves.
    dir_zip->installEventFilter(this);
    fne_database->installEventFilter(this);

    connect(btn_save, &QPushButton::clicked, this, &Tfrm_archiv::sichern);
    connect(btn_restore, &QPushButton::clicked, this, &Tfrm_archiv::wiederherstellen);
    connect(btn_delete, &QPushButton::clicked, this, &Tfrm_archiv::datei_loeschen);
    connect(btn_dir, &QToolButton::clicked, this, &Tfrm_archiv::ordner_waehlen);
    connect(btn_database, &QToolButton::clicked, this, &Tfrm_archiv::datei_waehlen);
    connect(btn_close, &QPushButton::clicked, this, &Tfrm_archiv::reject);
    // Clears the result text on a tab change, so that "saved" is not read as the outcome of a
    // restore.
    connect(pc_archiv, &QTabWidget::currentChanged, this, [this] {
        pb_all->setValue(0);
        lbl_file->clear();
    });

    texte_setzen();
    resize(560, 380);
}

Tfrm_archiv::~Tfrm_archiv()
{
    // Signs off here, while the object is still a complete Tfrm_archiv and its base classes exist.
    sprachverwaltung().abmelden(this);
}

void Tfrm_archiv::texte_setzen()
{
    setWindowTitle(tx(z_caption));
    lbl_kopf->setText(tx(z_kopf));
    pc_archiv->setTabText(0, tx(z_save));
    lbl_dir->setText(tx(z_dir));
    lbl_file_name->setText(tx(z_file));
    btn_save->setText(tx(z_btn_save));
    pc_archiv->setTabText(1, tx(z_restore));
    lbl_database->setText(tx(z_database));
    lbl_hinweis->setText(tx(z_hinweis1) + QLatin1Char('\n') + tx(z_hinweis2));
    btn_restore->setText(tx(z_btn_restore));
    btn_delete->setText(tx(z_btn_delete));
    gb_fortschritt->setTitle(tx(z_fortschritt));
    btn_close->setText(tx(z_close));
    tx(z_zipdateien);
    // The choose buttons show only an ellipsis, so they borrow the caption of their field as
    // accessible name and tooltip. The F4 named there is handled in eventFilter.
    btn_dir->setAccessibleName(ohne_zugriffstasten(tx(z_dir)));
    btn_dir->setToolTip(btn_dir->accessibleName() + QStringLiteral(" (F4)"));
    btn_database->setAccessibleName(ohne_zugriffstasten(tx(z_database)));
    btn_database->setToolTip(btn_database->accessibleName() + QStringLiteral(" (F4)"));
    pb_file->setAccessibleName(ohne_zugriffstasten(tx(z_fortschritt)));
    pb_all->setAccessibleName(ohne_zugriffstasten(tx(z_fortschritt)));
}

void Tfrm_archiv::showEvent(QShowEvent* e)
{
    // Spontaneous show events come from the window system, for example when a minimized window
    // returns. Skipping them keeps what has been typed; only a real opening resets the fields.
    if (!e->spontaneous()) {
        pc_archiv->setCurrentWidget(ts_save);
        m_programmordner = programmordner();
        const QString sicherung = archiv_sicherungsordner(m_programmordner);
        const bool vorhanden = QFileInfo(sicherung).isDir();
        // Without a backup folder the field stays empty, and sichern refuses an empty path, so
        // staff must choose a folder. The file dialogs then start in the program folder.
        dir_zip->setText(vorhanden ? QDir::toNativeSeparators(sicherung) : QString());
        m_startordner = vorhanden ? sicherung : m_programmordner;
        fne_database->clear();
        pb_file->setValue(0);
        pb_all->setValue(0);
        lbl_file->clear();
        ed_file->setText(archiv_standardname(jetzt().date()));
    }
    QDialog::showEvent(e);
}

// Shows the refusal itself, so callers only have to return on false.
bool Tfrm_archiv::recht_pruefen()
{
    if (hat_recht(TRecht::Archiv))
        return true;
    dialoge().meldung(msg(m_keine_berechtigung));
    return false;
}

void Tfrm_archiv::fehler_zeigen(const TErgebnis& e)
{
    QString text = msg(archiv_meldungszeile(e.grund));
    // datum(0) is empty when the result carries no data, so a second line is added only when there
    // is a detail to show.
    if (!e.datum(0).isEmpty())
        text += QLatin1Char('\n') + e.datum(0);
    dialoge().meldung(text);
}

// repaint() draws at once. A plain update() would wait for the event loop, which the button's slot
// does not return to until the work is done.
void Tfrm_archiv::neu_zeichnen()
{
    lbl_file->repaint();
    pb_file->repaint();
    pb_all->repaint();
}

void Tfrm_archiv::datei_beginnt(const QString& datei, qint64 groesse)
{
    // Counts the files begun. The cap is needed because QProgressBar ignores a value beyond its
    // maximum.
    pb_all->setValue(std::min(pb_all->value() + 1, pb_all->maximum()));
    lbl_file->setText(datei);
    // One step per full block: a file of five and a half blocks gets the range 0 to 5, and one
    // below two blocks gets 0 to 1. The upper cap is there because the bar counts in int while
    // sizes are qint64.
    const int ende = groesse < 2 * archiv_blockgroesse ? 1 : int(std::min<qint64>(groesse / archiv_blockgroesse, INT_MAX));
    pb_file->setRange(0, ende);
    pb_file->setValue(0);
    // A file smaller than one block contains no full step, so its bar is shown full from the
    // start.
    if (groesse < archiv_blockgroesse)
        pb_file->setValue(1);
    neu_zeichnen();
}

void Tfrm_archiv::schritt()
{
    // Stops at the maximum, so one more call for a partial last block leaves the bar full.
    if (pb_file->value() < pb_file->maximum())
        pb_file->setValue(pb_file->value() + 1);
    neu_zeichnen();
}

void Tfrm_archiv::ende(int zeile)
{
    lbl_file->setText(msg(zeile));
    // With the range 1 to 10, the value 1 is the start of the bar, so it looks empty again below
    // the result text. pb_all is left as it is.
    pb_file->setRange(1, 10);
    pb_file->setValue(1);
    neu_zeichnen();
}

void Tfrm_archiv::sichern()
{
    if (!recht_pruefen())
        return;
    // The folder is remembered in showEvent; the fallback serves a call made before the window was
    // first shown.
    const QString programm = m_programmordner.isEmpty() ? programmordner() : m_programmordner;
    if (!QFileInfo(archiv_datenbankordner(programm)).isDir()) {
        dialoge().meldung(msg(m_datenbank_fehlt));
        return;
    }
    // Written before the remaining checks, so that each early return below leaves "not saved" on
    // display; ende() replaces it only after success.
    lbl_file->setText(msg(m_nicht_gesichert));
    pb_file->setValue(0);
    pb_all->setValue(0);
    const QString ordner = QDir::fromNativeSeparators(dir_zip->text().trimmed());
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir()) {
        dialoge().meldung(msg(m_pfad_fehlt));
        return;
    }
    // The existence check uses the completed name and not the typed text, so the question is about
    // the very file that is passed on for writing.
    const QString datei = archiv_dateiname(ordner, ed_file->text());
    if (QFileInfo::exists(datei) && !dialoge().frage(msg(m_ueberschreiben)))
        return;
    pb_all->setRange(0, 1);
    TArchivfortschritt f;
    f.datei_beginnt = [this](const QString& d, qint64 g) { datei_beginnt(d, g); };
    f.schritt = [this] { schritt(); };
    const TErgebnis e = datenbank_sichern(programm, datei, f);
    if (!e) {
        // datei_beginnt may have put a file name into the label in the meantime, so the outcome is
        // written again.
        lbl_file->setText(msg(m_nicht_gesichert));
        fehler_zeigen(e);
        return;
    }
    ende(m_gesichert);
}

void Tfrm_archiv::wiederherstellen()
{
    if (!recht_pruefen())
        return;
    const QString programm = m_programmordner.isEmpty() ? programmordner() : m_programmordner;
    const QString datei = QDir::fromNativeSeparators(fne_database->text().trimmed());
    // Checked before the question, so nobody is asked to agree to overwriting the database with a
    // file that is then refused.
    if (const TErgebnis e = wiederherstellung_vorpruefen(programm, datei); !e) {
        dialoge().meldung(msg(archiv_meldungszeile(e.grund)));
        return;
    }
    // The last point to turn back: a No returns before the label, the bars and the database are
    // touched by the restore.
    if (!dialoge().frage(msg(m_ueberschreibt) + QLatin1Char('\n') + msg(m_fortfahren)))
        return;
    lbl_file->setText(msg(m_nicht_wiederhergestellt));
    pb_file->setValue(0);
    pb_all->setRange(0, 1);
    pb_all->setValue(0);
    // Makes the reset bars visible now; otherwise the old state could stay on screen until the
    // first callback.
    neu_zeichnen();
    TArchivfortschritt f;
    f.datei_beginnt = [this](const QString& d, qint64 g) { datei_beginnt(d, g); };
    f.schritt = [this] { schritt(); };
    const TErgebnis e = datenbank_wiederherstellen(programm, datei, f);
    if (!e) {
        lbl_file->setText(msg(m_nicht_wiederhergestellt));
        fehler_zeigen(e);
        return;
    }
    ende(m_wiederhergestellt);
}

void Tfrm_archiv::datei_loeschen()
{
    if (!recht_pruefen())
        return;
    const QString datei = QDir::fromNativeSeparators(fne_database->text().trimmed());
    // isFile() is false for a folder as well, so only an existing file gets as far as the
    // question.
    if (datei.isEmpty() || !QFileInfo(datei).isFile()) {
        dialoge().meldung(msg(archiv_meldungszeile(archiv_datei_existiert_nicht)));
        return;
    }
    QString frage = msg(m_loeschen_frage);
    // The English text ends with a space and the German one with a colon; this evens them out,
    // giving "... löschen : a.zip?" in the German case.
    if (!frage.endsWith(QLatin1Char(' ')))
        frage += QLatin1Char(' ');
    if (!dialoge().frage(frage + QFileInfo(datei).fileName() + QStringLiteral("?")))
        return;
    const TErgebnis e = sicherung_loeschen(datei);
    if (!e) {
        fehler_zeigen(e);
        return;
    }
    // Emptied only after success; when deleting fails, the path stays in the field for another
    // try.
    fne_database->clear();
    dialoge().meldung(msg(m_geloescht));
}

void Tfrm_archiv::ordner_waehlen()
{
    const QString start = dir_zip->text().isEmpty() ? m_startordner : QDir::fromNativeSeparators(dir_zip->text());
    const QString ordner = QFileDialog::getExistingDirectory(this, ohne_zugriffstasten(tx(z_dir)), start);
    // A cancelled dialog returns an empty string, and the path already entered is then kept.
    if (!ordner.isEmpty())
        dir_zip->setText(QDir::toNativeSeparators(ordner));
}

void Tfrm_archiv::datei_waehlen()
{
    // Lists several spellings of the extension because name filters can be case-sensitive.
    const QString filter = texte().sh.aktiv.value(z_zipdateien) + QStringLiteral(" (*.zip *.ZIP *.Zip)");
    const QString datei = QFileDialog::getOpenFileName(this, ohne_zugriffstasten(tx(z_database)), m_startordner, filter);
    if (!datei.isEmpty())
        fne_database->setText(QDir::toNativeSeparators(datei));
}

bool Tfrm_archiv::eventFilter(QObject* ziel, QEvent* ereignis)
{
    // Returning true ends the handling of F4, so the text field does not receive it; any other key
    // or target goes on to the base class.
    if (ereignis->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_F4) {
        if (ziel == dir_zip) {
            ordner_waehlen();
            return true;
        }
        if (ziel == fne_database) {
            datei_waehlen();
            return true;
        }
    }
    return QDialog::eventFilter(ziel, ereignis);
}

void Tfrm_archiv::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        hilfe_zeigen(310);
        return;
    }
    // A true result means the key has been dealt with. Everything else has to reach QDialog, which
    // among other things closes the window on Esc.
    if (eingabetaste(this, e))
        return;
    QDialog::keyPressEvent(e);
}
