// The document-scan left bar and its tool box: which changes of the
// selection emit a scan mode, the card merge direction a stored value shows,
// and what the option clicks change.
#include <QtTest>

#include <QSignalSpy>
#include <QToolButton>

#include "customui/docscan/idocscanleftbar.h"
#include "customui/docscan/itoolbox.h"
#include "customui/docscan/itoolboxitem.h"
#include "iglobals.h"
#include "widgets/iitoolbutton.h"

// Lets QTest keep lists of int as data columns and hand them back through QFETCH.
Q_DECLARE_METATYPE(QList<int>)

class TestDocScanBars : public QObject
{
    Q_OBJECT

private slots:
    // Set once before any bar or tool box is built, so all tests run with the same scale.
    void initTestCase() { g_scale = 1.0; }
    void toolBoxSelection_data();
    void toolBoxSelection();
    void headerClickOnOpenItemDoesNothing();
    void modeOfEveryItem();
    void setScannerModeEmitsOnChange_data();
    void setScannerModeEmitsOnChange();
    void storedMergeDirection_data();
    void storedMergeDirection();
    void optionClicks_data();
    void optionClicks();
};

void TestDocScanBars::toolBoxSelection_data()
{
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<QList<int>>("emitted");
    QTest::addColumn<int>("current");
    QTest::newRow("select, then again") << QList<int>{2, 2} << QList<int>{2} << 2;
    // With three items the valid indexes are 0 to 2. Index 1 is selected, then 3 and -2 are
    // dropped without a signal, leaving 1 current.
    QTest::newRow("out of range and below -1 ignored") << QList<int>{1, 3, -2} << QList<int>{1} << 1;
    QTest::newRow("-1 deselects and is emitted") << QList<int>{0, -1} << QList<int>{0, -1} << -1;
    // Adding items selects none of them, so -1 is no change and nothing is emitted.
    QTest::newRow("-1 at start is the current index") << QList<int>{-1} << QList<int>() << -1;
}

void TestDocScanBars::toolBoxSelection()
{
    QFETCH(QList<int>, indexes);
    QFETCH(QList<int>, emitted);
    QFETCH(int, current);
    IToolBox box(nullptr);
    // Only the first item gets a page; the others pass null, which shows that an item without a
    // page can be selected too.
    for (int i = 0; i < 3; ++i)
        box.addItem(QIcon(), QIcon(), QString::number(i), i == 0 ? new QWidget : nullptr);
    // Attached after the items are added, so it records only what setCurrentIndex() causes.
    QSignalSpy changes(&box, &IToolBox::currentChanged);
    for (int index : indexes)
        box.setCurrentIndex(index);
    QList<int> got;
    for (const QList<QVariant> &args : changes)
        got << args.first().toInt();
    QCOMPARE(got, emitted);
    QCOMPARE(box.currentIndex(), current);
    // The selection is kept in three places that must agree: the box's index, each item's flag,
    // and the header's "selected" property, which holds the text "true" or "false".
    for (int i = 0; i < box.count(); ++i) {
        QCOMPARE(box.item(i)->isSelected(), i == current);
        QCOMPARE(box.item(i)->header()->property("selected").toString(),
                 QString(i == current ? "true" : "false"));
    }
    // Only the selected item's page is open.
    QCOMPARE(box.item(0)->page()->isVisibleTo(box.item(0)), current == 0);
}

void TestDocScanBars::headerClickOnOpenItemDoesNothing()
{
    IToolBox box(nullptr);
    box.addItem(QIcon(), QIcon(), "a", nullptr);
    box.addItem(QIcon(), QIcon(), "b", nullptr);
    QSignalSpy changes(&box, &IToolBox::currentChanged);
    box.item(1)->header()->click();
    // The second click neither closes the item nor emits again; the count of one below belongs to
    // the first click.
    box.item(1)->header()->click();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(box.currentIndex(), 1);
}

void TestDocScanBars::modeOfEveryItem()
{
    IDocScanLeftBar bar(nullptr, nullptr);
    QSignalSpy modes(&bar, &IDocScanLeftBar::sgScannerMode);
    QList<int> got;
    for (int i = 0; i < bar.toolBox()->count(); ++i) {
        // Each click has to emit, the first one included, so a new bar may not start with item 0
        // open. A silent click would leave last() with the previous mode, or with nothing to
        // return.
        bar.toolBox()->item(i)->header()->click();
        got << modes.last().first().value<IScannerMode>();
    }
    // Modes do not follow the item order: items 2 and 3 give 7 and 6, and the last item gives 8.
    // Code must map between index and mode, not add an offset.
    QCOMPARE(got, (QList<int>{4, 5, 7, 6, 9, 10, 8}));
}

void TestDocScanBars::setScannerModeEmitsOnChange_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("emitted");
    // Setting the mode that is already open leaves the index alone and emits nothing.
    QTest::newRow("single page already open") << 4 << 4 << 0 << QList<int>();
    QTest::newRow("book from single page") << 4 << 5 << 1 << QList<int>{5};
    QTest::newRow("card") << 4 << 7 << 2 << QList<int>{7};
    QTest::newRow("code scan") << 4 << 10 << 5 << QList<int>{10};
    // Mode 9 opens item 4. The unknown 42 then falls back to item 0, and the signal carries that
    // item's mode 4, not 42.
    QTest::newRow("unknown mode: first item") << 9 << 42 << 0 << QList<int>{4};
}

void TestDocScanBars::setScannerModeEmitsOnChange()
{
    QFETCH(int, before);
    QFETCH(int, mode);
    QFETCH(int, index);
    QFETCH(QList<int>, emitted);
    IDocScanLeftBar bar(nullptr, nullptr);
    // Done before the spy exists, so the signal for the starting mode is not counted among the
    // emitted ones.
    bar.setScannerMode(before);
    QSignalSpy modes(&bar, &IDocScanLeftBar::sgScannerMode);
    bar.setScannerMode(mode);
    QList<int> got;
    for (const QList<QVariant> &args : modes)
        got << args.first().value<IScannerMode>();
    QCOMPARE(got, emitted);
    QCOMPARE(bar.toolBox()->currentIndex(), index);
}

void TestDocScanBars::storedMergeDirection_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("upDown");
    QTest::newRow("1 up and down") << 1 << true;
    QTest::newRow("2 left and right") << 2 << false;
    QTest::newRow("0 shows left and right") << 0 << false;
    QTest::newRow("3 shows left and right") << 3 << false;
}

void TestDocScanBars::storedMergeDirection()
{
    QFETCH(int, stored);
    QFETCH(bool, upDown);
    // The bar takes the stored direction when it is built, so the global must be set first.
    g_docscanCardMergeDirection = stored;
    IDocScanLeftBar bar(nullptr, nullptr);
    // Button 11 stands for up and down, 12 for left and right. Exactly one is checked whatever is
    // stored: only 1 checks button 11, and any other value in the table checks 12.
    QCOMPARE(bar.isButtonChecked(11), upDown);
    QCOMPARE(bar.isButtonChecked(12), !upDown);
}

void TestDocScanBars::optionClicks_data()
{
    QTest::addColumn<int>("id");
    // The column carries the address of the option's global, so one test body can watch a
    // different variable in each row. Each address must be that of a bool, because optionClicks()
    // casts it back to one.
    QTest::addColumn<void *>("flag");
    QTest::newRow("hole filling") << 4 << static_cast<void *>(&g_docscanSinglepageAutoHoleFilling);
    QTest::newRow("black border") << 5 << static_cast<void *>(&g_docscanSinglepageRemoveBlackBorder);
    QTest::newRow("preview") << 6 << static_cast<void *>(&g_docscanSinglepagePreviewAfterScanning);
    QTest::newRow("trim") << 7 << static_cast<void *>(&g_docscanBookTrim);
    QTest::newRow("finger cots") << 8 << static_cast<void *>(&g_docscanBookFingerCots);
    QTest::newRow("ancient book") << 9 << static_cast<void *>(&g_docscanBookAncientBook);
    QTest::newRow("blank page") << 10 << static_cast<void *>(&g_docscanBookRemoveWhitePage);
}

// A click stores the new check state in the option's global; a click
// outside the bar's ids changes nothing.
void TestDocScanBars::optionClicks()
{
    QFETCH(int, id);
    QFETCH(void *, flag);
    bool &value = *static_cast<bool *>(flag);
    // The globals get known values before the bar is built, so the first click turns the option on
    // and the second turns it off, whatever an earlier row left behind.
    value = false;
    g_docscanType = 0;
    g_docscanCardMergeDirection = 1;
    IDocScanLeftBar bar(nullptr, nullptr);
    bar.getButton(id)->click();
    QVERIFY(value);
    bar.getButton(id)->click();
    QVERIFY(!value);

    // The direction starts at 1, so the 2 can only come from this click.
    bar.getButton(12)->click();
    QCOMPARE(g_docscanCardMergeDirection, 2);
    bar.getButton(3)->click();
    QCOMPARE(g_docscanType, 3);
    // Emits the bar's signal directly, since there is no need for a button with such an id. The
    // checks after it repeat the values left by the real clicks.
    emit bar.sgButtonClick(true, 14);
    emit bar.sgButtonClick(true, 99);
    QCOMPARE(g_docscanType, 3);
    QCOMPARE(g_docscanCardMergeDirection, 2);
    QVERIFY(!value);
}

QTEST_MAIN(TestDocScanBars)
#include "tst_docscanbars.moc"
