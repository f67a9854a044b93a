// The crop page with the workspace's real page list: margins per checked
// entry, typed or dragged on the board, in the page list's order.

#include <QtTest>

#include <QAbstractButton>
#include <QLineEdit>

#include "apprig.h"
#include "customui/document/icapturewidget.h"
#include "customui/document/idocument.h"
#include "customui/utils/iimglist.h"
#include "customui/utils/iimglistitem.h"
#include "iglobals.h"
#include "pipelinerig.h"

namespace {

using Margins = QList<QRect>;

// No picture is written to disk in these tests; the list entries consist of paths and this small
// image.
QImage thumb()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

// The margins of one entry are a pair: index 0 for the left page, index 1 for the right page.
// Single pages carry both as well.
Margins margins(const QRect &left, const QRect &right)
{
    return {left, right};
}

// The rectangles are no areas but four margins: x is left, y is top, width is right and height is
// bottom. The edits count differently: 0 top, 1 bottom, 2 left, 3 right. So QRect(25, 10, 30, 40)
// belongs to the edits 10, 40, 25, 30.
const QRect kZero(0, 0, 0, 0);

} // namespace

class TestCropPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resetZeroesEveryCheckedEntry();
    void typedMarginStoresForTheCurrentEntry();
    void boardDrag_data();
    void boardDrag();
    void dragWithoutCheckedEntryOnlyShowsTheValue();
    void showBaselinesFillsTheEdits();
    void baselinesFollowTheListOrder();
    void cuttingMethod();

private:
    // Entries: a spread, then single pages a, b, c; current row 1 (a).
    void fillList(const QStringList &checked);

    pipelinerig::PhotoFolders m_folders;
    // Belongs to the workspace and is shared by all tests, so it is emptied both before and after
    // each one.
    IImgList *m_list = nullptr;
    // Made without a parent, so cleanup has to delete it; QTest calls cleanup even after a failed
    // test.
    ICaptureWidget *m_page = nullptr;
    QString m_folder;
};

void TestCropPage::initTestCase()
{
    QVERIFY(kvtest::mainFrame());
    QVERIFY(kvtest::application()->getDocument());
    m_list = kvtest::application()->getDocument()->imgList();
    QVERIFY(m_list);
}

void TestCropPage::init()
{
    m_folder = m_folders.next();
    m_list->removeItems(false);
    m_page = new ICaptureWidget(kvtest::application(), nullptr);
}

void TestCropPage::cleanup()
{
    delete m_page;
    m_page = nullptr;
    m_list->removeItems(false);
}

void TestCropPage::fillList(const QStringList &checked)
{
    m_list->appendItem(thumb(), m_folder + "s-l.jpg", thumb(), m_folder + "s-r.jpg");
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        m_list->appendItem(thumb(), m_folder + name);
    // A spread is checked through the name of its left page, "s-l.jpg", because that is the path
    // its row reports. Rows afterwards: 0 the spread, 1 a, 2 b, 3 c.
    for (int row = 0; row < m_list->count(); ++row) {
        const QString path = m_list->rowItem(row)->path();
        m_list->rowItem(row)->setChecked(checked.contains(QFileInfo(path).fileName()));
    }
    m_list->setCurrentRow(1);
    // Guards the starting point of the tests: a is current, and a single page has an empty second
    // path.
    QCOMPARE(m_list->currentPaths(), (QStringList{m_folder + "a.jpg", QString()}));
}

void TestCropPage::resetZeroesEveryCheckedEntry()
{
    fillList({"s-l.jpg", "a.jpg", "c.jpg"});
    // Both values are set before the page is shown, since showing it is what has to bring
    // everything back to zero.
    m_page->edit(2)->setText("25");
    m_page->moveBaseline(5, 30, true, true);
    m_page->show();
    for (int side = 0; side < 4; ++side)
        QCOMPARE(m_page->edit(side)->text(), QString("0"));
    // Three pairs for three checked entries; the unchecked b has none.
    QCOMPARE(m_page->baselines(),
             (QList<Margins>{margins(kZero, kZero), margins(kZero, kZero), margins(kZero, kZero)}));
    QCOMPARE(m_page->leftFlags(), kZero);
}

void TestCropPage::typedMarginStoresForTheCurrentEntry()
{
    fillList({"s-l.jpg", "a.jpg", "c.jpg"});
    m_page->show();
    QSignalSpy spy(m_page, &ICaptureWidget::sgCaptureChange);
    m_page->edit(0)->setText("10");
    m_page->edit(1)->setText("40");
    m_page->edit(3)->setText("30");
    m_page->edit(2)->clear();
    // Sent as key strokes, because QLineEdit applies its validator to typed input but not to
    // setText.
    QTest::keyClicks(m_page->edit(2), "25");
    const QRect typed(25, 10, 30, 40);
    // A typed margin goes into both pages of the current entry and leaves the other checked
    // entries at zero.
    QCOMPARE(m_page->baselines(),
             (QList<Margins>{margins(kZero, kZero), margins(typed, typed), margins(kZero, kZero)}));
    QCOMPARE(spy.last().at(0).toStringList(), (QStringList{m_folder + "a.jpg", QString()}));
    QCOMPARE(spy.last().at(1).value<QList<QRect>>(), margins(typed, typed));
    // Letters and a fifth digit cannot be typed.
    QTest::keyClicks(m_page->edit(2), "x9");
    QCOMPARE(m_page->edit(2)->text(), QString("259"));
    QTest::keyClicks(m_page->edit(2), "99");
    QCOMPARE(m_page->edit(2)->text(), QString("2599"));
}

void TestCropPage::boardDrag_data()
{
    // The numbers run in groups of four, each in the order top, bottom, left, right: 1 to 4 lines
    // and 5 to 8 flags of the left page, 9 to 12 lines and 13 to 16 flags of the right page. The
    // edit is (number - 1) % 4, so 14 gives 13 % 4 = 1, the bottom edit.
    QTest::addColumn<int>("line");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("leftPage");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QRect>("current"); // the current entry's changed rectangle
    QTest::addColumn<QRect>("others");  // the same rectangle of the other entries
    QTest::addColumn<QRect>("flags");   // the flag rectangle of that page
    // Lines move the current entry only.
    QTest::newRow("top line") << 1 << 12.0 << true << false << 0 << "12" << QRect(0, 12, 0, 0) << kZero
                              << kZero;
    // The edit shows the dragged 5.5, while the stored margin drops the fraction and is 5.
    // Likewise 33.9 is stored as 33 further down.
    QTest::newRow("bottom line") << 2 << 5.5 << true << false << 1 << "5.5" << QRect(0, 0, 0, 5) << kZero
                                 << kZero;
    QTest::newRow("left line") << 3 << 7.0 << true << false << 2 << "7" << QRect(7, 0, 0, 0) << kZero
                               << kZero;
    QTest::newRow("right line, right page")
        << 12 << 9.0 << false << false << 3 << "9" << QRect(0, 0, 9, 0) << kZero << kZero;
    // Flags move every entry and the flag rectangle.
    QTest::newRow("top flag") << 5 << 20.0 << true << true << 0 << "20" << QRect(0, 20, 0, 0)
                              << QRect(0, 20, 0, 0) << QRect(0, 20, 0, 0);
    QTest::newRow("left flag") << 7 << 33.9 << true << true << 2 << "33.9" << QRect(33, 0, 0, 0)
                               << QRect(33, 0, 0, 0) << QRect(33, 0, 0, 0);
    QTest::newRow("right page's bottom flag")
        << 14 << 11.0 << false << true << 1 << "11" << QRect(0, 0, 0, 11) << QRect(0, 0, 0, 11)
        << QRect(0, 0, 0, 11);
    QTest::newRow("right page's right flag") << 16 << 4.0 << false << true << 3 << "4" << QRect(0, 0, 4, 0)
                                             << QRect(0, 0, 4, 0) << QRect(0, 0, 4, 0);
    // A flag's number without the flag, or a line's with it, shows the value only.
    QTest::newRow("flag number as line") << 6 << 8.0 << true << false << 1 << "8" << kZero << kZero << kZero;
    QTest::newRow("line number as flag") << 4 << 8.0 << true << true << 3 << "8" << kZero << kZero << kZero;
}

void TestCropPage::boardDrag()
{
    QFETCH(int, line);
    QFETCH(double, value);
    QFETCH(bool, leftPage);
    QFETCH(bool, flag);
    QFETCH(int, edit);
    QFETCH(QString, shown);
    QFETCH(QRect, current);
    QFETCH(QRect, others);
    QFETCH(QRect, flags);
    fillList({"s-l.jpg", "a.jpg", "c.jpg"});
    m_page->show();
    QSignalSpy spy(m_page, &ICaptureWidget::sgCaptureChange);
    m_page->moveBaseline(line, value, leftPage, flag);
    // Dragging changes the stored margins without sgCaptureChange, unlike typing into an edit.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_page->edit(edit)->text(), shown);
    const int index = leftPage ? 0 : 1;
    // The list holds the checked entries in row order: 0 the spread, 1 the current page a, 2 the
    // page c. Kept in a variable so that it can be compared again after the number out of range.
    const QList<Margins> all = m_page->baselines();
    QCOMPARE(all.at(1).at(index), current);
    QCOMPARE(all.at(0).at(index), others);
    QCOMPARE(all.at(2).at(index), others);
    QCOMPARE(all.at(1).at(1 - index), kZero);
    QCOMPARE(leftPage ? m_page->leftFlags() : m_page->rightFlags(), flags);
    QCOMPARE(leftPage ? m_page->rightFlags() : m_page->leftFlags(), kZero);
    // A number outside 1 to 16 changes nothing.
    m_page->moveBaseline(17, 99, leftPage, flag);
    QCOMPARE(m_page->baselines(), all);
    QCOMPARE(m_page->edit(edit)->text(), shown);
}

void TestCropPage::dragWithoutCheckedEntryOnlyShowsTheValue()
{
    // Nothing is checked, but row 1 is still current; a current entry alone gets no margins.
    fillList({});
    m_page->show();
    m_page->moveBaseline(5, 40, true, true);
    QCOMPARE(m_page->edit(0)->text(), QString("40"));
    QCOMPARE(m_page->leftFlags(), kZero);
    QVERIFY(m_page->baselines().isEmpty());
}

void TestCropPage::showBaselinesFillsTheEdits()
{
    fillList({"a.jpg", "c.jpg"});
    m_page->show();
    m_page->edit(0)->setText("1");
    m_page->edit(1)->setText("2");
    m_page->edit(2)->setText("3");
    m_page->edit(3)->setText("4");
    // Number 13 is the right page's top flag, so every checked entry gets a top margin of 6 on its
    // right page. The left rectangles keep what was typed.
    m_page->moveBaseline(13, 6, false, true);
    m_list->setCurrentRow(3);
    QSignalSpy spy(m_page, &ICaptureWidget::sgCaptureChange);
    m_page->showBaselines({m_folder + "c.jpg", QString()});
    QCOMPARE(spy.count(), 1);
    // The edits show the left page's margins. Entry c has 6 on the right page only, hence "0"
    // here, while the signal carries both rectangles.
    QCOMPARE(m_page->edit(0)->text(), QString("0"));
    QCOMPARE(spy.last().at(1).value<QList<QRect>>(), margins(kZero, QRect(0, 6, 0, 0)));
    QCOMPARE(spy.last().at(3).toRect(), QRect(0, 6, 0, 0));
    m_page->showBaselines({m_folder + "a.jpg", QString()});
    QCOMPARE((QStringList{m_page->edit(0)->text(), m_page->edit(1)->text(), m_page->edit(2)->text(),
                          m_page->edit(3)->text()}),
             (QStringList{"1", "2", "3", "4"}));
    // Showing the margins does not store them for the current entry (c).
    QCOMPARE(m_page->baselines().at(1).at(0), kZero);
    // An entry the page does not know changes nothing.
    spy.clear();
    // b is in the list but not checked, so the page holds no margins for it.
    m_page->showBaselines({m_folder + "b.jpg", QString()});
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_page->edit(0)->text(), QString("1"));
}

void TestCropPage::baselinesFollowTheListOrder()
{
    // Names whose order differs from the rows' order: z before m before a.
    m_list->appendItem(thumb(), m_folder + "z.jpg");
    m_list->appendItem(thumb(), m_folder + "m.jpg");
    m_list->appendItem(thumb(), m_folder + "a.jpg");
    for (int row = 0; row < 3; ++row)
        m_list->rowItem(row)->setChecked(true);
    m_page->show();
    // Each row gets its own number as top margin: z 1, m 2, a 3. Sorted by name the result would
    // be 3, 2, 1.
    for (int row = 0; row < 3; ++row) {
        m_list->setCurrentRow(row);
        m_page->edit(0)->setText(QString::number(row + 1));
    }
    QList<int> tops;
    for (const Margins &entry : m_page->baselines())
        tops << entry.first().top();
    QCOMPARE(tops, (QList<int>{1, 2, 3}));
}

void TestCropPage::cuttingMethod()
{
    m_page->show();
    // Cutting off, 1, is the choice of a freshly shown page; leaving blank is 0.
    QCOMPARE(m_page->cuttingMethod(), 1);
    m_page->getButton(ICaptureWidget::LeaveBlankId)->click();
    QCOMPARE(m_page->cuttingMethod(), 0);
    m_page->getButton(ICaptureWidget::CutOffId)->click();
    QCOMPARE(m_page->cuttingMethod(), 1);
}

KV_APP_TEST_MAIN(TestCropPage)
#include "tst_croppage.moc"
