/*
 * Checks ITextElement on its own, without the frame the board puts around it: font and colour
 * changes, limits on width and height, the font and size records that pass through properties,
 * loss of focus, the placeholder and cloning. Most tests set one value and read it back through
 * the getters; the focus and placeholder tests also put the text into a scene, since they work
 * with focus events. prepare() sets a known start state, so a refused value shows up as that state
 * unchanged. Functions ending in _data fill the rows for the test of the same name.
 */
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>
#include <cmath>

#include "board/iboardenum.h"
#include "board/item/itextelement.h"

using namespace KV_IBOARD_ENUM;

namespace {
// A text as the text mode makes it.
void prepare(ITextElement &text)
{
    // The rows below expect these values back, as "Arial,24,50,0" and a width of 500, whenever a
    // setter or a record is refused. Changing one here means changing those rows.
    text.setFontFamily("Arial");
    text.setFontPointSize(24);
    text.adjustTextWidth(500);
}

// Measures the font the text has now, so it has to be called after the last font change. It serves
// as the least width and, with the margins added, as the least height.
double lineHeight(const ITextElement &text)
{
    return QFontMetricsF(text.font()).height();
}
} // namespace

class TestTextElement : public QObject
{
    Q_OBJECT
private slots:
    void newText();
    void toggleBold_data();
    void toggleBold();
    void fontOperations();
    void pointSizeIsKept_data();
    void pointSizeIsKept();
    void textColourNeedsSelection();
    void adjustTextWidth_data();
    void adjustTextWidth();
    void fixedHeight_data();
    void fixedHeight();
    void resize_data();
    void resize();
    void fontRecord_data();
    void fontRecord();
    void sizeRecord();
    void focusOut_data();
    void focusOut();
    void emptyEditShowsPlaceholderAndComesBack();
    void copyAndClone();
};

void TestTextElement::newText()
{
    ITextElement text(QString(), nullptr);
    QCOMPARE(text.zValue(), -8990001.0);
    QCOMPARE(text.zOrder(), -8990001.0);
    // Custom items take their type from QGraphicsItem::UserType, 0x10000, upwards.
    QCOMPARE(text.type(), 0x1000B);
    QCOMPARE(text.textColor(), QColor(255, 255, 255, 0));
    QVERIFY(text.endEditOnFocusOut());
    // -1 stands for no fixed height; the box is then the natural one of QGraphicsTextItem, as
    // fixedHeight() checks.
    QCOMPARE(text.fixedHeight(), -1.0);
    QCOMPARE(text.acceptedMouseButtons(), Qt::LeftButton);
    QVERIFY(text.flags() & QGraphicsItem::ItemIsSelectable);
}

// The switch lies between 57 and 58. On the Qt 5 scale 57 is Medium, and QFont::bold() is true
// above it, so 57 is made bold (75) while 58 counts as bold already and goes back to normal (50).
void TestTextElement::toggleBold_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("expected");
    QTest::newRow("57") << 57 << 75;
    QTest::newRow("58") << 58 << 50;
    QTest::newRow("75") << 75 << 50;
    QTest::newRow("50") << 50 << 75;
}

void TestTextElement::toggleBold()
{
    QFETCH(int, weight);
    QFETCH(int, expected);
    ITextElement text;
    QFont f = text.font();
    f.setWeight(weight);
    text.setFont(f);
    text.toggleBold();
    QCOMPARE(text.font().weight(), expected);
    QCOMPARE(text.chosenFont().weight(), expected);
}

void TestTextElement::fontOperations()
{
    ITextElement text;
    text.toggleItalic();
    QVERIFY(text.font().italic());
    text.toggleItalic();
    QVERIFY(!text.font().italic());
    text.toggleUnderline();
    QVERIFY(text.font().underline());
    text.setFontFamily("Liberation Serif");
    QCOMPARE(text.font().family(), QString("Liberation Serif"));
    // Compares the whole font, so a change that reached font() but not chosenFont() fails here.
    QCOMPARE(text.chosenFont(), text.font());
}

void TestTextElement::pointSizeIsKept_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("record");
    // QString::number() writes up to six significant digits and no trailing zeros, so 8.8 gives
    // "8.8" in the record and 24.0 would give "24".
    for (const double size : {6.5, 7.5, 8.8, 9.5, 10.5, 13.5, 12.9})
        QTest::newRow(qPrintable(QString::number(size)))
            << size << size << QString("Arial,%1,50,0").arg(QString::number(size));
    QTest::newRow("whole") << 24.0 << 24.0 << "Arial,24,50,0";
    // Sizes Qt refuses leave the text at its own.
    QTest::newRow("0") << 0.0 << 24.0 << "Arial,24,50,0";
    QTest::newRow("negative") << -6.5 << 24.0 << "Arial,24,50,0";
    // NaN compares false with everything, so a plain test for size <= 0 does not catch it.
    QTest::newRow("not a number") << qQNaN() << 24.0 << "Arial,24,50,0";
}

void TestTextElement::pointSizeIsKept()
{
    QFETCH(double, size);
    QFETCH(double, expected);
    QFETCH(QString, record);
    ITextElement text(QString(), nullptr);
    prepare(text);
    text.setFontPointSize(size);
    // QCOMPARE allows doubles a tiny relative difference. Rounding in the last digits passes, but
    // a size cut to a whole number, such as 6 for 6.5, fails.
    QCOMPARE(text.font().pointSizeF(), expected);
    QCOMPARE(text.chosenFont().pointSizeF(), expected);
    // The size goes into the font record and comes back from it.
    QCOMPARE(text.property(TextFont).toString(), record);
    // This text is not prepared, so the size it reports has to come from the record.
    ITextElement copy(QString(), nullptr);
    copy.setProperty(TextFont, record);
    QCOMPARE(copy.font().pointSizeF(), expected);
    QCOMPARE(copy.editingFont().pointSizeF(), expected);
}

void TestTextElement::textColourNeedsSelection()
{
    ITextElement text("hello", nullptr);
    // The HTML holds the character formats too, so comparing it shows that no part of the document
    // took the colour.
    const QString html = text.toHtml();
    text.setTextColor(Qt::red);
    QCOMPARE(text.toHtml(), html);
    QCOMPARE(text.textColor(), QColor(255, 255, 255, 0));

    // A cursor made on the document is separate from the one the text item uses. The selection
    // counts for setTextColor() only after setTextCursor() hands it over.
    QTextCursor cursor(text.document());
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    text.setTextCursor(cursor);
    text.setTextColor(Qt::red);
    QCOMPARE(text.textColor(), QColor(Qt::red));
    QTextCursor probe(text.document());
    // charFormat() describes the character before the position. The selection from 1 to 3 covers
    // "el", so position 2 looks at the "e" inside it and position 5 at the "o" outside.
    probe.setPosition(2);
    QCOMPARE(probe.charFormat().foreground().color(), QColor(Qt::red));
    probe.setPosition(5);
    QVERIFY(probe.charFormat().foreground().color() != QColor(Qt::red));
}

// The expected width is a string because two results depend on the text itself: "line" stands for
// the height of a line in its font, "before" for the 500 set by prepare().
void TestTextElement::adjustTextWidth_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("wide") << "abc" << 300.0 << "300";
    QTest::newRow("1 gives the line height") << "abc" << 1.0 << "line";
    QTest::newRow("empty text: at least 20") << "" << 1.0 << "line";
    QTest::newRow("NaN keeps the width") << "abc" << double(NAN) << "before";
    QTest::newRow("infinity keeps the width") << "abc" << double(INFINITY) << "before";
}

void TestTextElement::adjustTextWidth()
{
    QFETCH(QString, content);
    QFETCH(double, width);
    QFETCH(QString, expected);
    ITextElement text(content, nullptr);
    prepare(text);
    text.adjustTextWidth(width);
    const double want = expected == "line"     ? lineHeight(text)
                        : expected == "before" ? 500.0
                                               : expected.toDouble();
    QCOMPARE(text.textWidth(), want);
    // 20 is a lower limit of its own, checked in each row beside the exact width. NaN would fail
    // here as well.
    QVERIFY(text.textWidth() >= 20);
}

// Heights that are too small or not finite all end at the same minimum, one line plus the margins,
// whereas adjustTextWidth() keeps the old width for NaN and infinity.
void TestTextElement::fixedHeight_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("minimum");
    QTest::newRow("0 gives the minimum") << 0.0 << true;
    QTest::newRow("200 kept") << 200.0 << false;
    QTest::newRow("NaN gives the minimum") << double(NAN) << true;
    QTest::newRow("infinity gives the minimum") << double(INFINITY) << true;
}

void TestTextElement::fixedHeight()
{
    QFETCH(double, height);
    QFETCH(bool, minimum);
    ITextElement text("abc", nullptr);
    prepare(text);
    // Read before setFixedHeight(), because afterwards the box no longer follows the content. The
    // qualified call below asks the base class directly.
    const QRectF natural = text.boundingRect();
    QCOMPARE(natural, text.QGraphicsTextItem::boundingRect());
    text.setFixedHeight(height);
    // The document margin counts twice, once above and once below the line.
    const double least = lineHeight(text) + 2 * text.document()->documentMargin();
    QCOMPARE(text.fixedHeight(), minimum ? least : height);
    QCOMPARE(text.boundingRect(), QRectF(0, 0, 500, text.fixedHeight()));
}

// The new text width is the old one times the wanted width over the shown width: 180 * 300 / 200 =
// 270. Where that gives no usable width, the 180 stays.
void TestTextElement::resize_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("expected");
    QTest::newRow("200 to 300") << 1.0 << 300.0 << 270.0;
    QTest::newRow("same width") << 1.0 << 200.0 << 180.0;
    // With a scale of 0 the shown width is 0, and dividing by it would give infinity.
    QTest::newRow("scaled to nothing") << 0.0 << 300.0 << 180.0;
    QTest::newRow("NaN") << 1.0 << double(NAN) << 180.0;
    QTest::newRow("infinity") << 1.0 << double(INFINITY) << 180.0;
    QTest::newRow("negative") << 1.0 << -50.0 << 180.0;
    QTest::newRow("zero") << 1.0 << 0.0 << 180.0;
}

void TestTextElement::resize()
{
    QFETCH(double, scale);
    QFETCH(double, to);
    QFETCH(double, expected);
    ITextElement text("abc", nullptr);
    text.adjustTextWidth(180);
    text.setFixedHeight(40);
    // 180 of text width shown 200 wide.
    text.setTransform(QTransform::fromScale(scale * 200.0 / 180.0, 1));
    // The row's width is meant in shown units, not in text width. The result is read as text
    // width, so the transform above must be set first.
    text.resize(to, 50);
    QCOMPARE(text.textWidth(), expected);
    QVERIFY(std::isfinite(text.textWidth()));
}

// A record holds family, size, weight and italic. It is taken whole or not at all: one bad part
// leaves the other three at their old values too, as the 24 in the refused rows shows.
void TestTextElement::fontRecord_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bold italic 30") << "Arial,30,75,1"
                                    << "Arial,30,75,1";
    QTest::newRow("three parts") << "Arial,30,75"
                                 << "Arial,24,50,0";
    QTest::newRow("empty") << ""
                           << "Arial,24,50,0";
    QTest::newRow("size 0") << "Arial,0,75,1"
                            << "Arial,24,50,0";
    // QFont in Qt 5 takes weights from 0 to 99, so 100 and the -1 below lie just outside on either
    // side.
    QTest::newRow("weight 100") << "Arial,30,100,1"
                                << "Arial,24,50,0";
    QTest::newRow("weight -1") << "Arial,30,-1,1"
                               << "Arial,24,50,0";
    QTest::newRow("size not a number") << "Arial,big,75,1"
                                       << "Arial,24,50,0";
    QTest::newRow("size infinite") << "Arial,inf,75,1"
                                   << "Arial,24,50,0";
    QTest::newRow("half points") << "Arial,7.5,75,1"
                                 << "Arial,7.5,75,1";
}

void TestTextElement::fontRecord()
{
    QFETCH(QString, record);
    QFETCH(QString, expected);
    ITextElement text(QString(), nullptr);
    prepare(text);
    QCOMPARE(text.property(TextFont).toString(), QString("Arial,24,50,0"));
    text.setProperty(TextFont, record);
    QCOMPARE(text.property(TextFont).toString(), expected);
    // Record and expectation are equal just in the rows that are accepted; there the editing font
    // has to follow the record as well.
    if (record == expected)
        QCOMPARE(text.editingFont(), text.font());
}

void TestTextElement::sizeRecord()
{
    ITextElement text("abc", nullptr);
    prepare(text);
    text.setFixedHeight(80);
    const QString record = text.property(TextGeometry).toString();
    QCOMPARE(record.split(',').size(), 4);
    // Counted from 0, part 1 of the record is the fixed height.
    QCOMPARE(record.section(',', 1, 1).toDouble(), 80.0);

    ITextElement other("abc", nullptr);
    prepare(other);
    other.setProperty(TextGeometry, record);
    QVERIFY(qAbs(other.textWidth() - 500) < 1e-9);
    // prepare() sets no fixed height, so the 80 can only have come from the record.
    QCOMPARE(other.fixedHeight(), 80.0);

    // Short records and -1 parts leave the text as it is.
    other.setProperty(TextGeometry, "100,50");
    QVERIFY(qAbs(other.textWidth() - 500) < 1e-9);
    other.setProperty(TextGeometry, "-1,-1,0,0");
    QCOMPARE(other.fixedHeight(), 80.0);
}

// Opening a popup or switching windows does not end the edit. A click elsewhere does, with one
// endEdit signal, unless setEndEditOnFocusOut(false) holds the edit open.
void TestTextElement::focusOut_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("endOnFocusOut");
    QTest::addColumn<bool>("stillEditing");
    QTest::addColumn<int>("endEdits");
    QTest::newRow("popup") << int(Qt::PopupFocusReason) << true << true << 0;
    QTest::newRow("other window") << int(Qt::ActiveWindowFocusReason) << true << true << 0;
    QTest::newRow("click elsewhere") << int(Qt::MouseFocusReason) << true << false << 1;
    QTest::newRow("kept while the bar is used") << int(Qt::MouseFocusReason) << false << true << 0;
}

void TestTextElement::focusOut()
{
    QFETCH(int, reason);
    QFETCH(bool, endOnFocusOut);
    QFETCH(bool, stillEditing);
    QFETCH(int, endEdits);
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    view.show();
    view.activateWindow();
    // Waits for the window so that its activation does not arrive in the middle of the test and
    // move the focus.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    auto *text = new ITextElement("hello", nullptr);
    // The scene owns the text from here on and deletes it when it goes.
    scene.addItem(text);
    text->setEndEditOnFocusOut(endOnFocusOut);
    // Editable first, then focus: an item that is not focusable ignores setFocus().
    text->setEditable(true);
    text->setFocus(Qt::OtherFocusReason);
    QVERIFY(text->isEditing());
    QVERIFY(text->isSelected());

    // Set up after editing has begun, so that it counts just the signals caused by the loss of
    // focus.
    QSignalSpy ends(text, &ITextElement::endEdit);
    // Clearing the focus item makes the scene send the text a FocusOut event with this reason.
    scene.setFocusItem(nullptr, Qt::FocusReason(reason));
    QCOMPARE(text->isEditing(), stillEditing);
    QCOMPARE(ends.count(), endEdits);
}

void TestTextElement::emptyEditShowsPlaceholderAndComesBack()
{
    QGraphicsScene scene;
    auto *text = new ITextElement(QString(), nullptr);
    scene.addItem(text);
    prepare(*text);
    // A size of 30 differs from the 24 of prepare(), so the check at the end can tell which font
    // came back.
    text->setProperty(TextFont, "Arial,30,75,1");
    text->finishEdit();
    QVERIFY(text->isPlaceholderShown());
    QVERIFY(!text->isEditing());
    QCOMPARE(text->property(TextPlaceholderShown).toBool(), true);

    // Editing begins again from the editing font.
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    // No view is shown here, so the event is sent to the item directly instead of through
    // setFocus().
    scene.sendEvent(text, &in);
    QVERIFY(!text->isPlaceholderShown());
    QVERIFY(text->isEditing());
    QCOMPARE(text->font().pointSize(), 30);
    // The placeholder must not stay behind as content of the text.
    QCOMPARE(text->toPlainText(), QString());
}

void TestTextElement::copyAndClone()
{
    ITextElement source("copy me", nullptr);
    prepare(source);
    source.setDefaultTextColor(Qt::darkGreen);
    source.setFixedHeight(90);
    source.setRotation(-90);
    source.setPos(7, 8);
    // The caller owns what clone() returns.
    std::unique_ptr<IElement> copy(source.clone());
    auto *text = dynamic_cast<ITextElement *>(copy.get());
    QVERIFY(text);
    QCOMPARE(text->toPlainText(), QString("copy me"));
    QCOMPARE(text->font(), source.font());
    QCOMPARE(text->defaultTextColor(), QColor(Qt::darkGreen));
    QCOMPARE(text->textWidth(), source.textWidth());
    QCOMPARE(text->fixedHeight(), 90.0);
    QCOMPARE(text->rotation(), -90.0);
    QCOMPARE(text->pos(), QPointF(7, 8));
    // The dark green was set as the default text colour, which is a value apart from textColor().
    QCOMPARE(text->textColor(), QColor(255, 255, 255, 0));
    // The copy gets an id of its own but keeps place and z order. The shift and the higher z value
    // seen in the frame's copy come from onClone(), not from clone().
    QVERIFY(text->id() != source.id());
    QCOMPARE(text->zOrder(), source.zOrder());
}

QTEST_MAIN(TestTextElement)
#include "tst_textelement.moc"
