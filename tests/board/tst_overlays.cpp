/*
 * Drives the two overlays above the picture, the scanner's boxes and guides and the document
 * camera's area, and checks what the board reports and what they paint. Most tests build an
 * OverlayRig, put the overlay into a state, send mouse steps and read the result back. Order
 * matters: the scanner takes a new state with a delay, so tests wait for it before dragging, and
 * the camera's state 2 clears the area, so an area meant to last is set afterwards. paintItem()
 * shows an overlay alone, without the picture under it.
 */
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include "board/iboardenum.h"
#include "board/item/ielementframe.h"
#include "board/item/ipictureelemnt.h"
#include "board/model/idoccameraitem.h"
#include "board/model/idoccameramodes.h"
#include "board/model/iscanneritem.h"
#include "boardrig.h"
#include "iglobals.h"

using boardrig::Rig;
using namespace KV_IBOARD_ENUM;

// Lets QtTest keep the list in a QVariant, as a column of its own type.
Q_DECLARE_METATYPE(QList<QRect>)

namespace {
// A 4:3 picture filling an 800 x 600 board.
struct OverlayRig : Rig
{
    // The size goes last, unlike in Rig, so that it can be left out. At 800 x 600 the 400 x 300
    // frame is shown at twice its size.
    explicit OverlayRig(int kind, int mode, QSize size = QSize(800, 600)) : Rig(kind, size, mode)
    {
        board->setVideoFrame(boardrig::quadrants(400, 300));
    }
};

// "drag x1 y1 x2 y2" and "click x y", separated by ";".
void play(Rig &rig, const QString &steps)
{
    // Trimming matters: after "; " a step starts with a blank, and split(' ') would give an empty
    // first word. Anything but "drag" is taken as a click, and each step needs its full set of
    // numbers.
    for (const QString &step : steps.split(';', Qt::SkipEmptyParts)) {
        const QStringList p = step.trimmed().split(' ');
        if (p.at(0) == "drag")
            rig.drag(QPoint(p.at(1).toInt(), p.at(2).toInt()), QPoint(p.at(3).toInt(), p.at(4).toInt()));
        else {
            const QPoint at(p.at(1).toInt(), p.at(2).toInt());
            rig.press(at);
            rig.release(at);
        }
    }
}

// Calls paint() directly, so the item's position and the scene play no part: image pixels are the
// item's own coordinates, and alpha 0 means nothing was painted there.
QImage paintItem(QGraphicsItem *item, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item->paint(&painter, &option, nullptr);
    return image;
}

// QRect::right() and bottom() are the last column and row inside, hence the <= in both loops. The
// rectangle has to lie within the image.
int inkedPixels(const QImage &image, const QRect &where)
{
    int n = 0;
    for (int y = where.top(); y <= where.bottom(); ++y)
        for (int x = where.left(); x <= where.right(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

} // namespace

class TestOverlays : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void scannerBoxes_data();
    void scannerBoxes();
    void scannerModeClearsAtOnce();
    void scannerStateTimerDiesWithItem();
    void scannerTips_data();
    void scannerTips();
    void scannerBookGuide();
    void doccameraDrags_data();
    void doccameraDrags();
    void doccameraNewAreaNotClamped();
    void doccameraDragLeavingPictureEnds();
    void doccameraAreaStateClears();
    void doccameraPortraitGuide();
    void doccameraFramesPicture();
};

void TestOverlays::initTestCase()
{
    g_scale = 1.0;
}

// A box is the plain difference of its two points: 100 to 105 is 5 wide. The close button sits
// above the box at its right end: for (200, 200, 100, 100) the last column is 299, so it starts at
// x 299 - 20 = 279 and y 200 - 20 = 180.
void TestOverlays::scannerBoxes_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<QRect>>("areas");
    QTest::newRow("4 pixels is a click") << "drag 100 100 104 140" << QList<QRect>{};
    QTest::newRow("5 pixels is a box") << "drag 100 100 105 140" << QList<QRect>{QRect(100, 100, 5, 40)};
    QTest::newRow("reversed drag, same area")
        << "drag 300 300 200 200" << QList<QRect>{QRect(200, 200, 100, 100)};
    // The close button of (200, 200, 100, 100): (279, 180, 20, 20).
    QTest::newRow("the cross removes") << "drag 200 200 300 300; click 290 190" << QList<QRect>{};
    QTest::newRow("inside does nothing")
        << "drag 200 200 300 300; click 250 250" << QList<QRect>{QRect(200, 200, 100, 100)};
    // Both boxes end at column 299 and start at y 200, so both buttons would be at (279, 180), and
    // the later box takes the place of the earlier.
    QTest::newRow("a shared button replaces")
        << "drag 100 200 300 300; drag 200 200 300 260" << QList<QRect>{QRect(200, 200, 100, 60)};
    // The buttons are at x 479, 179 and 329, so the boxes come back as second, third, first.
    QTest::newRow("ordered by button x")
        << "drag 400 100 500 200; drag 100 100 200 200; drag 250 300 350 400"
        << QList<QRect>{QRect(100, 100, 100, 100), QRect(250, 300, 100, 100), QRect(400, 100, 100, 100)};
    // Its button stays inside the picture, where it can be clicked.
    QTest::newRow("a box at the top edge can be removed")
        << "drag 100 0 200 80; click 190 5" << QList<QRect>{};
}

void TestOverlays::scannerBoxes()
{
    QFETCH(QString, steps);
    QFETCH(QList<QRect>, areas);
    OverlayRig rig(IBoard::BoardKindScanner, ModeScanner);
    rig.board->setScannerItemMode(6);
    auto *item = dynamic_cast<IScannerItem *>(rig.board->scannerItem());
    // Boxes are drawn in state 6, which arrives with a delay; dragging without this wait would
    // meet the old state.
    QTRY_COMPARE(item->mode(), 6);
    play(rig, steps);
    QCOMPARE(rig.board->scannerAreas(), areas);
    if (QTest::currentDataTag() == QString("ordered by button x"))
        boardrig::screenshot(&rig.host, "scanner-boxes");
}

void TestOverlays::scannerModeClearsAtOnce()
{
    OverlayRig rig(IBoard::BoardKindScanner, ModeScanner);
    rig.board->setScannerItemMode(6);
    auto *item = dynamic_cast<IScannerItem *>(rig.board->scannerItem());
    QTRY_COMPARE(item->mode(), 6);
    play(rig, "drag 100 100 200 200");
    rig.board->setScannerItemMode(5);
    QTRY_COMPARE(item->mode(), 5);
    // The boxes survive other states, go at once when 6 is set again, and the
    // state itself follows 100 ms later.
    QCOMPARE(rig.board->scannerAreas().size(), 1);
    QElapsedTimer clock;
    clock.start();
    rig.board->setScannerItemMode(6);
    QVERIFY(rig.board->scannerAreas().isEmpty());
    // No events have been handled since the call, so the timer cannot have fired yet.
    QCOMPARE(item->mode(), 5);
    QTRY_COMPARE(item->mode(), 6);
    // A little less than the delay, as a Qt timer may fire slightly early.
    QVERIFY(clock.elapsed() >= 90);
}

void TestOverlays::scannerStateTimerDiesWithItem()
{
    // Two items get the same delayed state; one is gone before it is due.
    auto *gone = new IScannerItem(nullptr, QSize(100, 100));
    IScannerItem kept(nullptr, QSize(100, 100));
    // The item to be deleted starts first, so its change is due no later than that of the kept
    // one.
    gone->setMode(5);
    kept.setMode(5);
    delete gone;
    QCOMPARE(kept.mode(), 4);
    // Once the kept item has its state, the gone one's change was due too: had
    // it run, it wrote into freed memory, which the sanitizer build reports.
    QTRY_COMPARE_WITH_TIMEOUT(kept.mode(), 5, 10000);
}

// In state 7 tips 0 and 2 bring up a text and tip 3 does not; state 4 shows none even with tip 2.
void TestOverlays::scannerTips_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("text");
    QTest::newRow("certificate, tip 0") << 7 << 0 << true;
    QTest::newRow("certificate, tip 2") << 7 << 2 << true;
    QTest::newRow("certificate, tip 3") << 7 << 3 << false;
    QTest::newRow("document") << 4 << 2 << false;
}

void TestOverlays::scannerTips()
{
    QFETCH(int, state);
    QFETCH(int, tip);
    QFETCH(bool, text);
    OverlayRig rig(IBoard::BoardKindScanner, ModeScanner);
    auto *item = dynamic_cast<IScannerItem *>(rig.board->scannerItem());
    rig.board->setScannerItemMode(state);
    rig.board->setItemTip(tip);
    QTRY_COMPARE(item->mode(), state);
    QCOMPARE(item->tip(), tip);
    const QImage image = paintItem(item, QSize(800, 600));
    QCOMPARE(inkedPixels(image, QRect(0, 250, 800, 100)) > 100, text);
    if (state == 7 && tip == 2) {
        // The split prompt is wider than the face-up one: a text of its own.
        item->setTip(0);
        QVERIFY(paintItem(item, QSize(800, 600)) != image);
        item->setTip(2);
        boardrig::screenshot(&rig.host, "scanner-certificate-tip2");
    }
}

void TestOverlays::scannerBookGuide()
{
    OverlayRig rig(IBoard::BoardKindScanner, ModeScanner);
    auto *item = dynamic_cast<IScannerItem *>(rig.board->scannerItem());
    rig.board->setScannerItemMode(5);
    QTRY_COMPARE(item->mode(), 5);
    const QImage image = paintItem(item, QSize(800, 600));
    // The spine line of the guide runs down the middle.
    QVERIFY(inkedPixels(image, QRect(398, 200, 4, 200)) > 100);
    boardrig::screenshot(&rig.host, "scanner-book-guide");
}

// A QRect made from two points includes both, so the new area is 201 x 151, one more each way than
// a scanner box. Drawn from (300, 250) to (100, 100) the sides are -199 and -149; made positive,
// they give columns 102 to 300 and rows 102 to 250.
void TestOverlays::doccameraDrags_data()
{
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("a new area") << QRect(0, 0, 0, 0) << QPoint(100, 100) << QPoint(300, 250)
                                << QRect(QPoint(100, 100), QPoint(300, 250));
    // Up and to the left: positive sides about the same centre.
    QTest::newRow("up left, normalised")
        << QRect(0, 0, 0, 0) << QPoint(300, 250) << QPoint(100, 100) << QRect(102, 102, 199, 149);
    // The area covers columns 200 to 399 and rows 200 to 299. The grabbed corner follows the
    // pointer, the opposite one at (399, 299) stays.
    QTest::newRow("top-left corner") << QRect(200, 200, 200, 100) << QPoint(200, 200) << QPoint(150, 170)
                                     << QRect(QPoint(150, 170), QPoint(399, 299));
    // An edge moves along one axis, so the 10 pixels down are ignored.
    QTest::newRow("right edge") << QRect(200, 200, 200, 100) << QPoint(399, 250) << QPoint(450, 260)
                                << QRect(QPoint(200, 200), QPoint(450, 299));
    QTest::newRow("move") << QRect(200, 200, 200, 100) << QPoint(300, 250) << QPoint(350, 200)
                          << QRect(250, 150, 200, 100);
    // Moving by 190 would put the left side at 690. It stops at 601, where the last column, 601 +
    // 199, is 800, the width of the picture.
    QTest::newRow("move stops at the right edge, size kept")
        << QRect(500, 200, 200, 100) << QPoint(600, 250) << QPoint(790, 250) << QRect(601, 200, 200, 100);
}

void TestOverlays::doccameraDrags()
{
    QFETCH(QRect, start);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, expected);
    OverlayRig rig(IBoard::BoardKindDoccamera, ModeDoccamera);
    rig.board->setDoccameraItemMode(2);
    // Set after the mode, because entering state 2 clears the area.
    rig.board->setDoccameraArea(start);
    // Hovering picks the handle, as the pointer does before a press.
    rig.move(from, Qt::NoButton);
    rig.drag(from, to);
    QCOMPARE(rig.board->doccameraArea(), QPolygonF(QRectF(expected)));
    auto *item = dynamic_cast<IDoccameraItem *>(rig.board->doccameraItem());
    QCOMPARE(item->dragKind(), 0);
    if (QTest::currentDataTag() == QString("a new area"))
        boardrig::screenshot(&rig.host, "doccamera-area");
}

void TestOverlays::doccameraNewAreaNotClamped()
{
    // The item is called directly, because through the rig a drag ends where it leaves the
    // picture. Given points outside, a new area takes them as they are, up to (900, 700) on 800 x
    // 600, whereas a moved area is stopped.
    IBoard board(IBoard::BoardKindDoccamera);
    IDoccameraItem item(&board, QSize(800, 600));
    item.setMode(2);
    auto at = [](QPoint p, QEvent::Type type) {
        QMouseEvent e(type, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        return std::make_unique<IDeviceEventArgs>(QPointF(p), &e, 175);
    };
    item.pressAt(at(QPoint(700, 500), QEvent::MouseButtonPress).get());
    item.moveTo(at(QPoint(900, 700), QEvent::MouseMove).get());
    item.finishDrag();
    QCOMPARE(item.area(), QRect(QPoint(700, 500), QPoint(900, 700)));
}

// A drag that leaves the picture ends where it was last inside: the next
// hover does not drag on.
void TestOverlays::doccameraDragLeavingPictureEnds()
{
    // At 600 high the 4:3 picture is 800 wide, so part of this board stays bare and (900, 450) is
    // off the picture.
    OverlayRig rig(IBoard::BoardKindDoccamera, ModeDoccamera, QSize(1000, 600));
    rig.board->setDoccameraItemMode(2);
    auto *item = dynamic_cast<IDoccameraItem *>(rig.board->doccameraItem());
    rig.move(QPoint(700, 300), Qt::NoButton);
    rig.press(QPoint(700, 300));
    rig.move(QPoint(780, 380));
    rig.move(QPoint(900, 450));
    rig.release(QPoint(950, 450));
    QCOMPARE(item->area(), QRect(QPoint(700, 300), QPoint(780, 380)));
    QCOMPARE(item->dragKind(), 0);
    rig.move(QPoint(100, 100), Qt::NoButton);
    QCOMPARE(item->area(), QRect(QPoint(700, 300), QPoint(780, 380)));
}

// The order of the first calls is the point: an area set before state 2 must be gone after it, in
// the item and on the board alike.
void TestOverlays::doccameraAreaStateClears()
{
    OverlayRig rig(IBoard::BoardKindDoccamera, ModeDoccamera);
    auto *item = dynamic_cast<IDoccameraItem *>(rig.board->doccameraItem());
    rig.board->setDoccameraArea(QRect(10, 10, 100, 100));
    rig.board->setDoccameraItemMode(2);
    QCOMPARE(item->area(), QRect(0, 0, 0, 0));
    QCOMPARE(item->cursor().shape(), Qt::CrossCursor);
    QVERIFY(rig.board->doccameraArea().boundingRect().isEmpty());
    // The prompt shows without an area; with one the outside is dimmed.
    QImage image = paintItem(item, QSize(800, 600));
    QVERIFY(inkedPixels(image, QRect(0, 40, 800, 40)) > 100);
    QCOMPARE(qAlpha(image.pixel(400, 400)), 0);
    rig.board->setDoccameraArea(QRect(100, 200, 300, 200));
    image = paintItem(item, QSize(800, 600));
    // The area covers columns 100 to 399 and rows 200 to 399. (700, 500) is outside and gets the
    // dimming of alpha 150; (250, 300) is inside and stays clear.
    QCOMPARE(qAlpha(image.pixel(700, 500)), 150);
    QCOMPARE(qAlpha(image.pixel(250, 300)), 0);
    rig.board->setDoccameraItemMode(1);
    QCOMPARE(item->cursor().shape(), Qt::ArrowCursor);
}

void TestOverlays::doccameraPortraitGuide()
{
    OverlayRig rig(IBoard::BoardKindDoccamera, ModeDoccamera, QSize(1920, 1080));
    rig.board->setVideoFrame(boardrig::quadrants(1920, 1080));
    auto *item = dynamic_cast<IDoccameraItem *>(rig.board->doccameraItem());
    QCOMPARE(item->size(), QSize(1920, 1080));
    rig.board->setDoccameraItemMode(3);
    // The guide is centred on the bottom edge: 552 pixels are free on its left, 1920 - 552 - 815 =
    // 553 on its right, and 210 + 870 = 1080.
    QCOMPARE(item->portraitGuideRect(), QRect(552, 210, 815, 870));
    const QImage image = paintItem(item, QSize(1920, 1080));
    QCOMPARE(inkedPixels(image, QRect(0, 0, 540, 1080)), 0);
    QVERIFY(inkedPixels(image, QRect(552, 210, 815, 870)) > 1000);
}

// The frame belongs to a finished click: a press alone must not show it, the release does,
// selected and holding just the picture.
void TestOverlays::doccameraFramesPicture()
{
    OverlayRig rig(IBoard::BoardKindDoccamera, ModeDoccamera);
    QImage picture(160, 120, QImage::Format_ARGB32);
    picture.fill(Qt::magenta);
    rig.board->setPictureImage(true, picture);
    IPictureElemnt *element = rig.board->pictureElement();
    const QPoint on = rig.board->mapFromScene(element->sceneBoundingRect().center());
    rig.press(on);
    IElementFrame *frame = rig.board->elementFrame();
    QVERIFY(!frame->isVisible());
    rig.release(on);
    QVERIFY(frame->isVisible());
    QVERIFY(frame->isSelected());
    QCOMPARE(frame->items(), QList<QGraphicsItem *>{element});
    boardrig::screenshot(&rig.host, "doccamera-picture-framed");
    // A press on empty picture hides the frame again.
    rig.press(QPoint(50, 50));
    rig.release(QPoint(50, 50));
    QVERIFY(!frame->isVisible());
}

QTEST_MAIN(TestOverlays)
#include "tst_overlays.moc"
