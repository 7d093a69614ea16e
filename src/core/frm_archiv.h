/*
 * Declares a modal-capable dialog that also takes part in the language switching of
 * TSprachfenster. The actions and widgets are public, while the permission check, error display
 * and progress steps stay private.
 */
#pragma once
// "Archivement": saves the database into a ZIP archive, restores one, and
// deletes old backups.
#include <QDialog>

#include "core/sprachfenster.h"

// Forward declarations are enough here because the widgets appear only as pointers; code that uses
// their members must include the Qt headers itself.
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
struct TErgebnis;

// QDialog has to stay first in the base list, because moc expects the QObject base there.
class Tfrm_archiv : public QDialog, public TSprachfenster
{
    Q_OBJECT
public:
    explicit Tfrm_archiv(QWidget* parent = nullptr);
    ~Tfrm_archiv() override;

    // "s&ave database", "&restore database", "&delete file"
    void sichern();
    void wiederherstellen();
    void datei_loeschen();
    // F4 in the fields: the folder and file choosers
    void ordner_waehlen();
    void datei_waehlen();

    // These pointers have no initial value here, so the constructor must set them before anything
    // reads them.
    QLabel* lbl_kopf;
    QTabWidget* pc_archiv;
    QWidget* ts_save;
    QLabel* lbl_dir;
    QLineEdit* dir_zip;
    QToolButton* btn_dir;
    QLabel* lbl_file_name;
    QLineEdit* ed_file;
    QPushButton* btn_save;
    QWidget* ts_restore;
    QLabel* lbl_database;
    QLineEdit* fne_database;
    QToolButton* btn_database;
    QLabel* lbl_hinweis;
    QPushButton* btn_restore;
    QPushButton* btn_delete;
    QGroupBox* gb_fortschritt;
    QLabel* lbl_file;
    QProgressBar* pb_file;
    QProgressBar* pb_all;
    QPushButton* btn_close;

protected:
    void texte_setzen() override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    bool recht_pruefen();
    void fehler_zeigen(const TErgebnis& e);
    void datei_beginnt(const QString& datei, qint64 groesse);
    void schritt();
    void ende(int zeile);
    void neu_zeichnen();

    QString m_programmordner;
    QString m_startordner;
};
