/*
 * Plays a user's choices in the colour dialog and checks the colour that getColor returns. As
 * getColor does not return until the dialog is closed, runDialog queues the test's step first and
 * lets it run inside that call. The step clicks buttons or swatches and normally ends by closing
 * the dialog, after which the test judges the returned colour. The spectrum image and the single
 * shared dialog are tested directly, without runDialog.
 */
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "iglobals.h"
#include "widgets/icolordialog.h"
#include "widgets/icolorimage.h"
#include "widgets/iicolorbutton2.h"
#include "widgets/iitoolbutton.h"

namespace {
// These numbers are passed to textButton, so they must match the dialog's own numbering of its
// text buttons.
enum { Back = 0, More = 1, Select = 2, Cancel = 3 };

// Runs getColor and, once the dialog is up, the step; the dialog's answer.
QColor runDialog(IColorDialog &dialog, const QColor &preset, const std::function<void()> &step)
{
    // Queued before getColor because nothing after that call runs while the dialog is open. The
    // captures by reference stay valid, since runDialog is still waiting in getColor when the step
    // runs. The dialog as context object cancels the timer if it is destroyed first.
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A failed check inside the step returns from the step alone, so control still comes back
        // to the visibility test below.
        step();
        // A failed check above leaves the dialog open: close it anyway.
        if (dialog.isVisible())
            dialog.reject();
    });
    return dialog.getColor(preset);
}

// Writes to the output colour only when a checked swatch is found, and with several the last one
// found wins. Callers therefore compare the count with 1 before they use the colour.
int checkedSwatches(IColorDialog &dialog, QColor *which)
{
    int count = 0;
    for (IIColorButton2 *swatch : dialog.findChildren<IIColorButton2 *>()) {
        if (swatch->isChecked()) {
            ++count;
            *which = swatch->color();
        }
    }
    return count;
}

void screenshot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("KV_SHOT_DIR", qEnvironmentVariable("KV_TEST_TMP") + "/shots");
    QDir().mkpath(dir);
    // Lets pending layout and paint events finish, so that the picture shows the current state.
    QCoreApplication::processEvents();
    // The result of save is not looked at: a picture that cannot be written does not fail the
    // test.
    window->grab().save(dir + "/" + name + ".png");
    qInfo() << "screenshot" << dir + "/" + name + ".png";
}

bool backAndMoreApart(IColorDialog &dialog)
{
    // For two bools, unequal means exactly one is true, so both visible and both hidden are
    // refused alike.
    return dialog.textButton(Back)->isVisible() != dialog.textButton(More)->isVisible();
}
} // namespace

class TestColorDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_scale = 1.0; }
    void presetAndSelect_data();
    void presetAndSelect();
    void cancelAndCloseGiveNothing_data();
    void cancelAndCloseGiveNothing();
    void swatchThenSelect();
    void spectrum();
    void spectrumClick();
    void oneInstance();
};

void TestColorDialog::presetAndSelect_data()
{
    QTest::addColumn<QColor>("preset");
    QTest::addColumn<QString>("shown");
    QTest::newRow("red of the palette") << QColor("#ff0000") << "#ff0000";
    // A preset that matches no swatch is replaced by #e0ffff, not kept or rounded to a near
    // colour.
    QTest::newRow("a colour outside the palette") << QColor(12, 34, 56) << "#e0ffff";
    // The alpha takes part in the match: red with alpha 100 is not the palette's opaque red, so
    // the replacement applies here too.
    QTest::newRow("red with another alpha") << QColor(255, 0, 0, 100) << "#e0ffff";
}

void TestColorDialog::presetAndSelect()
{
    QFETCH(QColor, preset);
    QFETCH(QString, shown);
    IColorDialog dialog(nullptr);
    const QColor chosen = runDialog(dialog, preset, [&] {
        QCOMPARE(dialog.colorLabel()->text(), shown);
        QColor on;
        // The count comes first: it proves that the colour was filled in and that no second swatch
        // is checked.
        QCOMPARE(checkedSwatches(dialog, &on), 1);
        QCOMPARE(on.name(), shown);
        QVERIFY(backAndMoreApart(dialog));
        QVERIFY(dialog.textButton(More)->isVisible());
        if (preset == QColor("#ff0000"))
            screenshot(&dialog, "colordialog-palette");
        QTest::mouseClick(dialog.textButton(Select), Qt::LeftButton);
    });
    // Select returns what the label showed, not the preset: the preset (12, 34, 56) comes back as
    // #e0ffff.
    QCOMPARE(chosen, QColor(shown));
}

void TestColorDialog::cancelAndCloseGiveNothing_data()
{
    QTest::addColumn<bool>("byCloseIcon");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close icon") << true;
}

void TestColorDialog::cancelAndCloseGiveNothing()
{
    QFETCH(bool, byCloseIcon);
    IColorDialog dialog(nullptr);
    const QColor chosen = runDialog(dialog, Qt::red, [&] {
        if (byCloseIcon) {
            const QPoint at = dialog.closeIconRect().center().toPoint();
            // Press and release are sent separately, since closing by the icon needs both to land
            // on it.
            QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, at);
        } else {
            QTest::mouseClick(dialog.textButton(Cancel), Qt::LeftButton);
        }
        // Checked within the step, because runDialog would reject a dialog that is still open and
        // so hide the failure.
        QVERIFY(!dialog.isVisible());
    });
    // An invalid colour stands for "nothing chosen", even though the preset was valid; callers
    // have to test isValid.
    QVERIFY(!chosen.isValid());
}

void TestColorDialog::swatchThenSelect()
{
    IColorDialog dialog(nullptr);
    const QColor chosen = runDialog(dialog, Qt::black, [&] {
        // Swatches are registered under their colour as id. The cast gives null for a missing
        // button or another type, and the check stops the step before it clicks on null.
        auto *gold = qobject_cast<IIColorButton2 *>(dialog.getButton(QVariant(QColor("#FFD700"))));
        QVERIFY(gold);
        QTest::mouseClick(gold, Qt::LeftButton);
        // The label shows QColor's lower case form, so the text differs in case from the id used
        // above.
        QCOMPARE(dialog.colorLabel()->text(), QString("#ffd700"));
        QColor on;
        // Still exactly one: checking gold must have released the swatch that was checked when the
        // dialog opened.
        QCOMPARE(checkedSwatches(dialog, &on), 1);
        QCOMPARE(on, QColor("#FFD700"));
        QTest::mouseClick(dialog.textButton(Select), Qt::LeftButton);
    });
    QCOMPARE(chosen, QColor("#FFD700"));
}

void TestColorDialog::spectrum()
{
    const QImage image = IColorImage::instance()->getImage(QSize(500, 300));
    QCOMPARE(image.size(), QSize(500, 300));
    const QColor left = image.pixelColor(0, 150);
    // Dark red at the left edge halfway down.
    QVERIFY2(left.red() > 100 && left.red() < 160 && left.green() < 20 && left.blue() < 20,
             qPrintable(left.name()));
    // Lighter towards the top, darker towards the bottom, in every column.
    for (int x : {50, 150, 250, 350, 450}) {
        const QColor top = image.pixelColor(x, 0);
        const QColor middle = image.pixelColor(x, 150);
        // Row 299 is the last one of an image 300 high.
        const QColor bottom = image.pixelColor(x, 299);
        QVERIFY(top.lightness() > middle.lightness());
        QVERIFY(bottom.lightness() < middle.lightness());
        // Lightness runs from 0 to 255, so the top row must be almost white and the bottom row
        // almost black in each sampled column.
        QVERIFY(top.lightness() > 240);
        QVERIFY(bottom.lightness() < 15);
    }
}

void TestColorDialog::spectrumClick()
{
    IColorDialog dialog(nullptr);
    QString beforeMore;
    const QColor chosen = runDialog(dialog, Qt::red, [&] {
        QTest::mouseClick(dialog.textButton(More), Qt::LeftButton);
        QVERIFY(backAndMoreApart(dialog));
        QVERIFY(dialog.textButton(Back)->isVisible());
        QToolButton *spectrum = dialog.spectrumButton();
        QVERIFY(spectrum->isVisible());
        // A click outside the picture (in the button's padding, if any, or
        // beyond) leaves the label; one inside picks the pixel.
        const QPoint inside(2, spectrum->height() / 2);
        // Moves the real cursor to the point that is also passed to mouseClick, so the position is
        // the same whether it is taken from the event or from QCursor.
        QCursor::setPos(spectrum->mapToGlobal(inside));
        // The cursor may arrive late, so this polls while events are processed, and the click
        // waits for it.
        QTRY_COMPARE(spectrum->mapFromGlobal(QCursor::pos()), inside);
        QTest::mouseClick(spectrum, Qt::LeftButton, Qt::NoModifier, inside);
        const QColor picked(dialog.colorLabel()->text());
        // The button's own coordinates index the image directly, so picture and button must share
        // their origin and scale.
        QCOMPARE(picked, dialog.spectrum().pixelColor(inside));
        QVERIFY(picked.red() > 100 && picked.green() < 30);
        screenshot(&dialog, "colordialog-spectrum");

        QTest::mouseClick(dialog.textButton(Back), Qt::LeftButton);
        QVERIFY(backAndMoreApart(dialog));
        QVERIFY(dialog.textButton(More)->isVisible());
        // Select is pressed after going back to the palette, so the picked colour has to survive
        // the change of page.
        QTest::mouseClick(dialog.textButton(Select), Qt::LeftButton);
    });
    QVERIFY(chosen.red() > 100 && chosen.green() < 30);
}

void TestColorDialog::oneInstance()
{
    IColorDialog *first = IColorDialog::instance();
    QVERIFY(first);
    // Repeated calls must give the same object for as long as it lives.
    QCOMPARE(IColorDialog::instance(), first);
    // Deleting the dialog from outside must not leave instance() with a dangling pointer. The next
    // call is checked only for not being null, as a new dialog may land at the old address.
    delete first;
    // A dialog deleted with its owner is made again.
    QVERIFY(IColorDialog::instance());
}

QTEST_MAIN(TestColorDialog)
#include "tst_colordialog.moc"
