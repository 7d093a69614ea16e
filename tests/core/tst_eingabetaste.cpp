// Enter moves on like Tab in the windows' edit fields, spin boxes included.
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include "core/sprachfenster.h"

namespace {
// A dialog that hands its keys to the shared Enter handling, as the windows do.
class TEnterfenster : public QDialog
{
public:
    // The list keeps the fields in layout order, which is also the order Tab walks through: line
    // edit at 0, double spin box at 1, spin box at 2, line edit at 3.
    TEnterfenster()
    {
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(new QLineEdit), static_cast<QWidget*>(new QDoubleSpinBox),
                           static_cast<QWidget*>(new QSpinBox), static_cast<QWidget*>(new QLineEdit)}) {
            l->addWidget(w);
            felder.push_back(w);
        }
    }
    std::vector<QWidget*> felder;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Keys the shared handling does not take have to go on to QDialog, or Escape would no
        // longer close the window.
        if (!eingabetaste(this, e))
            QDialog::keyPressEvent(e);
    }
};
}

class tst_eingabetaste : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void enter_geht_weiter_data();
    void enter_geht_weiter();
};

void tst_eingabetaste::enter_geht_weiter_data()
{
    QTest::addColumn<int>("von");
    // The number is the index of the starting field. The test expects the focus on index + 1, so 2
    // is the highest start the four fields allow.
    QTest::newRow("line edit to spin box") << 0;
    QTest::newRow("spin box to spin box") << 1;
    QTest::newRow("spin box to line edit") << 2;
}

void tst_eingabetaste::enter_geht_weiter()
{
    QFETCH(int, von);
    TEnterfenster f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.activateWindow();
    f.felder[size_t(von)]->setFocus();
    QTRY_VERIFY(f.felder[size_t(von)]->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(f.felder[size_t(von) + 1]->hasFocus());
}

QTEST_MAIN(tst_eingabetaste)
#include "tst_eingabetaste.moc"
