/*
 * Tests the tool bar for editing a text on the board, together with its colour palette. The
 * palette is first tried alone in a plain host widget: marking the current colour, clicks on
 * swatches, the dialog for more colours, and scaling. The other tests build a TextRig, where a
 * text is already in editing with its frame and bar, and then check both directions: the bar shows
 * the text's values, and its controls change the text. A recurring concern is that using the bar
 * must not end the editing.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "board/icolorpalette.h"
#include "board/item/icommontextelementframe.h"
#include "board/item/itextelement.h"
#include "board/itextelementtoolbar.h"
#include "boardrig.h"
#include "iglobals.h"
#include "widgets/icolordialog.h"
#include "widgets/iitoolbutton.h"

using boardrig::Rig;

namespace {
// Red is also the swatch the palette marks when the current colour has no swatch of its own.
const QColor kRed(255, 0, 0);
const QColor kCyan(0, 255, 255);

// The program's colour dialog answers with the given button once it is up.
void answerColorDialog(int button)
{
    // Must be called before the click that opens the dialog. The answer runs from the event loop
    // while that click is still being handled, so the caller can check the outcome right after it.
    QTimer::singleShot(0, [button] {
        IColorDialog *dialog = IColorDialog::instance();
        // Handles events until the dialog shows or the time runs out. On failure only the lambda
        // returns, without clicking a button.
        QTRY_VERIFY(dialog->isVisible());
        QTest::mouseClick(dialog->textButton(button), Qt::LeftButton);
    });
}

// A text being edited on a board, framed, with the frame's tool bar.
struct TextRig : Rig
{
    ITextElement *text = nullptr;
    ICommonTextElementFrame *frame = nullptr;

    // The order matters: the text must be on the slide and attached to the frame before the frame
    // is shown and editing begins. The slide gives out a text frame only once it has a view, which
    // the rig's board provides.
    TextRig() : Rig(IBoard::BoardKindVisualizer, QSize(1000, 600), 1)
    {
        board->setVideoFrame(boardrig::quadrants(400, 300));
        text = new ITextElement(QStringLiteral("hello board"), nullptr);
        text->setFontPointSize(24);
        text->adjustTextWidth(300);
        text->setPos(200, 200);
        slide()->addElement(text, false);
        frame = dynamic_cast<ICommonTextElementFrame *>(slide()->textElementFrame());
        frame->attachItem(text);
        frame->setFrameVisible(true);
        frame->beginTextEditing();
    }
    ITextElementToolBar *bar() const { return frame->toolBar(); }
};
} // namespace

class TestTextBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_scale = 1.0; }
    // Runs after each test and data row, even a failed one, so the 1.5 of scaledPalette() can't
    // reach the next.
    void cleanup() { g_scale = 1.0; }
    void currentColour_data();
    void currentColour();
    void swatchPicks();
    void moreAnswers_data();
    void moreAnswers();
    void scaledPalette();
    void barFollowsEditing();
    void sizeChoiceAndFraming();
    void paletteOpensAndCloses();
    void listsKeepEditing();
    void colourNeedsSelectedText();
    void emptyFamilyChangesNothing();
    void styleButtons();
};

void TestTextBar::currentColour_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("swatch");
    QTest::addColumn<QColor>("stored");
    // Alpha is ignored in the match, and the swatch's opaque cyan is what gets stored.
    QTest::newRow("cyan with alpha 100") << QColor(0, 255, 255, 100) << kCyan << kCyan;
    // A colour without a swatch is stored as it is, though the red swatch gets the mark.
    QTest::newRow("unknown colour") << QColor(10, 20, 30) << kRed << QColor(10, 20, 30);
    QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::white) << QColor(Qt::white);
}

void TestTextBar::currentColour()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, swatch);
    QFETCH(QColor, stored);
    QWidget host;
    IColorPalette palette(&host);
    // Starts from a checked swatch that is expected in no row, so the mark has to move.
    palette.button(Qt::black)->setChecked(true);
    QSignalSpy changes(&palette, &IColorPalette::sgChangeColor);
    palette.setCurrentColor(colour);
    QVERIFY(palette.button(swatch)->isChecked());
    QCOMPARE(palette.currentColor(), stored);
    // Setting the colour from code is silent; the signal is for the user's choices.
    QCOMPARE(changes.count(), 0);
    // Adds up the checked states over the swatches: a sum of 1 means the old mark was taken away.
    int checked = 0;
    for (const QColor &c : {kRed, QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 255), kCyan,
                            QColor(Qt::black), QColor(Qt::white)})
        checked += palette.button(c)->isChecked();
    QCOMPARE(checked, 1);
}

void TestTextBar::swatchPicks()
{
    QWidget host;
    IColorPalette palette(&host);
    host.show();
    // Clicks need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QSignalSpy changes(&palette, &IColorPalette::sgChangeColor);
    QTest::mouseClick(palette.button(QColor(255, 255, 0)), Qt::LeftButton);
    QCOMPARE(changes.count(), 1);
    // The first argument of the first recorded signal.
    QCOMPARE(changes.first().first().value<QColor>(), QColor(255, 255, 0));
    QCOMPARE(palette.currentColor(), QColor(255, 255, 0));
}

void TestTextBar::moreAnswers_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("changes");
    QTest::newRow("Cancel") << 3 << 0;
    QTest::newRow("Select") << 2 << 1;
}

void TestTextBar::moreAnswers()
{
    QFETCH(int, button);
    QFETCH(int, changes);
    QWidget host;
    IColorPalette palette(&host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Set before the spy is built, and yellow so that both outcomes show: Cancel keeps it, Select
    // replaces it.
    palette.setCurrentColor(QColor(255, 255, 0));
    QSignalSpy spy(&palette, &IColorPalette::sgChangeColor);
    answerColorDialog(button);
    QTest::mouseClick(palette.moreButton(), Qt::LeftButton);
    QCOMPARE(spy.count(), changes);
    // Yellow is no swatch of the dialog: it offers #E0FFFF.
    QCOMPARE(palette.currentColor(), changes ? QColor("#e0ffff") : QColor(255, 255, 0));
    // #e0ffff is no swatch of the palette, so after Select the mark falls back to red.
    QCOMPARE(palette.button(changes ? kRed : QColor(255, 255, 0))->isChecked(), true);
}

void TestTextBar::scaledPalette()
{
    // Set before the palette is built, so that it is laid out at this scale. Divided by 1.5, the
    // expected sizes are 10 for margins and spacing, 24 for the icon and 30 for a swatch.
    g_scale = 1.5;
    QWidget host;
    IColorPalette palette(&host);
    auto *grid = qobject_cast<QGridLayout *>(palette.layout());
    QVERIFY(grid);
    QCOMPARE(grid->contentsMargins(), QMargins(15, 15, 15, 15));
    QCOMPARE(grid->spacing(), 15);
    QCOMPARE(palette.moreButton()->iconSize(), QSize(36, 36));
    QCOMPARE(palette.button(kRed)->size(), QSize(45, 45));
}

void TestTextBar::barFollowsEditing()
{
    TextRig rig;
    ITextElementToolBar *bar = rig.bar();
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    // As a child of the board, the bar has its position in board coordinates, hence the mapping
    // from the scene below.
    QCOMPARE(bar->parentWidget(), rig.board);
    QCOMPARE(bar->textItem(), rig.text);
    QCOMPARE(bar->sizeList()->currentText(), QString("24"));
    // 10 pixels under the bottom-left corner of the frame's handle there.
    const QPoint corner =
        rig.board->mapFromScene(rig.frame->pos() + rig.frame->bottomLeftHandleRect().bottomLeft());
    QCOMPARE(bar->pos(), corner + QPoint(0, 10));
    boardrig::screenshot(&rig.host, "text-toolbar");
    // The bar must be gone at once, so there is no waiting here.
    rig.frame->endTextEditing();
    QVERIFY(!bar->isVisible());
}

void TestTextBar::sizeChoiceAndFraming()
{
    TextRig rig;
    ITextElementToolBar *bar = rig.bar();
    // The size chosen is the text's size, fractions included.
    for (const char *size : {"6.5", "8.8", "13.5", "12"}) {
        // Goes through the list as a user's choice would. A size kept as a whole number would fail
        // on 6.5, 8.8 and 13.5.
        bar->sizeList()->setCurrentText(size);
        QCOMPARE(rig.text->font().pointSizeF(), QByteArray(size).toDouble());
    }

    // Framing a text of 13.5 points shows 13.5 and leaves it at 13.5.
    auto *other = new ITextElement(QStringLiteral("second"), nullptr);
    // font() returns a copy, so the change counts only after setFont().
    QFont f = other->font();
    f.setPointSizeF(13.5);
    other->setFont(f);
    rig.slide()->addElement(other, false);
    // Moves the bar to another text. Filling the lists must not write a rounded size back to it.
    bar->setTextItem(other);
    QCOMPARE(bar->sizeList()->currentText(), QString("13.5"));
    QCOMPARE(other->font().pointSizeF(), 13.5);
    QCOMPARE(bar->familyList()->currentText(), other->font().family());
}

void TestTextBar::paletteOpensAndCloses()
{
    TextRig rig;
    ITextElementToolBar *bar = rig.bar();
    QTRY_VERIFY(bar->isVisible());
    QTest::mouseClick(bar->colorButton(), Qt::LeftButton);
    QVERIFY(bar->palette()->isVisible());
    // The open palette turns off the text's rule to end editing on focus loss; closing it turns
    // the rule on again.
    QVERIFY(!rig.text->endEditOnFocusOut());
    // The palette lies under the colour button, inside the board.
    const QPoint buttonOnBoard = bar->colorButton()->mapTo(rig.board, QPoint(0, 0));
    QVERIFY(bar->palette()->y() > buttonOnBoard.y());
    boardrig::screenshot(&rig.host, "text-toolbar-palette");
    // While it is open a focus loss keeps the text in editing.
    rig.slide()->setFocusItem(nullptr, Qt::MouseFocusReason);
    QVERIFY(rig.text->isEditing());
    QTest::mouseClick(bar->colorButton(), Qt::LeftButton);
    QVERIFY(!bar->palette()->isVisible());
    QVERIFY(rig.text->endEditOnFocusOut());
}

void TestTextBar::listsKeepEditing()
{
    TextRig rig;
    ITextElementToolBar *bar = rig.bar();
    for (QComboBox *list : {bar->familyList(), bar->sizeList()}) {
        // Sent straight to the list, so the test doesn't depend on where the real pointer is.
        // Entering a list holds the editing open just as the open palette does.
        QEvent enter(QEvent::Enter);
        QVERIFY(QCoreApplication::sendEvent(list, &enter));
        QVERIFY(!rig.text->endEditOnFocusOut());
        rig.slide()->setFocusItem(nullptr, Qt::MouseFocusReason);
        QVERIFY(rig.text->isEditing());
        QEvent leave(QEvent::Leave);
        QVERIFY(QCoreApplication::sendEvent(list, &leave));
        QVERIFY(rig.text->endEditOnFocusOut());
        // The focus was taken away above, so the leave event must have given it back. hasFocus()
        // is false while the scene is inactive, so the scene's focus item is accepted too.
        QVERIFY(rig.text->hasFocus() || rig.slide()->focusItem() == rig.text);
    }
}

void TestTextBar::colourNeedsSelectedText()
{
    TextRig rig;
    ITextElementToolBar *bar = rig.bar();
    const QColor before = rig.text->defaultTextColor();
    rig.text->setSelected(false);
    // Emitted directly in place of a click on a swatch, to test the bar's reaction alone. An
    // unselected text keeps its colour.
    emit bar->palette()->sgChangeColor(QColor(255, 0, 255));
    QCOMPARE(rig.text->defaultTextColor(), before);

    rig.text->setSelected(true);
    emit bar->palette()->sgChangeColor(QColor(255, 0, 255));
    QCOMPARE(rig.text->defaultTextColor(), QColor(255, 0, 255));
    // The strip on the bar shows the new colour through its style sheet, written in lower case.
    QVERIFY(bar->colorBar()->styleSheet().contains("#ff00ff"));
    QVERIFY(rig.text->isEditing());
}

void TestTextBar::emptyFamilyChangesNothing()
{
    TextRig rig;
    ITextElementToolBar *bar = rig.bar();
    const QString family = rig.text->font().family();
    bar->onChangeFontFamily(QString());
    QCOMPARE(rig.text->font().family(), family);
    // The same empty name, this time by way of the list's edit field.
    bar->familyList()->clearEditText();
    QCOMPARE(rig.text->font().family(), family);
    // A real name does get through, so the checks above don't pass merely because the slot does
    // nothing.
    bar->onChangeFontFamily("Liberation Serif");
    QCOMPARE(rig.text->font().family(), QString("Liberation Serif"));
}

void TestTextBar::styleButtons()
{
    TextRig rig;
    ITextElementToolBar *bar = rig.bar();
    QTRY_VERIFY(bar->isVisible());
    // Opened first so that the click on bold has a palette to close.
    QTest::mouseClick(bar->colorButton(), Qt::LeftButton);
    QTest::mouseClick(bar->boldButton(), Qt::LeftButton);
    QVERIFY(!bar->palette()->isVisible());
    QCOMPARE(rig.text->font().weight(), int(QFont::Bold));
    QTest::mouseClick(bar->italicButton(), Qt::LeftButton);
    QVERIFY(rig.text->font().italic());
    QTest::mouseClick(bar->underlineButton(), Qt::LeftButton);
    QVERIFY(rig.text->font().underline());
    // Three clicks on the bar, with the palette closed since the first, and the text is still in
    // editing.
    QVERIFY(rig.text->isEditing());
}

QTEST_MAIN(TestTextBar)
#include "tst_textbar.moc"
