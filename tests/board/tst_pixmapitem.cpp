/*
 * Checks how the board's picture item places a frame in its box and draws the watermark over it.
 * The tests drive the real item and compare its bounding rectangle with worked numbers, or its
 * painted pixels with a reference image drawn by hand with the same painter settings. The
 * watermark settings and the camera resolution are globals, so init() puts them back to a known
 * state before a test changes some of them. They must be set before the item is painted.
 */
#include <QGraphicsScene>
#include <QMutexLocker>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include "board/ipixmapitem.h"
#include "iglobals.h"
#include "service/iconfigureservice.h"

namespace {
// One flat colour, so scaling can't blur it and the pixel comparisons depend on placement alone.
// Its red of 40 also keeps it from passing for the red mark.
QImage plainFrame(QSize size)
{
    QImage frame(size, QImage::Format_ARGB32);
    frame.fill(QColor(40, 90, 160));
    return frame;
}

// The item painted into an image of the box's size.
QImage paintItem(IPixmapItem &item)
{
    QImage out(item.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. White is also the ground of the reference images, so
    // parts the item leaves uncovered compare equal.
    out.fill(Qt::white);
    QPainter painter(&out);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    return out;
}

// Sets a 4:3 resolution under its lock: 1600 gives 1600x1200. A width of 0 gives 0x0, the state
// before a camera has opened.
void setResolutionWidth(int width)
{
    QMutexLocker lock(&g_currentResolutionLock);
    g_currentResolution.size = QSize(width, width * 3 / 4);
}
} // namespace

class TestPixmapItem : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void boundingRect_data();
    void boundingRect();
    void watermarkAtScaledPointSize_data();
    void watermarkAtScaledPointSize();
    void noWatermark_data();
    void noWatermark();
    void geometryChangeAnnounced();
};

// QtTest runs this before each test function and each data row, so the values noWatermark() writes
// don't reach later rows. The service call comes first, so the assignments below have the last
// word on the globals.
void TestPixmapItem::init()
{
    IConfigureService::instance()->updateWatermark(false);
    g_watermarkEnable = true;
    g_watermarkDateEnable = false;
    g_watermarkContent = "KV";
    g_watermarkContentPos = 4;
    g_watermarkContentTransparent = 100;
    g_watermarkFontName = "Liberation Sans";
    g_watermarkFontPoint = 20;
    g_watermarkFontColor = "#ff0000";
    setResolutionWidth(1600);
}

void TestPixmapItem::boundingRect_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<QRectF>("expected");
    // The smaller of the two scale factors wins: 1000/1600 is 0.625 and 600/1200 is 0.5, so the
    // picture is 800x600. It starts at the box's top left corner and isn't centred.
    QTest::newRow("4:3 into a wide box")
        << QSize(1600, 1200) << QSize(1000, 600) << false << QRectF(0, 0, 800, 600);
    QTest::newRow("16:9 into a tall box")
        << QSize(1920, 1080) << QSize(640, 480) << false << QRectF(0, 0, 640, 360);
    QTest::newRow("small frame grows")
        << QSize(160, 120) << QSize(800, 600) << false << QRectF(0, 0, 800, 600);
    // A default QSize is -1x-1 and not valid, so boundingRect() skips setImage() for this row.
    QTest::newRow("no frame: the box") << QSize() << QSize(1000, 600) << false << QRectF(0, 0, 1000, 600);
    QTest::newRow("after clear: the box")
        << QSize(1600, 1200) << QSize(1000, 600) << true << QRectF(0, 0, 1000, 600);
}

void TestPixmapItem::boundingRect()
{
    QFETCH(QSize, frame);
    QFETCH(QSize, box);
    QFETCH(bool, cleared);
    QFETCH(QRectF, expected);
    IPixmapItem item(box);
    if (frame.isValid())
        item.setImage(plainFrame(frame));
    if (cleared)
        item.clear();
    QCOMPARE(item.boundingRect(), expected);
}

void TestPixmapItem::watermarkAtScaledPointSize_data()
{
    QTest::addColumn<int>("resolutionWidth");
    // An 800-wide picture of a 1600-wide camera draws the 20-point mark at
    // 10 points; before any camera opened the frame's own width counts.
    QTest::newRow("camera resolution") << 1600;
    // Both rows end at 10 points: 20 * 800 / 1600, where the 1600 is the camera's width or, with
    // 0, the frame's.
    QTest::newRow("no camera yet: frame width") << 0;
}

void TestPixmapItem::watermarkAtScaledPointSize()
{
    QFETCH(int, resolutionWidth);
    setResolutionWidth(resolutionWidth);
    IPixmapItem item(QSize(800, 600));
    const QImage frame = plainFrame(QSize(1600, 1200));
    item.setImage(frame);
    const QImage painted = paintItem(item);

    QImage reference(800, 600, QImage::Format_ARGB32);
    reference.fill(Qt::white);
    {
        // The block ends the painter before the image is compared. Hint, rectangle, font and
        // alignment must match the item's own drawing, since QCOMPARE on images tolerates no
        // differing pixel.
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(QRectF(0, 0, 800, 600), frame);
        QFont font(g_watermarkFontName, g_watermarkFontPoint);
        font.setPointSizeF(10);
        painter.setFont(font);
        painter.setPen(QColor("#ff0000"));
        painter.drawText(QRectF(0, 0, 800, 600), Qt::AlignTop | Qt::AlignRight, "KV");
    }
    QCOMPARE(painted, reference);
    // The mark is there at all: some red in the top right corner.
    bool red = false;
    // Guards against both images lacking the text, which would compare equal. White fails the blue
    // limit and the frame colour fails the red one, so only the mark can match.
    for (int y = 0; y < 30 && !red; ++y)
        for (int x = 760; x < 800 && !red; ++x)
            red = qRed(painted.pixel(x, y)) > 200 && qBlue(painted.pixel(x, y)) < 100;
    QVERIFY(red);
}

void TestPixmapItem::noWatermark_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("enabled");
    // Each row breaks one condition for the mark and keeps the others as init() set them.
    QTest::newRow("position 7") << 7 << "KV" << true;
    QTest::newRow("empty text") << 4 << "" << true;
    QTest::newRow("switched off") << 4 << "KV" << false;
}

void TestPixmapItem::noWatermark()
{
    QFETCH(int, position);
    QFETCH(QString, content);
    QFETCH(bool, enabled);
    g_watermarkContentPos = position;
    g_watermarkContent = content;
    g_watermarkEnable = enabled;
    IPixmapItem item(QSize(800, 600));
    const QImage frame = plainFrame(QSize(1600, 1200));
    item.setImage(frame);

    QImage reference(800, 600, QImage::Format_ARGB32);
    reference.fill(Qt::white);
    {
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(QRectF(0, 0, 800, 600), frame);
    }
    QCOMPARE(paintItem(item), reference);

    // Once cleared, the item paints neither frame nor mark and the white ground stays as it was.
    item.clear();
    QImage blank(800, 600, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    QCOMPARE(paintItem(item), blank);
}

// The scene learns of every change of the covered area, so no stale picture
// stays on the board.
void TestPixmapItem::geometryChangeAnnounced()
{
    QGraphicsScene scene(0, 0, 1000, 1000);
    // On the heap because the scene takes ownership in addItem() and deletes the item with itself.
    auto *item = new IPixmapItem(QSize(1000, 600));
    scene.addItem(item);
    item->setImage(plainFrame(QSize(1600, 1200)));
    QCOMPARE(scene.itemsBoundingRect(), QRectF(0, 0, 800, 600));
    item->setSize(QSize(500, 500));
    // 1600x1200 fits a 500x500 box at 500/1600, which gives 500x375. After clear() the whole box
    // counts again.
    QCOMPARE(scene.itemsBoundingRect(), QRectF(0, 0, 500, 375));
    item->clear();
    QCOMPARE(scene.itemsBoundingRect(), QRectF(0, 0, 500, 500));
}

QTEST_MAIN(TestPixmapItem)
#include "tst_pixmapitem.moc"
