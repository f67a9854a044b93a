/*
 * Checks the tool button classes mainly through what their constructors leave behind: the
 * generated style sheet, the size, the text and the checkable state. Most tests compare style
 * sheet fragments literally, so a change in spacing or number format inside the widgets breaks
 * them even when the look is the same. The table tests each pair a _data function with the
 * function that fetches its columns by name. Sizes pass through the global g_scale, which two of
 * the tests change.
 */
#include <QSignalSpy>
#include <QtTest>

#include <QTextLayout>

#include "iglobals.h"
#include "widgets/iicolorbutton2.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itexticonbutton.h"

#include <QLabel>

class TestToolButtons : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so a test that changes
    // g_scale need not restore it, even when it fails half way.
    void init() { g_scale = 1.0; }

    void clickCarriesId();
    void gradientFormSwapsGradients_data();
    void gradientFormSwapsGradients();
    void colourTextRadiusAndWidth_data();
    void colourTextRadiusAndWidth();
    void iconAndTextStyles_data();
    void iconAndTextStyles();
    void tabIndicator_data();
    void tabIndicator();
    void radiusStyle_data();
    void radiusStyle();
    void colourSwatchRoundsScaledSize();
    void textIconButtonLooks();
    void textIconButtonWrapsWithin_data();
    void textIconButtonWrapsWithin();
};

void TestToolButtons::clickCarriesId()
{
    // The last two colours are opaque here and the button comes out checkable;
    // colourTextRadiusAndWidth passes transparent for both and gets one that is not.
    IIToolButton button(QVariant(QStringLiteral("save")), "Save", QSize(80, 30), Qt::white,
                        QColor(44, 48, 61), Qt::white, QColor(255, 52, 56), 0, nullptr);
    QVERIFY(button.isCheckable());
    QSignalSpy spy(&button, &IIToolButton::sgButtonClick);
    button.click();
    button.click();
    QCOMPARE(spy.count(), 2);
    // The first signal argument is the new checked state, which toggles: on after the first click,
    // off after the second.
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
    QCOMPARE(spy.at(0).at(1).value<QVariant>(), QVariant(QStringLiteral("save")));
}

void TestToolButtons::gradientFormSwapsGradients_data()
{
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("hover");
    // A checkable button swaps the pair: it rests on the light gradient and turns dark on hover,
    // the reverse of a plain one.
    QTest::newRow("not checkable") << false << g_darkGradient << g_lightGradient;
    QTest::newRow("checkable") << true << g_lightGradient << g_darkGradient;
}

void TestToolButtons::gradientFormSwapsGradients()
{
    QFETCH(bool, checkable);
    QFETCH(QString, normal);
    QFETCH(QString, hover);
    // Must be set before the button is constructed, as the scaled values end up in its style sheet
    // and size: 40 becomes 50, the padding 3 becomes 3.75, and the radius 2.5 is 2 times 1.25.
    g_scale = 1.25;
    IIToolButton button(1, QString("tip"), QString(":/a.svg"), QString(":/b.svg"), checkable, QSize(40, 40),
                        3, nullptr);
    const QString sheet = button.styleSheet();
    QVERIFY2(sheet.startsWith("QToolButton{border:none;background-color:" + normal +
                              ";image: url(:/a.svg);"
                              "border-radius:2.5px;padding:3.75px;}"),
             qPrintable(sheet));
    // Hovering changes only the background and keeps the first icon; the second icon appears on
    // pressing.
    QVERIFY(sheet.contains("QToolButton:hover{background-color:" + hover + ";image: url(:/a.svg);}"));
    QVERIFY(sheet.contains("QToolButton:pressed{background-color:" + hover + ";image: url(:/b.svg);}"));
    QCOMPARE(sheet.contains("QToolButton:checked"), checkable);
    QCOMPARE(button.size(), QSize(50, 50));
}

void TestToolButtons::colourTextRadiusAndWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("grows");
    // The width passed in is a minimum: "Ok" with its extra space stays well below 200, while the
    // long caption needs far more than 40.
    QTest::newRow("short text keeps the width") << "Ok" << 200 << false;
    QTest::newRow("long text widens") << "A rather long button text to fit" << 40 << true;
}

void TestToolButtons::colourTextRadiusAndWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, grows);
    IIToolButton button(QVariant(0), text, QSize(width, 31), QColor(10, 20, 30), QColor(40, 50, 60),
                        Qt::transparent, Qt::transparent, 0, nullptr);
    QVERIFY(!button.isCheckable());
    const QString sheet = button.styleSheet();
    // Radius 0 means half the scaled height, rounded down.
    QVERIFY2(sheet.contains("border-top-left-radius:15px;border-bottom-left-radius:15;"), qPrintable(sheet));
    // The colours appear in hex here, 10, 20, 30 as 0a141e and 40, 50, 60 as 28323c. The hover
    // rule repeats the same two colours with alpha 150.
    QVERIFY(sheet.contains("QToolButton{border:none;color:#0a141e;background-color:#28323c;"));
    QVERIFY(
        sheet.contains("QToolButton:hover{color:rgba(10,20,30,150);background-color:rgba(40,50,60,150);}"));
    // The space added to the text equals the button's height of 31, and is measured with the
    // button's own font so that the sum holds on any system.
    const int needed = QFontMetrics(button.font()).horizontalAdvance(text) + 31;
    QCOMPARE(button.height(), 31);
    QCOMPARE(button.width(), grows ? needed : width);
}

void TestToolButtons::iconAndTextStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<bool>("fixed");
    // Beside the icon, the text gains two leading spaces that set it apart; under the icon it is
    // left as given.
    QTest::newRow("beside") << int(Qt::ToolButtonTextBesideIcon) << "  Close" << false;
    QTest::newRow("under") << int(Qt::ToolButtonTextUnderIcon) << "Close" << false;
    QTest::newRow("icon only") << int(Qt::ToolButtonIconOnly) << "" << true;
}

void TestToolButtons::iconAndTextStyles()
{
    QFETCH(int, style);
    QFETCH(QString, shownText);
    QFETCH(bool, fixed);
    IIToolButton button(5, QString("Close"), QString(":/x.svg"), QSize(20, 20), style, QColor(51, 51, 51),
                        nullptr);
    QCOMPARE(button.text(), shownText);
    QCOMPARE(button.styleSheet(), QString("QToolButton{border:none;color:#333333}"));
    // Equal minimum and maximum sizes mean a fixed size. Only the icon-only style has one, and
    // since it shows no text it is also the only one with a tool tip.
    QCOMPARE(button.minimumSize() == QSize(20, 20) && button.maximumSize() == QSize(20, 20), fixed);
    QCOMPARE(button.toolTip().isEmpty(), !fixed);
}

void TestToolButtons::tabIndicator_data()
{
    QTest::addColumn<int>("indicator");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("bar under") << 0 << true << "border-bottom:3px solid #ff3438;";
    QTest::newRow("bar left") << 1 << true << "border-left:3px solid #ff3438;";
    // An empty fragment stands for an entirely empty style sheet, not for "no particular rule
    // expected".
    QTest::newRow("no indicator") << 2 << true << "";
    QTest::newRow("not checkable") << 2 << false << "QToolButton:hover{background-color:#131720;}";
}

void TestToolButtons::tabIndicator()
{
    QFETCH(int, indicator);
    QFETCH(bool, checkable);
    QFETCH(QString, fragment);
    IIToolButton button(6, QString("tip"), QString(":/a.svg"), QString(":/b.svg"), QSize(30, 30), checkable,
                        indicator, nullptr);
    // Needs a branch of its own, because contains() is true for an empty string whatever the sheet
    // holds.
    if (fragment.isEmpty())
        QVERIFY(button.styleSheet().isEmpty());
    else
        QVERIFY2(button.styleSheet().contains(fragment), qPrintable(button.styleSheet()));
    QCOMPARE(button.isCheckable(), checkable);
}

void TestToolButtons::radiusStyle_data()
{
    // The corner argument is a code, not a set of flags: 1 rounds all four, 4 the top two, 9 only
    // the bottom right, while 0 and 10 yield an empty string.
    QTest::addColumn<int>("corners");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all") << 1
                         << "border-top-left-radius:7px;border-bottom-left-radius:7;"
                            "border-top-right-radius:7px;border-bottom-right-radius:7";
    QTest::newRow("top") << 4 << "border-top-left-radius:7px;border-top-right-radius:7";
    QTest::newRow("one corner") << 9 << "border-bottom-right-radius:7px;";
    QTest::newRow("zero") << 0 << "";
    QTest::newRow("ten") << 10 << "";
}

void TestToolButtons::radiusStyle()
{
    QFETCH(int, corners);
    QFETCH(QString, expected);
    IIToolButton button(0, nullptr);
    QCOMPARE(button.getRadiusStyle(corners, 7), expected);
}

void TestToolButtons::colourSwatchRoundsScaledSize()
{
    // 30 times 0.75 is 22.5, so the expected 23 tells rounding from truncation, which would give
    // 22.
    g_scale = 0.75;
    IIColorButton2 swatch(3, QColor(1, 2, 3), true, QSize(30, 30), 0.5, nullptr);
    QCOMPARE(swatch.size(), QSize(23, 23));
    QVERIFY(swatch.styleSheet().contains("stop:0 rgba(1, 2, 3, 255)"));
    QVERIFY(swatch.styleSheet().contains("stop:0.522685 rgba(255, 255, 255, 40)"));
    // A new ring colour has to rebuild the sheet at once; the low alpha shows that the colour's
    // own transparency is kept.
    swatch.setRingColor(QColor(9, 9, 9, 9));
    QVERIFY(swatch.styleSheet().contains("stop:1 rgba(9, 9, 9, 9)"));
}

void TestToolButtons::textIconButtonLooks()
{
    ITextIconButton button(0, "Store", ":/n.svg", ":/h.svg", ":/c.svg", QSize(1, 24), false, 2, 8, 0,
                           nullptr);
    button.setCheckedBackgroundColor(QColor(1, 2, 3));
    // The layout widens the one-pixel button to fit icon, spacing and text.
    QVERIFY(button.width() > 24);
    QLabel *label = button.findChild<QLabel *>();
    QVERIFY(label);
    // Press and release are sent separately so that the held state can be inspected: the checked
    // background set above and the orange label apply only until the release restores the grey.
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(label->styleSheet(), QString("color:#ed840f"));
    QVERIFY(button.styleSheet().contains("rgba(1,2,3,255)"));
    QTest::mouseRelease(&button, Qt::LeftButton);
    QCOMPARE(label->styleSheet(), QString("color:#dddddd"));
}

void TestToolButtons::textIconButtonWrapsWithin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("font"); // a larger font set after the width
    QTest::addColumn<bool>("wraps");
    QTest::newRow("short text keeps its line") << "Word" << false << false;
    QTest::newRow("long text wraps") << "Chinese (Simplified);English and more words" << false << true;
    QTest::newRow("long once its font is set") << "Rotate by ninety degrees anticlockwise" << true << true;
    // There is no space in this text, so the semicolon is the only place where a line may end.
    QTest::newRow("names joined by ';' break after it")
        << "Chinesetraditional;Englishlanguage" << false << true;
}

// A button kept within a width shows its whole text: one line where it fits,
// more lines (a taller button, never a wider one) where it does not.
void TestToolButtons::textIconButtonWrapsWithin()
{
    QFETCH(QString, text);
    QFETCH(bool, font);
    QFETCH(bool, wraps);
    const int room = 200;
    ITextIconButton button(0, text, ":/n.svg", ":/h.svg", ":/c.svg", QSize(60, 24), true, 2, 4, 0, nullptr);
    // Called before the font changes, so in the third row the text must be measured again by
    // setTextFont to find that it no longer fits.
    button.wrapWithin(room);
    if (font) {
        QFont large = button.findChild<QLabel *>()->font();
        // Half as large again in integer arithmetic: 9 points become 27 / 2 = 13.
        large.setPointSize(large.pointSize() * 3 / 2);
        button.setTextFont(large);
    }
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QLabel *label = button.findChild<QLabel *>();
    QVERIFY(button.width() <= room);
    QCOMPARE(label->wordWrap(), wraps);
    QVERIFY(QRect(QPoint(0, 0), button.size()).contains(label->geometry()));
    if (wraps) {
        QVERIFY(button.height() > 24);
        // The label is exactly as tall as its text needs at this width, so no line is cut off and
        // no space is left over.
        QCOMPARE(label->height(), label->heightForWidth(label->width()));
        // No line runs past the label: a run with no space in it is broken
        // where it may be.
        QTextLayout layout(label->text(), label->font());
        QTextOption option;
        // This mode breaks only at word boundaries, so a run that is too long stays whole and
        // shows up as a natural width above the label's.
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the next createLine, which continues where this line
            // ended; once the text is used up, createLine returns an invalid line and the loop
            // stops.
            line.setLineWidth(label->width());
            QVERIFY2(line.naturalTextWidth() <= label->width(), qPrintable(label->text()));
        }
        layout.endLayout();
    } else {
        // Text that fits leaves the button at the 24 pixels it was constructed with.
        QCOMPARE(button.height(), 24);
        QVERIFY(label->fontMetrics().horizontalAdvance(text) <= label->width());
    }
}

QTEST_MAIN(TestToolButtons)
#include "tst_toolbuttons.moc"
