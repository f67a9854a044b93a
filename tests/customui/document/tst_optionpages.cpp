// The option pages of the batch frame on their own: their defaults, what
// they emit on each change and what they hand to Apply.

#include <QtTest>

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "customui/document/iconvertwidget.h"
#include "customui/document/ifilterwidget.h"
#include "customui/document/iparameterwidget.h"
#include "customui/document/irenamewidget.h"
#include "customui/document/irotatewidget.h"
#include "customui/document/iunifiedformatwidget.h"
#include "customui/document/iwatermarkwidget.h"
#include "iglobals.h"
#include "widgets/icolordialog.h"
#include "widgets/icustomslider.h"
#include "widgets/iitoolbutton.h"
#include "widgets/islider.h"
#include "widgets/itexticonbutton.h"

namespace {

// The colour dialog's answer once it is up: a swatch and "Select", or
// "Cancel" for an invalid colour.
void answerColorDialog(const QColor &swatch)
{
    // Must be armed before the click that opens the dialog. The zero timer fires only when an
    // event loop runs, which here is inside that click, so the callers can check the result on the
    // line after click().
    QTimer::singleShot(0, [swatch] {
        IColorDialog *dialog = IColorDialog::instance();
        // On a timeout the macro records the failure and returns from this lambda only, not from
        // the test that armed it.
        QTRY_VERIFY(dialog->isVisible());
        if (!swatch.isValid()) {
            dialog->textButton(3)->click();
            return;
        }
        // The button is looked up by its colour, so a caller has to pass a colour the dialog
        // offers as a swatch. The swatch click only marks the choice; button 2 then confirms it.
        dialog->getButton(QVariant(swatch))->click();
        dialog->textButton(2)->click();
    });
}

// Hides and shows a page, as the batch frame does when it comes back to it.
void showAgain(QWidget *page)
{
    // show() on a widget that is already visible does nothing, so the page has to be hidden first
    // to get a fresh show event.
    page->hide();
    page->show();
}

// Gives the list carried by the latest signal, or an empty list if none was sent. That lets a data
// row state "no signal" as QStringList{} and keeps last() from being called on an empty spy.
QStringList lastFormat(const QSignalSpy &spy)
{
    return spy.isEmpty() ? QStringList() : spy.last().at(0).toStringList();
}

} // namespace

// Qt Test runs the private slots in the order declared and feeds each slot the rows of its _data
// partner, if it has one. Each test builds its own page on the stack, so widget state never
// carries over, but the g_ globals do: a test that depends on one sets it before building the
// page.
class TestOptionPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // initTestCase() runs once before the first test, so both settings are in place before a
        // page exists.
        g_scale = 1.0;
        // QSignalSpy stores signal arguments as QVariant, so the type must be registered for the
        // watermark tests to read the record back from the spy.
        qRegisterMetaType<WatermarkData>("WatermarkData");
    }

    void filterPageEmitsModeAndResetsOnShow();
    void parameterSliderEmitsAllFive();
    void parameterPageResetsOnShow();
    void rotateAngleStopsAtLimits_data();
    void rotateAngleStopsAtLimits();
    void rotateAngleResendsRotation();
    void rotatePageResetsOnShow();
    void unifiedFormatDefaults();
    void unifiedFormatEmits_data();
    void unifiedFormatEmits();
    void unifiedFormatClearedHeightBecomes100();
    void unifiedFormatCustomWidthEmitsPerKey();
    void unifiedFormatColour();
    void renamePreview_data();
    void renamePreview();
    void renamePrefixInput_data();
    void renamePrefixInput();
    void renameResetsToConfiguration();
    void watermarkRecord_data();
    void watermarkRecord();
    void watermarkTimeAppended_data();
    void watermarkTimeAppended();
    void watermarkColour();
    void watermarkReset();
    void convertOptions_data();
    void convertOptions();
};

// Checks both ways back to ColorMode: being shown again and an explicit reset(). The mode's id
// travels as the second argument of sgButtonClick, hence at(1).
void TestOptionPages::filterPageEmitsModeAndResetsOnShow()
{
    IFilterWidget page(nullptr, nullptr);
    page.show();
    QCOMPARE(page.filterMode(), 0);
    QSignalSpy spy(&page, &IBaseFrame::sgButtonClick);
    page.getButton(IFilterWidget::GrayMode)->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(1).toInt(), int(IFilterWidget::GrayMode));
    QCOMPARE(page.filterMode(), int(IFilterWidget::GrayMode));
    showAgain(&page);
    QCOMPARE(page.filterMode(), int(IFilterWidget::ColorMode));
    // A choice other than ColorMode, so that reset() has something to undo without the page being
    // hidden.
    page.getButton(IFilterWidget::StampSealMode)->click();
    page.reset();
    QCOMPARE(page.filterMode(), int(IFilterWidget::ColorMode));
}

// Each change sends the values of all five sliders in slider order, not just the one that moved.
// Slider 3 set to 10 gives {0, 0, 0, 10, 0}; slider 0 set to -4 then gives {-4, 0, 0, 10, 0}, with
// the earlier 10 still in place.
void TestOptionPages::parameterSliderEmitsAllFive()
{
    IParameterWidget page(nullptr, nullptr);
    page.show();
    QSignalSpy spy(&page, &IParameterWidget::sgParameterChange);
    page.slider(3)->slider()->setValue(10);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).value<QList<int>>(), (QList<int>{0, 0, 0, 10, 0}));
    page.slider(0)->slider()->setValue(-4);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().at(0).value<QList<int>>(), (QList<int>{-4, 0, 0, 10, 0}));
    // The field beside each slider drives it too.
    page.slider(4)->valueField()->setText("7");
    QCOMPARE(spy.last().at(0).value<QList<int>>(), (QList<int>{-4, 0, 0, 10, 7}));
    // Beyond the range the slider stops at its end.
    page.slider(1)->slider()->setValue(25);
    // 25 was asked for and 10 is kept, so 10 is the top of this slider's range; the other four
    // values are untouched.
    QCOMPARE(page.values(), (QList<int>{-4, 10, 0, 10, 7}));
}

// Covers the two resets separately: first through hide and show, then through reset() on a visible
// page.
void TestOptionPages::parameterPageResetsOnShow()
{
    IParameterWidget page(nullptr, nullptr);
    page.show();
    page.slider(2)->slider()->setValue(5);
    page.slider(3)->slider()->setValue(-5);
    showAgain(&page);
    QCOMPARE(page.values(), (QList<int>{0, 0, 0, 0, 0}));
    page.slider(0)->slider()->setValue(3);
    page.reset();
    QCOMPARE(page.values(), (QList<int>{0, 0, 0, 0, 0}));
    // A reset is quiet; the user's next move is announced again.
    QSignalSpy spy(&page, &IParameterWidget::sgParameterChange);
    page.slider(0)->slider()->setValue(1);
    QCOMPARE(spy.count(), 1);
}

void TestOptionPages::rotateAngleStopsAtLimits_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("angle");
    // The angle is kept within -30 to 30, both ends included. The rows take a value inside, one
    // above, one just below and one exactly on the lower end.
    QTest::newRow("inside") << 12 << 12;
    QTest::newRow("above") << 45 << 30;
    QTest::newRow("below") << -31 << -30;
    QTest::newRow("at the lower end") << -30 << -30;
}

void TestOptionPages::rotateAngleStopsAtLimits()
{
    QFETCH(int, typed);
    QFETCH(int, angle);
    IRotateWidget page(nullptr, nullptr);
    page.show();
    page.fineAdjust()->setValue(typed);
    QCOMPARE(page.fineAngle(), angle);
    // One more step beyond an end stays there.
    page.fineAdjust()->stepBy(angle < 0 ? -1 : 1);
    // The step goes away from zero, and the expected value is bounded the same way as the page's:
    // 12 steps to 13, 30 would reach 31 and stays 30, -30 would reach -31 and stays -30.
    QCOMPARE(page.fineAngle(), qBound(-30, angle + (angle < 0 ? -1 : 1), 30));
}

// A change of angle sends the current rotation again through sgButtonClick, so a listener needs
// only that one signal and reads the angle from fineAngle().
void TestOptionPages::rotateAngleResendsRotation()
{
    IRotateWidget page(nullptr, nullptr);
    page.show();
    QSignalSpy spy(&page, &IBaseFrame::sgButtonClick);
    page.getButton(IRotateWidget::Rotate180)->click();
    QCOMPARE(spy.last().at(1).toInt(), int(IRotateWidget::Rotate180));
    // Drops the signal of the button click itself, so the count of 3 below comes from the three
    // steps alone.
    spy.clear();
    for (int step = 0; step < 3; ++step)
        page.fineAdjust()->stepBy(1);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.last().at(0).toBool(), true);
    QCOMPARE(spy.last().at(1).toInt(), int(IRotateWidget::Rotate180));
    QCOMPARE(page.fineAngle(), 3);
    QCOMPARE(page.rotation(), int(IRotateWidget::Rotate180));
}

void TestOptionPages::rotatePageResetsOnShow()
{
    IRotateWidget page(nullptr, nullptr);
    page.show();
    page.getButton(IRotateWidget::FlipHorizontally)->click();
    page.fineAdjust()->setValue(-7);
    // Created after the page was changed, so it records only what the return to the page sends.
    QSignalSpy spy(&page, &IBaseFrame::sgButtonClick);
    showAgain(&page);
    QCOMPARE(page.rotation(), int(IRotateWidget::NoChange));
    QCOMPARE(page.fineAngle(), 0);
    // The angle's return previews "No Change", never the old rotation.
    QVERIFY(!spy.isEmpty());
    // The order inside the page's reset matters. Since an angle change resends the current
    // rotation, the rotation has to be back at NoChange before the angle goes from -7 to 0;
    // otherwise that signal would still carry FlipHorizontally.
    QCOMPARE(spy.last().at(1).toInt(), int(IRotateWidget::NoChange));
    // The comparison is exact, and the signs differ: the two 90 texts use U+00BA, the 180 text
    // uses U+00B0.
    const QStringList texts{"No Change",          "90\u00ba CW Rotation", "90\u00ba CCW Rotation",
                            "180\u00b0 Rotation", "Flip Vertically",      "Flip Horizontally"};
    for (int id = 0; id < texts.size(); ++id) {
        // Buttons are taken by their place among the page's children, so the texts must follow the
        // order in which the page creates them. value() yields null past the end, which the check
        // below turns into a failure instead of a crash.
        auto *button = page.findChildren<ITextIconButton *>().value(id);
        QVERIFY(button);
        QCOMPARE(button->findChild<QLabel *>()->text(), texts.at(id));
    }
}

void TestOptionPages::unifiedFormatDefaults()
{
    IUnifiedFormatWidget page(nullptr, nullptr);
    // The list holds width and height in millimetres, the dpi, the background colour, then three
    // choices as indexes. The fifth entry follows verticalBox() and the last follows adjustBox().
    const QStringList defaults{"210", "297", "300", "#ffffff", "1", "1", "0"};
    QCOMPARE(page.formatData(), defaults);
    page.show();
    page.dpiBox()->setCurrentIndex(0);
    page.sizeBox()->setCurrentIndex(IUnifiedFormatWidget::Customize);
    page.widthEdit()->setText("333");
    QSignalSpy spy(&page, &IUnifiedFormatWidget::sgFormatDataChange);
    showAgain(&page);
    // Size, dpi and width all go back to their defaults, yet the page reports this as one signal
    // with the final list, not one per field.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(lastFormat(spy), defaults);
    QVERIFY(!page.widthEdit()->isEnabled());
}

void TestOptionPages::unifiedFormatEmits_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<int>("adjust");
    QTest::addColumn<QStringList>("emitted");
    QTest::addColumn<bool>("editable");
    // The first four columns are combo box indexes, the list is what the last signal must carry.
    // Sizes 0 to 3 are fixed formats whose width and height are swapped between landscape and
    // portrait; dpi index 0 stands for 72 and 5 for 300.
    QTest::newRow("A3 landscape") << 0 << 5 << 1 << 0
                                  << QStringList{"420", "297", "300", "#ffffff", "1", "1", "0"} << false;
    QTest::newRow("A3 portrait") << 1 << 5 << 1 << 0
                                 << QStringList{"297", "420", "300", "#ffffff", "1", "1", "0"} << false;
    QTest::newRow("A4 landscape") << 2 << 5 << 1 << 0
                                  << QStringList{"297", "210", "300", "#ffffff", "1", "1", "0"} << false;
    QTest::newRow("72 dpi only") << 3 << 0 << 1 << 0
                                 << QStringList{"210", "297", "72", "#ffffff", "1", "1", "0"} << false;
    QTest::newRow("bottom, overspread")
        << 3 << 5 << 2 << 2 << QStringList{"210", "297", "300", "#ffffff", "2", "1", "2"} << false;
    // The same millimetres as A4 portrait: nothing changed, nothing sent.
    QTest::newRow("customize") << 4 << 5 << 1 << 0 << QStringList{} << true;
}

void TestOptionPages::unifiedFormatEmits()
{
    QFETCH(int, size);
    QFETCH(int, dpi);
    QFETCH(int, vertical);
    QFETCH(int, adjust);
    QFETCH(QStringList, emitted);
    QFETCH(bool, editable);
    IUnifiedFormatWidget page(nullptr, nullptr);
    page.show();
    QSignalSpy spy(&page, &IUnifiedFormatWidget::sgFormatDataChange);
    // Setting a combo box to the index it already has sends nothing, so only the columns that
    // differ from the defaults 3, 5, 1, 0 cause a signal. In "72 dpi only" that is the dpi box
    // alone.
    page.sizeBox()->setCurrentIndex(size);
    page.dpiBox()->setCurrentIndex(dpi);
    page.verticalBox()->setCurrentIndex(vertical);
    page.adjustBox()->setCurrentIndex(adjust);
    QCOMPARE(lastFormat(spy), emitted);
    // An empty list means that no signal is expected, not that the page has no data, so it is not
    // compared with formatData().
    if (!emitted.isEmpty())
        QCOMPARE(page.formatData(), emitted);
    QCOMPARE(page.widthEdit()->isEnabled(), editable);
    QCOMPARE(page.heightEdit()->isEnabled(), editable);
}

// An empty height is not announced while the user is still editing. The next change of another
// setting fills in 100 and sends both together: cleared height plus dpi index 3 gives one signal
// with "100" and "200".
void TestOptionPages::unifiedFormatClearedHeightBecomes100()
{
    IUnifiedFormatWidget page(nullptr, nullptr);
    page.show();
    page.sizeBox()->setCurrentIndex(IUnifiedFormatWidget::Customize);
    QSignalSpy spy(&page, &IUnifiedFormatWidget::sgFormatDataChange);
    page.heightEdit()->clear();
    QCOMPARE(spy.count(), 0);
    page.dpiBox()->setCurrentIndex(3);
    QCOMPARE(page.heightEdit()->text(), QString("100"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(lastFormat(spy), (QStringList{"210", "100", "200", "#ffffff", "1", "1", "0"}));
}

void TestOptionPages::unifiedFormatCustomWidthEmitsPerKey()
{
    IUnifiedFormatWidget page(nullptr, nullptr);
    page.show();
    page.sizeBox()->setCurrentIndex(IUnifiedFormatWidget::Customize);
    // Emptied before the spy exists, so the recorded widths start with the first key typed.
    page.widthEdit()->clear();
    QSignalSpy spy(&page, &IUnifiedFormatWidget::sgFormatDataChange);
    QTest::keyClicks(page.widthEdit(), "150");
    QStringList widths;
    // Each recorded call is one key press, and the width is the first entry of its list. Typing
    // "150" therefore yields 1, 15 and 150, with the unfinished numbers sent as well.
    for (const QList<QVariant> &call : spy)
        widths << call.at(0).toStringList().first();
    QCOMPARE(widths, (QStringList{"1", "15", "150"}));
    // More than three digits cannot be typed.
    QTest::keyClicks(page.widthEdit(), "9");
    QCOMPARE(page.widthEdit()->text(), QString("150"));
}

// A cancelled dialog must leave the colour as it was and send nothing; a chosen one goes into the
// list and onto the button. Each answer is armed before its own click, because one call answers
// one dialog.
void TestOptionPages::unifiedFormatColour()
{
    IUnifiedFormatWidget page(nullptr, nullptr);
    page.show();
    QSignalSpy spy(&page, &IUnifiedFormatWidget::sgFormatDataChange);
    answerColorDialog(QColor());
    page.colorButton()->click();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(page.formatData().at(3), QString("#ffffff"));
    answerColorDialog(QColor("#FF6347"));
    page.colorButton()->click();
    QCOMPARE(spy.count(), 1);
    // The colour is written in lower case, so the swatch given as #FF6347 comes back as #ff6347.
    QCOMPARE(lastFormat(spy).at(3), QString("#ff6347"));
    QVERIFY(page.colorButton()->styleSheet().contains("#ff6347"));
}

// clang-format off
void TestOptionPages::renamePreview_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("increment");
    QTest::addColumn<QStringList>("preview");
    QTest::addColumn<QString>("startParameter");
    // Numbers are padded with zeros to the given length in the preview, while the start handed to
    // Apply stays unpadded: 12 shows as 0012 but is passed on as "12".
    QTest::newRow("IMG from 12") << "IMG" << "4" << "12" << "1"
                                 << QStringList{"IMG0012.jpg", "IMG0013.jpg", "IMG0014.jpg"} << "12";
    // A start longer than the length keeps only its last digits: 1234 at length 2 becomes 34, in
    // the preview and in the parameters alike.
    QTest::newRow("length 2 from 1234") << "doc" << "2" << "1234" << "1"
                                        << QStringList{"doc34.jpg", "doc35.jpg", "doc36.jpg"} << "34";
    QTest::newRow("counting down") << "a-b" << "3" << "3" << "-1"
                                   << QStringList{"a-b003.jpg", "a-b002.jpg", "a-b001.jpg"} << "3";
    // The length is a minimum for the numbers that follow: at length 1, the steps 1, 6, 11 show 11
    // in full.
    QTest::newRow("no prefix, step 5") << "" << "1" << "1" << "5"
                                       << QStringList{"1.jpg", "6.jpg", "11.jpg"} << "1";
}
// clang-format on

void TestOptionPages::renamePreview()
{
    QFETCH(QString, prefix);
    QFETCH(QString, length);
    QFETCH(QString, start);
    QFETCH(QString, increment);
    QFETCH(QStringList, preview);
    QFETCH(QString, startParameter);
    // The suffix of the preview names comes from this global, so it is set before the page is
    // built.
    g_photoFormat = "jpg";
    IRenameWidget page(nullptr, nullptr);
    page.show();
    page.prefixEdit()->setText(prefix);
    page.lengthEdit()->setText(length);
    page.startEdit()->setText(start);
    page.incrementEdit()->setText(increment);
    QCOMPARE(page.previewTexts(), preview);
    QCOMPARE(page.renameParameters(), (QStringList{prefix, length, startParameter, increment}));
}

// clang-format off
void TestOptionPages::renamePrefixInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // A refused key is dropped and typing goes on, so "1ab" leaves "ab". Letters and hyphens are
    // kept, digits and spaces are not, and input stops after five characters.
    QTest::newRow("letters and hyphens") << "ab-Cd" << "ab-Cd";
    QTest::newRow("digit first") << "1ab" << "ab";
    QTest::newRow("space inside") << "a b" << "ab";
    QTest::newRow("digit inside") << "ab3c" << "abc";
    QTest::newRow("more than five") << "abcdefg" << "abcde";
}
// clang-format on

void TestOptionPages::renamePrefixInput()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    IRenameWidget page(nullptr, nullptr);
    page.show();
    page.prefixEdit()->clear();
    // Typed key by key because setText() bypasses a line edit's validator and so would not show
    // which keys are refused.
    QTest::keyClicks(page.prefixEdit(), typed);
    QCOMPARE(page.prefixEdit()->text(), kept);
}

void TestOptionPages::renameResetsToConfiguration()
{
    g_fileName = "scan";
    g_fileNumLength = 3;
    g_fileNum = 7;
    g_fileNumOffset = 2;
    g_photoFormat = "png";
    IRenameWidget page(nullptr, nullptr);
    page.show();
    page.prefixEdit()->setText("x");
    page.incrementEdit()->setText("9");
    showAgain(&page);
    // The page's "x" and "9" are gone and the globals are back, as text. With start 7, offset 2
    // and length 3 the preview counts 007, 009, 011.
    QCOMPARE(page.renameParameters(), (QStringList{"scan", "3", "7", "2"}));
    QCOMPARE(page.previewTexts(), (QStringList{"scan007.png", "scan009.png", "scan011.png"}));
    // Editing the page leaves the configuration alone.
    page.prefixEdit()->setText("other");
    QCOMPARE(g_fileName, QString("scan"));
}

void TestOptionPages::watermarkRecord_data()
{
    QTest::addColumn<int>("transparency");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("size");
    QTest::addColumn<qreal>("alpha");
    // The slider works as opacity in percent: 100 gives alpha 1.0 (fully opaque), 50 gives 0.5 and
    // 0 gives 0.0 (invisible).
    QTest::newRow("opaque, top left") << 100 << 3 << "22" << 1.0;
    QTest::newRow("half, bottom right") << 50 << 2 << "10" << 0.5;
    QTest::newRow("clear, centred") << 0 << 0 << "60" << 0.0;
}

void TestOptionPages::watermarkRecord()
{
    QFETCH(int, transparency);
    QFETCH(int, position);
    QFETCH(QString, size);
    QFETCH(qreal, alpha);
    IWatermarkWidget page(nullptr, nullptr);
    page.show();
    QSignalSpy spy(&page, &IWatermarkWidget::sgWatermarkDataChange);
    page.textEdit()->setText("Mark");
    page.transparencySlider()->slider()->setValue(transparency);
    page.positionBox()->setCurrentIndex(position);
    page.sizeBox()->setCurrentText(size);
    const WatermarkData emitted = spy.last().at(0).value<WatermarkData>();
    const WatermarkData data = page.watermarkData();
    // The record sent with the last signal and the one read from the page must agree, so both go
    // through the same checks.
    for (const WatermarkData &record : {emitted, data}) {
        QCOMPARE(record.text, QString("Mark"));
        QCOMPARE(record.position, position);
        QCOMPARE(record.font.pointSize(), size.toInt());
        // rgb() ignores the alpha value, so the hue is checked here whatever the transparency, and
        // the alpha on its own below.
        QCOMPARE(record.color.rgb(), QColor(Qt::red).rgb());
        // A tolerance is needed because alpha may be stored in whole steps: 0.5 on a scale of 255
        // becomes 127/255 or 128/255, about 0.498 or 0.502.
        QVERIFY(qAbs(record.color.alphaF() - alpha) < 0.01);
    }
    QCOMPARE(page.positionBox()->itemText(3), QString("Top left"));
}

// clang-format off
void TestOptionPages::watermarkTimeAppended_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before");
    // The time follows the text after one space. With no text there must be no leading space
    // either, so the expected start is empty.
    QTest::newRow("text and time") << "Approved" << "Approved ";
    QTest::newRow("time alone") << "" << "";
}
// clang-format on

void TestOptionPages::watermarkTimeAppended()
{
    QFETCH(QString, text);
    QFETCH(QString, before);
    IWatermarkWidget page(nullptr, nullptr);
    page.show();
    page.textEdit()->setText(text);
    QSignalSpy spy(&page, &IWatermarkWidget::sgWatermarkDataChange);
    QTest::mouseClick(page.timeBox(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    const QString stamped = page.watermarkData().text;
    QVERIFY2(stamped.startsWith(before), qPrintable(stamped));
    // What remains after the expected start must be the time stamp alone, since fromString() gives
    // an invalid date if anything else is left in the string.
    const QString time = stamped.mid(before.size());
    const QDateTime when = QDateTime::fromString(time, "yyyy-MM-dd hh:mm:ss");
    QVERIFY2(when.isValid(), qPrintable(time));
    // The clock moves on between the page's stamp and this check, so a few seconds of difference
    // are allowed.
    QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTime())) < 5);
}

void TestOptionPages::watermarkColour()
{
    IWatermarkWidget page(nullptr, nullptr);
    page.show();
    QSignalSpy spy(&page, &IWatermarkWidget::sgWatermarkDataChange);
    // Red is the default: choosing it again changes nothing.
    answerColorDialog(QColor("#FF0000"));
    page.colorButton()->click();
    QCOMPARE(spy.count(), 0);
    // Cancelling is the second case that must stay silent; only the third answer, a new colour,
    // may raise the count to 1.
    answerColorDialog(QColor());
    page.colorButton()->click();
    QCOMPARE(spy.count(), 0);
    answerColorDialog(QColor("#228B22"));
    page.colorButton()->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).value<WatermarkData>().color.name(), QString("#228b22"));
    QVERIFY(page.colorButton()->styleSheet().contains("#228b22"));
}

void TestOptionPages::watermarkReset()
{
    IWatermarkWidget page(nullptr, nullptr);
    page.show();
    const QString family = IWatermarkWidget::defaultFamily();
    // An empty family would make the comparisons after the reset meaningless, so it is ruled out
    // first.
    QVERIFY(!family.isEmpty());
    page.textEdit()->setText("x");
    QTest::mouseClick(page.timeBox(), Qt::LeftButton);
    page.transparencySlider()->slider()->setValue(20);
    page.positionBox()->setCurrentIndex(4);
    page.sizeBox()->setCurrentText("40");
    // The installed fonts differ between machines, so this picks whichever of the first two
    // entries is not current, to be sure the font really changes.
    page.fontBox()->setCurrentIndex(page.fontBox()->currentIndex() == 0 ? 1 : 0);
    answerColorDialog(QColor("#000000"));
    page.colorButton()->click();

    page.reset();
    const WatermarkData data = page.watermarkData();
    // The time box was ticked as well, so an empty text shows that reset() removed both the typed
    // text and the time stamp.
    QCOMPARE(data.text, QString());
    QCOMPARE(data.position, 0);
    QCOMPARE(data.font.family(), family);
    QCOMPARE(data.font.pointSize(), 12);
    // This comparison includes alpha, so it also proves that the transparency set to 20 is back to
    // fully opaque in the record. The controls are checked separately below, as they could differ
    // from the record.
    QCOMPARE(data.color, QColor(Qt::red));
    QCOMPARE(page.fontBox()->currentText(), family);
    QCOMPARE(page.sizeBox()->currentText(), QString("12"));
    QCOMPARE(page.positionBox()->currentText(), QString("Centered"));
    QCOMPARE(page.transparencySlider()->value(), 100);
    QVERIFY(!page.timeBox()->isChecked());
    QVERIFY(page.colorButton()->styleSheet().contains("#ff0000"));
    // The record's family is one the font database resolves to itself.
    QCOMPARE(QFontInfo(data.font).family(), family);
}

void TestOptionPages::convertOptions_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<int>>("options");
    // The options are format, dimensions and compression. The clicks are button ids: 2, 4 and 5
    // select the format of the same number, 12 and 13 set the dimensions to 1 and 0, and 22 sets
    // the compression to 5.
    QTest::newRow("defaults") << QList<int>{} << QList<int>{1, 2, 1};
    QTest::newRow("adaptive PDF") << QList<int>{13} << QList<int>{1, 0, 1};
    QTest::newRow("centred") << QList<int>{12} << QList<int>{1, 1, 1};
    QTest::newRow("TIF with LZW") << QList<int>{2, 22} << QList<int>{2, 2, 5};
    // The three groups are independent: 13 sets the dimensions to 0, 22 the compression to 5, and
    // the later click on 4 changes only the format, giving {4, 0, 5}.
    QTest::newRow("PNG keeps the others") << QList<int>{13, 22, 4} << QList<int>{4, 0, 5};
    QTest::newRow("BMP") << QList<int>{5} << QList<int>{5, 2, 1};
}

void TestOptionPages::convertOptions()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, options);
    IConvertWidget page(nullptr, nullptr);
    page.show();
    for (int id : clicks)
        page.getButton(id)->click();
    // getOptions() returns its results through these references. No row expects -1, so a value it
    // failed to write would show up as a mismatch.
    int format = -1, dimensions = -1, compression = -1;
    page.getOptions(format, dimensions, compression);
    QCOMPARE((QList<int>{format, dimensions, compression}), options);
    showAgain(&page);
    page.getOptions(format, dimensions, compression);
    // Whatever was clicked, coming back to the page restores the same three values as the
    // "defaults" row.
    QCOMPARE((QList<int>{format, dimensions, compression}), (QList<int>{1, 2, 1}));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because a Q_OBJECT class defined in a .cpp file has no header through which moc's code could be
// built.
QTEST_MAIN(TestOptionPages)
#include "tst_optionpages.moc"
