// The document board on a real display: pages as they are, the previews of
// the tool pages on rendered pictures with known pixels, zoom and pan.
#include <QtTest>

#include <QGraphicsScene>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "customui/document/idocumentboard.h"
#include "customui/document/idocumentitem.h"
#include "iglobals.h"
#include "screenshots.h"
#include "tifflayouts.h"
#include "transparentsheet.h"

// The macro has to stand at global scope, outside any namespace. It makes the type known to the
// meta type system, through which addColumn and QFETCH store and read a column's values.
Q_DECLARE_METATYPE(kvtest::TiffLayout)

#include <opencv2/imgcodecs.hpp>

namespace {

// Format_RGB32 keeps no alpha, so a page made here is opaque whatever colour is passed.
QImage picture(const QColor &colour, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// Qt Test finds the private slots through the meta object and runs init and cleanup around each
// test function, and again around each data row, so no test sees the board or the files of the one
// before. A slot ending in _data fills the table for the test of the same name.
class TestDocumentBoard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void onePageFitsTwoPagesFillHalves();
    void transparencyShowsAsOnPaper_data();
    void transparencyShowsAsOnPaper();
    void twoTiffPagesHaveNoEmptyRows_data();
    void twoTiffPagesHaveNoEmptyRows();
    void filterPreview_data();
    void filterPreview();
    void colourBalancePreview_data();
    void colourBalancePreview();
    void colourBalanceOfTwoPagesTakesTheLeftSize();
    void rotationPreview_data();
    void rotationPreview();
    void unifiedLayout();
    void zoomLimits();
    void panMovesTheView();
    void watermarkPreviewKeepsItsSizeOnResize();
    void cropDrag_data();
    void cropDrag();
    void cropMarginsPlaceTheLines();
    void cropOfAnUnreadablePage();

private:
    // Writes a page of one colour into the test's directory and returns its path. A name used
    // twice in one test overwrites the first file.
    QString file(const QString &name, const QColor &colour, const QSize &size);

    // Owned by the test and deleted in cleanup, which also removes the files written into it.
    QTemporaryDir *m_dir = nullptr;
    // The top-level window that owns the board. Tests resize this, not the board, and the layout
    // passes the size on.
    QWidget *m_host = nullptr;
    // Belongs to m_host as its child, so cleanup must not delete it separately.
    IDocumentBoard *m_board = nullptr;
};

void TestDocumentBoard::init()
{
    // A global outlives a test, so it is set again before each board is built. The expected pixel
    // positions below are written for this scale.
    g_scale = 1.0;
    m_dir = new QTemporaryDir;
    m_host = new QWidget;
    // With the layout's margins at 0 the board fills this size exactly. That is why the tests can
    // use (400, 300) as the middle of the view and 800 x 600 as the item's size.
    m_host->resize(800, 600);
    auto *layout = new QVBoxLayout(m_host);
    layout->setContentsMargins(0, 0, 0, 0);
    m_board = new IDocumentBoard(nullptr, m_host);
    layout->addWidget(m_board);
    m_host->show();
    // Grabs and mouse positions need a board that the layout has already sized, so no test starts
    // before the window is on the display.
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
}

void TestDocumentBoard::cleanup()
{
    // Deleting the host deletes the board as well. It goes before the directory, so the board
    // never outlives the files it was given.
    delete m_host;
    delete m_dir;
}

QString TestDocumentBoard::file(const QString &name, const QColor &colour, const QSize &size)
{
    const QString path = m_dir->filePath(name);
    // The suffix of the name picks the format. The tests use .png, which is lossless, so they can
    // compare colours exactly instead of within a tolerance.
    picture(colour, size).save(path);
    return path;
}

void TestDocumentBoard::onePageFitsTwoPagesFillHalves()
{
    const QString tall = file("tall.png", Qt::red, QSize(300, 600));
    m_board->showImages(tall, QString());
    IDocumentItem *item = m_board->pageItem();
    // The item covers the whole board, not just the page. At 600 high the page needs no scaling,
    // so it keeps its 300 x 600 and leaves 250 pixels free on each side.
    QCOMPARE(item->itemSize(), QSize(800, 600));
    QCOMPARE(item->leftImage().size(), QSize(300, 600));
    QVERIFY(item->rightImage().isNull());
    // Shown in the middle of the view.
    const QImage shot = m_board->grab().toImage();
    QCOMPARE(shot.pixelColor(400, 300), QColor(Qt::red));
    // x = 100 lies in the free strip left of the page, which starts at 250, so the board's own
    // grey shows there.
    QCOMPARE(shot.pixelColor(100, 300), QColor(210, 210, 210));
    kvtest::screenshot(m_host, "board-one-page");

    m_board->showImages(tall, file("wide.png", Qt::blue, QSize(600, 300)));
    // Two pages share the width with a gap of 10: (800 - 10) / 2 = 395. Both are stretched to that
    // half, the tall one and the wide one alike, so neither keeps its aspect.
    QCOMPARE(item->leftImage().size(), QSize(395, 600));
    QCOMPARE(item->rightImage().size(), QSize(395, 600));
    const QImage two = m_board->grab().toImage();
    QCOMPARE(two.pixelColor(200, 300), QColor(Qt::red));
    QCOMPARE(two.pixelColor(600, 300), QColor(Qt::blue));
}

void TestDocumentBoard::transparencyShowsAsOnPaper_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("PNG with alpha") << "sheet.png";
    QTest::newRow("grey TIFF with alpha") << "sheet.tif";
}

// A page with transparent parts shows them as its exports and its print
// do, on white paper: not the board's grey, not the colours hidden under
// them.
void TestDocumentBoard::transparencyShowsAsOnPaper()
{
    QFETCH(QString, name);
    const QString path = m_dir->filePath(name);
    if (name.endsWith(".png")) {
        QVERIFY(cv::imwrite(path.toStdString(), kvtest::transparentSheet()));
    } else {
        QVERIFY(kvtest::writeTiffPicture(path, kvtest::greySheetWithAlpha(48)));
    }
    m_board->showImages(path, QString());
    const QImage shot = m_board->grab().toImage();
    // The part after the first dot, png or tif, goes into the name, so the two rows do not
    // overwrite each other's screenshot.
    kvtest::screenshot(m_host, "board-transparent-" + name.section('.', 1));
    // The sheet fills the view's width: its thirds at a sixth, a half and
    // five sixths of it.
    const int y = shot.height() / 2;
    QCOMPARE(shot.pixelColor(shot.width() / 6, y), QColor(Qt::white));
    const QColor middle = shot.pixelColor(shot.width() / 2, y);
    // The bounds shut out the wrong backgrounds as well as a wrong blend: plain paper would give
    // 255, the board's grey 210 and black 0.
    QVERIFY2(middle.green() > 120 && middle.green() < 200, qPrintable(middle.name()));
}

void TestDocumentBoard::twoTiffPagesHaveNoEmptyRows_data()
{
    QTest::addColumn<kvtest::TiffLayout>("layout");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour"); // the page's, at a level of 0.4
    const QColor grey(102, 102, 102);
    // Here the three channels lie in separate planes instead of side by side in each pixel, so a
    // reader has to gather one pixel from three places.
    kvtest::TiffLayout planes = kvtest::layout(3, 16, PHOTOMETRIC_RGB);
    planes.planar = PLANARCONFIG_SEPARATE;
    kvtest::TiffLayout strips = kvtest::layout(1, 8);
    // 400 rows in strips of 7 make 57 full strips and a last one with a single row, so the end of
    // the picture does not fall on a strip's border.
    strips.rowsPerStrip = 7;
    QTest::newRow("grey 1024 x 768") << kvtest::layout(1, 8) << QSize(1024, 768) << grey;
    QTest::newRow("grey 1000 x 400") << kvtest::layout(1, 8) << QSize(1000, 400) << grey;
    QTest::newRow("grey 1000 x 400 in strips of 7 rows") << strips << QSize(1000, 400) << grey;
    // Red is 0.4 of 255, which is 102, and green and blue are half of that. The unequal channels
    // would show a red plane put in the wrong place.
    QTest::newRow("16-bit RGB in planes 1000 x 400") << planes << QSize(1000, 400) << QColor(102, 51, 51);
    QTest::newRow("colour palette and alpha 1024 x 768")
        << kvtest::layout(2, 8, PHOTOMETRIC_PALETTE) << QSize(1024, 768) << grey;
    // The only row that grows in width and shrinks in height: 400 becomes 595 and 1000 becomes
    // 800. The others go the opposite way.
    QTest::newRow("grey and alpha 400 x 1000") << kvtest::layout(2, 8) << QSize(400, 1000) << grey;
}

// Two TIFF pages on a board of 1200 x 800, each laid into half of it, its
// aspect not kept: a page narrower there and taller, or wider and lower,
// shows its own colour in every row and column, no row left black.
void TestDocumentBoard::twoTiffPagesHaveNoEmptyRows()
{
    QFETCH(kvtest::TiffLayout, layout);
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    m_host->resize(1200, 800);
    // The new size reaches the board through the event loop. Without this wait the pages could
    // still be laid out for 800 x 600.
    QTRY_COMPARE(m_board->size(), QSize(1200, 800));
    const QString path = m_dir->filePath("page.tif");
    QVERIFY(kvtest::writeTiffLayout(path, layout, quint32(size.width()), quint32(size.height()), 0.4, 0.4));
    // The same file serves as both pages, so checking the left one pixel by pixel is enough.
    m_board->showImages(path, path);
    IDocumentItem *item = m_board->pageItem();
    const QImage left = item->leftImage();
    // On this board the half is (1200 - 10) / 2 = 595 wide and 800 high.
    QCOMPARE(left.size(), QSize((item->itemSize().width() - 10) / 2, item->itemSize().height()));
    int rowsOff = 0, firstOff = -1;
    for (int y = 0; y < left.height(); ++y) {
        bool off = false;
        // One wrong pixel settles the row, so the scan of that row ends there.
        for (int x = 0; x < left.width() && !off; ++x) {
            const QColor shown = left.pixelColor(x, y);
            // A difference of 2 levels per channel is allowed for rounding in conversion and
            // scaling. Alpha has no tolerance: the page must be fully opaque.
            off = std::abs(shown.red() - colour.red()) > 2 || std::abs(shown.green() - colour.green()) > 2 ||
                  std::abs(shown.blue() - colour.blue()) > 2 || shown.alpha() != 255;
        }
        // The count goes up for every wrong row, but it is compared before it is raised, so
        // firstOff is set at the first one only.
        if (off && rowsOff++ == 0)
            firstOff = y;
    }
    // Taken before the check, which leaves the function when it fails, so a failing row still
    // leaves its picture behind.
    kvtest::screenshot(m_host, "board-two-tiff-pages-" + QString(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY2(rowsOff == 0, qPrintable(QString("%1 rows not the page's colour, the first %2: %3")
                                          .arg(rowsOff)
                                          .arg(firstOff)
                                          .arg(left.pixelColor(0, std::max(0, firstOff)).name())));
    // On the board too, between the pages' middles.
    const QImage shot = m_board->grab().toImage();
    // A quarter of the width is x = 300, well inside the left page, which ends before 595.
    const QColor middle = shot.pixelColor(shot.width() / 4, shot.height() / 2);
    QVERIFY2(std::abs(middle.red() - colour.red()) <= 2, qPrintable(middle.name()));
}

void TestDocumentBoard::filterPreview_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("grey");
    // The ids do not follow the order of the rows: 0 keeps the colours, 1 is black and white, 2 is
    // grey. An id outside these gives no picture at all, not the unfiltered page.
    QTest::newRow("colour") << 0 << true << false;
    QTest::newRow("grey") << 2 << true << true;
    QTest::newRow("black and white") << 1 << true << true;
    QTest::newRow("unknown id") << 7 << false << false;
}

void TestDocumentBoard::filterPreview()
{
    QFETCH(int, filter);
    QFETCH(bool, shown);
    QFETCH(bool, grey);
    // A page name a locale could not spell in 8 bits.
    const QString page = file("页面.png", QColor(200, 60, 30), QSize(400, 300));
    m_board->previewFilter(filter, page, QString());
    const QImage left = m_board->pageItem()->leftImage();
    QCOMPARE(!left.isNull(), shown);
    if (!shown)
        return;
    const QColor c = left.pixelColor(left.width() / 2, left.height() / 2);
    // The page's channels are 200, 60 and 30, so equal channels can only come from a filter that
    // removed the colour. Grey and black and white both pass as equal.
    QCOMPARE(c.red() == c.green() && c.green() == c.blue(), grey);
    if (!grey)
        QCOMPARE(c, QColor(200, 60, 30));
}

void TestDocumentBoard::colourBalancePreview_data()
{
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");
    // The place in the list decides the meaning: the first value is exposure, the fourth contrast.
    // Exposure adds 10 levels per step, so 3 turns 100 into 130. Contrast 10 doubles: 100 becomes
    // 200, while 200 would become 400 and stops at 255.
    QTest::newRow("all zero") << QList<int>{0, 0, 0, 0, 0} << 100 << 100;
    QTest::newRow("contrast 10 doubles") << QList<int>{0, 0, 0, 10, 0} << 100 << 200;
    QTest::newRow("contrast 10 saturates") << QList<int>{0, 0, 0, 10, 0} << 200 << 255;
    QTest::newRow("exposure 3 adds 30") << QList<int>{3, 0, 0, 0, 0} << 100 << 130;
}

void TestDocumentBoard::colourBalancePreview()
{
    QFETCH(QList<int>, values);
    QFETCH(int, input);
    QFETCH(int, output);
    // Twice the board in both directions, so that the preview has something to reduce.
    const QString page = file("grey.png", QColor(input, input, input), QSize(1600, 1200));
    m_board->previewParameters(values, page, QString());
    const QImage left = m_board->pageItem()->leftImage();
    // Reduced to the board before the work.
    QCOMPARE(left.size(), QSize(800, 600));
    QCOMPARE(left.pixelColor(400, 300), QColor(output, output, output));
}

void TestDocumentBoard::colourBalanceOfTwoPagesTakesTheLeftSize()
{
    // The left page fits the board at its own 300 x 600, and the right one is forced to the same
    // size although it is a wide page. This differs from showImages, which gives each page 395 x
    // 600.
    m_board->previewParameters({0, 0, 0, 0, 0}, file("l.png", Qt::red, QSize(300, 600)),
                               file("r.png", Qt::blue, QSize(600, 300)));
    const IDocumentItem *item = m_board->pageItem();
    QCOMPARE(item->leftImage().size(), QSize(300, 600));
    QCOMPARE(item->rightImage().size(), item->leftImage().size());
}

void TestDocumentBoard::rotationPreview_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("fine");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QSize>("itemSize");
    QTest::addColumn<double>("m11");
    QTest::addColumn<double>("m22");
    // The angle is the direction's quarter turns plus the fine degrees, kept below 360: 270 + 30 =
    // 300, and 270 + 90 = 360 becomes 0. The item's sides swap only at exactly 90 or 270. m11 and
    // m22 are the cosine of the angle, 0.5 at 60 and at 300; a flip leaves the angle at 0 and
    // turns the sign of one of them.
    QTest::newRow("no change") << 0 << 0 << 0.0 << QSize(800, 600) << 1.0 << 1.0;
    QTest::newRow("clockwise") << 1 << 0 << 90.0 << QSize(600, 800) << 0.0 << 0.0;
    QTest::newRow("counter-clockwise") << 2 << 0 << 270.0 << QSize(600, 800) << 0.0 << 0.0;
    QTest::newRow("half turn") << 3 << 0 << 180.0 << QSize(800, 600) << -1.0 << -1.0;
    QTest::newRow("clockwise, -30") << 1 << -30 << 60.0 << QSize(800, 600) << 0.5 << 0.5;
    QTest::newRow("counter-clockwise, +30") << 2 << 30 << 300.0 << QSize(800, 600) << 0.5 << 0.5;
    QTest::newRow("full turn wraps to 0") << 2 << 90 << 0.0 << QSize(800, 600) << 1.0 << 1.0;
    QTest::newRow("flip vertically") << 4 << 0 << 0.0 << QSize(800, 600) << 1.0 << -1.0;
    QTest::newRow("flip horizontally") << 5 << 0 << 0.0 << QSize(800, 600) << -1.0 << 1.0;
}

void TestDocumentBoard::rotationPreview()
{
    QFETCH(int, direction);
    QFETCH(int, fine);
    QFETCH(double, angle);
    QFETCH(QSize, itemSize);
    QFETCH(double, m11);
    QFETCH(double, m22);
    m_board->previewRotation(direction, fine, file("p.png", Qt::green, QSize(200, 100)), QString());
    // Clockwise and counter-clockwise have the same m11 and m22, so this angle is what tells them
    // apart.
    QCOMPARE(m_board->rotation(), angle);
    QCOMPARE(m_board->pageItem()->itemSize(), itemSize);
    const QTransform t = m_board->transform();
    QVERIFY2(qAbs(t.m11() - m11) < 1e-9 && qAbs(t.m22() - m22) < 1e-9,
             qPrintable(QString("%1 %2").arg(t.m11()).arg(t.m22())));
    // Turning changes the view's matrix, but it must not count as zoom: m11 may be 0 or 0.5 here
    // while the zoom stays 1.
    QCOMPARE(m_board->zoom(), 1.0);
    // The page stays in the middle of the view.
    QCOMPARE(m_board->grab().toImage().pixelColor(400, 300), QColor(Qt::green));
}

void TestDocumentBoard::unifiedLayout()
{
    // A4 at 300 dpi (2480 x 3507 pixels), picture 1000 x 500 centred, as is.
    const QStringList values{"210", "297", "300", "#ffffff", "1", "1", "0"};
    m_board->previewUnifiedFormat(values, file("pic.png", Qt::red, QSize(1000, 500)), QString());
    const IDocumentItem *item = m_board->pageItem();
    QCOMPARE(item->mode(), int(IDocumentItem::UnifiedMode));
    QCOMPARE(item->leftArea(), QRect(0, 0, 600, 600));
    const QRect paper = item->leftPaper();
    // The paper takes the full height of 600, so its width is 600 * 210 / 297 = 424, and (600 -
    // 424) / 2 = 88 centres it in the area.
    QCOMPARE(paper, QRect(88, 0, 424, 600));
    const QRect picture =
        const_cast<IDocumentItem *>(item)->unifiedImageRect(paper, item->leftImage().size());
    // The same place on the paper as the written page: (740, 1503) of 2480.
    const double r = 2480.0 / paper.width();
    QVERIFY(qAbs((picture.x() - paper.x()) * r - 740) < 2 * r);
    QVERIFY(qAbs((picture.y() - paper.y()) * r - 1503) < 2 * r);
    QVERIFY(qAbs(picture.width() * r - 1000) < 2 * r);
    const QImage shot = m_board->grab().toImage();
    // Goes from the item through the scene to the view, because item coordinates need not equal
    // positions in the grabbed picture.
    const auto at = [&](const QPoint &p) {
        return shot.pixelColor(m_board->mapFromScene(item->mapToScene(p)));
    };
    QCOMPARE(at(picture.center()), QColor(Qt::red));
    QCOMPARE(at(QPoint(paper.x() + 5, 5)), QColor(Qt::white));
    // x = 40 is inside the area but left of the paper, which starts at 88. The surround here is
    // Qt::gray, not the 210 grey of the plain board.
    QCOMPARE(at(QPoint(40, 300)), QColor(Qt::gray));
    kvtest::screenshot(m_host, "board-unified");
}

void TestDocumentBoard::zoomLimits()
{
    m_board->showImages(file("p.png", Qt::green, QSize(400, 300)), QString());
    // The real cursor is put where the wheel events claim to be, so the anchor is the same point
    // whichever of the two is read.
    QCursor::setPos(m_board->viewport()->mapToGlobal(QPoint(400, 300)));
    // A delta of 120 is one notch of a common wheel. sendEvent returns after the event is handled,
    // so the zoom can be read straight away.
    const auto wheel = [this](int delta) {
        QWheelEvent event(QPointF(400, 300), QPointF(m_board->viewport()->mapToGlobal(QPoint(400, 300))),
                          QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_board->viewport(), &event);
    };
    const QPointF anchor = m_board->mapToScene(QPoint(400, 300));
    // More notches than the way to the limit takes, so the zoom must stop at exactly 10. The way
    // down to 0.05 is longer, a factor of 200, and gets 80.
    for (int i = 0; i < 60; ++i)
        wheel(120);
    QCOMPARE(m_board->zoom(), 10.0);
    // The point under the cursor stays under it.
    QVERIFY((m_board->mapToScene(QPoint(400, 300)) - anchor).manhattanLength() < 0.5);
    for (int i = 0; i < 80; ++i)
        wheel(-120);
    QCOMPARE(m_board->zoom(), 0.05);
    // A double click brings back zoom 1 and, as the last check shows, the page to the middle.
    QTest::mouseDClick(m_board->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    QCOMPARE(m_board->zoom(), 1.0);
    QCOMPARE(m_board->grab().toImage().pixelColor(400, 300), QColor(Qt::green));
}

void TestDocumentBoard::panMovesTheView()
{
    m_board->showImages(file("p.png", Qt::green, QSize(400, 300)), QString());
    QSignalSpy clicks(m_board, &IDocumentBoard::sgClickOnBoard);
    const QPointF before = m_board->mapFromScene(m_board->pageItem()->sceneBoundingRect().center());
    QTest::mousePress(m_board->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    // A move has no button of its own; the held left button is passed in the buttons state, which
    // marks the move as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(450, 280), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_board->viewport(), &move);
    QTest::mouseRelease(m_board->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(450, 280));
    // Press, move and release together report one click, even though the mouse moved in between.
    QCOMPARE(clicks.count(), 1);
    const QPointF after = m_board->mapFromScene(m_board->pageItem()->sceneBoundingRect().center());
    // The page follows the mouse pixel for pixel: (450, 280) - (400, 300) = (50, -20).
    QCOMPARE(after - before, QPointF(50, -20));
}

void TestDocumentBoard::watermarkPreviewKeepsItsSizeOnResize()
{
    WatermarkData mark;
    mark.text = "MARK";
    m_board->previewWatermark(mark, file("p.png", Qt::white, QSize(800, 600)), QString());
    const QSize drawn = m_board->pageItem()->leftImage().size();
    m_host->resize(500, 400);
    // Without waiting for the smaller board the two checks below would pass before any resize had
    // happened.
    QTRY_COMPARE(m_board->size(), QSize(500, 400));
    QCOMPARE(m_board->pageItem()->leftImage().size(), drawn);
    QCOMPARE(m_board->pageItem()->itemSize(), QSize(800, 600));
}

void TestDocumentBoard::cropDrag_data()
{
    // One page of 1040 x 1040 on an 800 x 600 board: the crop area is
    // (40, 40) 720 x 520, the picture 520 x 520 at (140, 40), two picture
    // pixels per board pixel.
    QTest::addColumn<int>("target"); // 1 top, 2 bottom, 3 left, 4 right line; 5-8 their flags
    QTest::addColumn<QPoint>("drag");
    // Line and flag are positions on the board after the drag, y for top and bottom, x for left
    // and right. The margin is the distance from the picture's edge in picture pixels: a top line
    // at 140 gives (140 - 40) * 2 = 200. Lines, like flags, keep 60 board pixels apart, so against
    // a bottom line at 560 the top one stops at 500, and the margin is 460 * 2 = 920.
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("margin");
    QTest::newRow("top line down by 100") << 1 << QPoint(0, 100) << 140 << 40 << 200;
    QTest::newRow("top line stops 60 above the bottom line") << 1 << QPoint(0, 900) << 500 << 40 << 920;
    QTest::newRow("top line stays on the picture") << 1 << QPoint(0, -50) << 40 << 40 << 0;
    QTest::newRow("bottom line stops 60 below the top line") << 2 << QPoint(0, -900) << 100 << 560 << 920;
    QTest::newRow("left line right by 33") << 3 << QPoint(33, 0) << 173 << 140 << 66;
    QTest::newRow("right line stays on the picture") << 4 << QPoint(80, 0) << 660 << 660 << 0;
    // Dragging a flag moves its line along, while the rows above show that dragging a line leaves
    // the flag where it was.
    QTest::newRow("top flag carries its line") << 5 << QPoint(0, 100) << 140 << 140 << 200;
    QTest::newRow("right flag stops 60 from the left flag") << 8 << QPoint(-900, 0) << 200 << 200 << 920;
}

void TestDocumentBoard::cropDrag()
{
    QFETCH(int, target);
    QFETCH(QPoint, drag);
    QFETCH(int, line);
    QFETCH(int, flag);
    QFETCH(int, margin);
    m_board->showCropBaselines({}, QRect(), QRect(), file("p.png", Qt::white, QSize(1040, 1040)), QString());
    IDocumentItem *item = m_board->pageItem();
    QCOMPARE(item->mode(), int(IDocumentItem::CropMode));
    QCOMPARE(item->cropPictureRect(true), QRect(140, 40, 520, 520));
    // Maps both ranges of targets to the index in the arrays, 0 top, 1 bottom, 2 left, 3 right:
    // target 1 and target 5 both give 0.
    const int side = (target - 1) % 4;
    const bool isFlag = target > 4;
    // Both pointers are fetched before the drag and read after it, so they must point at the
    // item's live values, not at a snapshot.
    const int *lines = item->cropLines(true);
    const int *flags = item->cropFlags(true);
    // A grip on the line across the picture, or the flag's own picture.
    QPoint grip = isFlag ? item->flagRect(target).center()
                         : (side < 2 ? QPoint(400, lines[side]) : QPoint(lines[side], 300));
    const auto viewAt = [&](const QPoint &p) { return m_board->mapFromScene(item->mapToScene(p)); };
    QSignalSpy moved(m_board, &IDocumentBoard::sgBaselineMoved);
    QTest::mousePress(m_board->viewport(), Qt::LeftButton, Qt::NoModifier, viewAt(grip));
    // In steps, as a hand drags.
    for (int step = 1; step <= 4; ++step) {
        // Dividing a QPoint rounds to whole pixels: a drag of 33 passes through 8, 17 and 25, and
        // the last step lands on exactly 33.
        QMouseEvent move(QEvent::MouseMove, viewAt(grip + drag * step / 4), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(m_board->viewport(), &move);
    }
    QTest::mouseRelease(m_board->viewport(), Qt::LeftButton, Qt::NoModifier, viewAt(grip + drag));
    QVERIFY(!item->isDragging());
    QCOMPARE(lines[side], line);
    QCOMPARE(flags[side], flag);
    // One signal for each move and none for press or release. A line held at its limit still
    // reports, as in the rows where it does not move at all.
    QCOMPARE(moved.count(), 4);
    const QList<QVariant> last = moved.last();
    QCOMPARE(last.at(0).toInt(), target);
    QCOMPARE(last.at(1).toDouble(), double(margin));
    QVERIFY(last.at(2).toBool());
    QCOMPARE(last.at(3).toBool(), isFlag);
    // The QByteArray makes this a comparison of the text, not of two char pointers.
    if (QTest::currentDataTag() == QByteArray("top line down by 100")) {
        // Above the top line the page is darkened, below it not.
        const QImage shot = m_board->grab().toImage();
        QVERIFY(shot.pixelColor(viewAt(QPoint(400, 90))).lightness() < 200);
        QCOMPARE(shot.pixelColor(viewAt(QPoint(400, 200))), QColor(Qt::white));
        kvtest::screenshot(m_host, "board-crop");
    }
}

void TestDocumentBoard::cropMarginsPlaceTheLines()
{
    // Two pages of 1000 x 2000: each half is 340 x 520 of the crop area, the
    // pictures 260 x 520, so 1000 / 260 picture pixels per board pixel.
    const QString left = file("l.png", Qt::white, QSize(1000, 2000)),
                  right = file("r.png", Qt::white, QSize(1000, 2000));
    // The rectangles only carry four margins: x is left, y top, width right and height bottom. The
    // list holds one for the lines of each page, and the next argument does the same for the left
    // page's flags.
    m_board->showCropBaselines({QRect(100, 200, 300, 400), QRect(0, 0, 0, 0)}, QRect(50, 50, 50, 50), QRect(),
                               left, right);
    const IDocumentItem *item = m_board->pageItem();
    const QRect picture = item->cropPictureRect(true);
    QCOMPARE(picture.size(), QSize(260, 520));
    const double r = 1000.0 / 260;
    const int *lines = item->cropLines(true);
    // With 1000 / 260 picture pixels per board pixel, margins of 200, 400, 100 and 300 become 52,
    // 104, 26 and 78 on the board, measured inwards from the picture's edges.
    QCOMPARE(lines[0], int(picture.y() + 200 / r));
    QCOMPARE(lines[1], int(picture.y() + picture.height() - 400 / r));
    QCOMPARE(lines[2], int(picture.x() + 100 / r));
    QCOMPARE(lines[3], int(picture.x() + picture.width() - 300 / r));
    QCOMPARE(item->cropFlags(true)[0], int(picture.y() + 50 / r));
    // The right page without margins keeps its lines on its edges.
    const QRect rightPicture = item->cropPictureRect(false);
    // 40 between the halves, 40 on each side of a picture in its half.
    QCOMPARE(rightPicture.x() - (picture.x() + picture.width()), 40 + 2 * 40);
    // x plus width is the edge meant here; QRect::right() would be one pixel less.
    QCOMPARE(item->cropLines(false)[3], rightPicture.x() + rightPicture.width());
    // A second call in crop mode moves only the lines.
    m_board->showCropBaselines({QRect(0, 0, 0, 0), QRect(0, 0, 0, 0)}, QRect(), QRect(), QString(),
                               QString());
    // Empty names leave the loaded pages in place, and margins of 0 bring the top line back to the
    // picture's edge.
    QCOMPARE(item->cropPictureRect(true), picture);
    QCOMPARE(item->cropLines(true)[0], picture.y());
}

void TestDocumentBoard::cropOfAnUnreadablePage()
{
    QFile broken(m_dir->filePath("broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing writes out the buffered text, so the board finds the file's full content when it
    // tries to read it.
    broken.close();
    // Margins are passed on purpose: with no picture there is no scale to convert them by, and the
    // call has to cope with that.
    m_board->showCropBaselines({QRect(10, 10, 10, 10)}, QRect(10, 10, 10, 10), QRect(), broken.fileName(),
                               QString());
    IDocumentItem *item = m_board->pageItem();
    QSignalSpy moved(m_board, &IDocumentBoard::sgBaselineMoved);
    const QPoint centre = m_board->viewport()->rect().center();
    QTest::mousePress(m_board->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QMouseEvent move(QEvent::MouseMove, centre + QPoint(30, 30), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(m_board->viewport(), &move);
    QTest::mouseRelease(m_board->viewport(), Qt::LeftButton, Qt::NoModifier, centre + QPoint(30, 30));
    // Nothing to drag and no margin reported.
    QCOMPARE(moved.count(), 0);
    QVERIFY(item->cropPictureRect(true).isEmpty());
}

// Supplies a main function with a QApplication, which widgets need. The moc file is included after
// it because a class with Q_OBJECT defined in a .cpp needs its meta object code in the same file,
// below the class.
QTEST_MAIN(TestDocumentBoard)
#include "tst_documentboard.moc"
