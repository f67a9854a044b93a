// The workspace's page list in the real main window (variant 8) under Xvfb:
// pages captured on the document-scan screen and on the visualizer while the
// workspace is hidden are listed at the end, and every row's label, its
// thumbnail and the picture the board shows on a click name the same file;
// files that cannot be read say so on their tile and on the board, and a
// scan of one strip whose rows per strip are more than its picture's is
// shown.
#include <QtTest>

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>

#include "apprig.h"
#include "badpictures.h"
#include "board/iboard.h"
#include "camera/icamera.h"
#include "customui/docscan/idocscan.h"
#include "customui/document/idocument.h"
#include "customui/document/idocumentboard.h"
#include "customui/document/idocumentitem.h"
#include "customui/utils/idoccameralist.h"
#include "customui/utils/idoccameralistitem.h"
#include "customui/utils/iimglist.h"
#include "customui/utils/iimglistitem.h"
#include "customui/utils/iviewimglist.h"
#include "customui/visualizer/ivisualizer.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "pagelistclicks.h"
#include "screenrig.h"
#include "workspacerig.h"
#include "service/iconfigureservice.h"
#include "tiffblocks.h"

namespace {

// A capture or listing job; generous, for sanitizer builds on a busy machine.
const int kJobMs = 120000;

// Sheets of clearly different colours, more than the list shows at once.
const QColor kSheets[] = {
    {220, 40, 40},  {40, 160, 40},  {40, 60, 220}, {230, 200, 30},  {200, 40, 200},
    {30, 200, 200}, {240, 130, 20}, {120, 60, 20}, {130, 130, 130}, {20, 20, 90},
};

struct BadFile
{
    const char *name;
    const char *reason;
};

const BadFile kBadFiles[] = {
    {"zcut.jpg", "The picture is damaged or incomplete."},
    {"zempty.jpg", "The file is empty."},
    {"zhuge.png", "The picture is too large to show: 20000 x 20000 pixels."},
    {"ztext.png", "The file is not a picture this program can read."},
    // 300 KB whose one tile of 65535 samples of 64 bits would take 8 TB: the
    // listing at start threw std::bad_alloc and ended the program.
    {"zsamples.tif",
     "The picture (64 x 64 pixels) is stored in blocks too large to read: 4096 x 4096 pixels."},
};

QColor meanColour(const QImage &picture)
{
    const QImage small = picture.convertToFormat(QImage::Format_RGB32).scaled(16, 16);
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb p = small.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    }
    return QColor(int(r / 256), int(g / 256), int(b / 256));
}

int colourDistance(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

} // namespace

class TestWorkspaceList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void capturesWhileHidden();
    void unreadableFilesSaySo();
    void oneStripScanIsShown_data();
    void oneStripScanIsShown();

private:
    IImgList *list() const { return m_doc->imgList(); }
    IDocScan *docScan() const { return m_frame->docScan(); }
    IVisualizer *visualizer() const { return m_frame->visualizer(); }
    // Clicks the thumbnail the user sees for the file and returns what the
    // board shows then.
    QImage clickThumbnailOf(const QString &path);
    int rowOf(const QString &path);
    void checkRowsInStep();

    QTemporaryDir m_dir;
    QString m_photos;
    MainFrame *m_frame = nullptr;
    IDocument *m_doc = nullptr;
    QStringList m_sheets;
};

void TestWorkspaceList::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_photos = m_dir.path() + "/photos/";
    QDir().mkpath(m_photos);
    for (int i = 0; i < int(std::size(kSheets)); ++i) {
        const QString path = m_photos + QString("sheet%1.jpg").arg(i + 1, 2, 10, QChar('0'));
        QVERIFY(kvtest::writeBytes(path, kvtest::jpegSheet(QSize(800, 600), kSheets[i])));
        m_sheets << path;
    }
    QVERIFY(kvtest::writeBytes(m_photos + "zcut.jpg", kvtest::cutJpeg()));
    QVERIFY(kvtest::writeBytes(m_photos + "zempty.jpg", QByteArray()));
    QVERIFY(kvtest::writeBytes(m_photos + "zhuge.png", kvtest::pngBomb(20000, 20000)));
    QVERIFY(kvtest::writeBytes(m_photos + "ztext.png", "a shopping list, not a picture\n"));
    QVERIFY(kvtest::writeBytes(m_photos + "zsamples.tif",
                               kvtest::tiffInBlocks(true, 64, 64, 4096, 4096, 3000, 90, 65535, 64)));
    // An A4 page as a scanner writes it: one strip of 100000 rows.
    QVERIFY(kvtest::writeBytes(m_photos + "scan.tif", kvtest::tiffInBlocks(false, 2480, 3508, 2480, 100000)));
    // The same at 600 dpi in colour, a strip OpenCV's decoder refuses; and a
    // TIFF of 2000 pages, each a 64 x 64 picture in one 4096 x 4096 tile.
    QVERIFY(kvtest::writeBytes(m_photos + "scan600.tif",
                               kvtest::tiffInBlocks(false, 4960, 7016, 4960, 100000, -1, 90, 3, 8)));
    QVERIFY(
        kvtest::writeBytes(m_photos + "pages.tif", kvtest::tiffPagesSharingTile(2000, 64, 64, 4096, 4096)));
    kvtest::configureFolders(m_photos, m_dir.path() + "/documents/");
    qputenv("KV_VIRTUAL_CAMERA", "none");
    kvtest::forceBuildVariant(8);
    m_frame = kvtest::mainFrame();
    QVERIFY(m_frame && docScan() && visualizer());
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    m_doc = kvtest::application()->getDocument();
    const int files = m_sheets.size() + int(std::size(kBadFiles)) + 3;
    QTRY_COMPARE_WITH_TIMEOUT(list()->count(), files, kJobMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_frame->imageThread()->isRunning(), kJobMs);
}

int TestWorkspaceList::rowOf(const QString &path)
{
    for (int r = 0; r < list()->count(); ++r) {
        if (list()->rowItem(r)->path() == path)
            return r;
    }
    return -1;
}

QImage TestWorkspaceList::clickThumbnailOf(const QString &path)
{
    const int row = rowOf(path);
    if (row < 0)
        return QImage();
    list()->scrollToRow(row);
    QCoreApplication::processEvents();
    // Where the user sees the file's thumbnail, the click goes to whatever
    // is shown there, as on a real screen.
    kvtest::clickListAt(list(), list()->pictureRect(row, 0).center());
    QCoreApplication::processEvents();
    return m_doc->documentBoard()->pageItem()->leftImage();
}

void TestWorkspaceList::checkRowsInStep()
{
    IImgList *rows = list();
    QList<QColor> fileColours;
    for (int r = 0; r < rows->count(); ++r)
        fileColours << meanColour(loadLocalImage(rows->rowItem(r)->path(), QSize(64, 64)));
    // The current row's controls lie on their own row.
    if (rows->rowEditor())
        QCOMPARE(rows->rowEditor()->geometry(), rows->rowRect(rows->currentPageRow()));
    const QImage shown = rows->viewport()->grab().toImage();
    for (int r = 0; r < rows->count(); ++r) {
        IImgListItem *row = rows->rowItem(r);
        const QString name = QFileInfo(row->path()).fileName();
        if (!row->unreadable(0).isEmpty())
            continue;
        // The thumbnail is the picture of that file, not of a neighbour.
        const QColor thumbnail = meanColour(row->image());
        int nearest = -1;
        for (int f = 0; f < fileColours.size(); ++f) {
            if (nearest < 0 ||
                colourDistance(thumbnail, fileColours[f]) < colourDistance(thumbnail, fileColours[nearest]))
                nearest = f;
        }
        QVERIFY2(colourDistance(thumbnail, fileColours[r]) <=
                     colourDistance(thumbnail, fileColours[nearest]) + 6,
                 qPrintable(name + " looks like " + rows->rowItem(nearest)->path()));
        // And it is drawn on its own row.
        const QRect picture = rows->pictureRect(r, 0);
        if (!rows->viewport()->rect().contains(picture))
            continue;
        const QRect middle = picture.adjusted(picture.width() / 3, picture.height() / 3, -picture.width() / 3,
                                              -picture.height() / 3);
        QImage expected(shown.size(), QImage::Format_RGB32);
        expected.fill(Qt::black);
        QPainter painter(&expected);
        QRect target(QPoint(), row->image().size().scaled(picture.size(), Qt::KeepAspectRatio));
        target.moveCenter(picture.center());
        painter.drawImage(target, row->image());
        painter.end();
        const QColor drawn = meanColour(shown.copy(middle));
        QVERIFY2(colourDistance(drawn, meanColour(expected.copy(middle))) <= 24,
                 qPrintable(QString("%1 drawn as %2").arg(name, drawn.name())));
    }
}

void TestWorkspaceList::capturesWhileHidden()
{
    const int listed = list()->count();
    // A page from the document-scan screen.
    kvcap::VirtualDeviceConfig camera = kvcap::defaultScannerCamera();
    camera.scene = kvcap::SceneKind::Document;
    camera.laser = false;
    kvcap::attachDevice(camera);
    m_frame->switchMode(PageDocScan, true);
    QTRY_VERIFY_WITH_TIMEOUT(docScan()->isCameraOpen(), kJobMs);
    QTRY_VERIFY_WITH_TIMEOUT(!docScan()->board()->videoFrameSize().isEmpty(), kJobMs);
    QTRY_VERIFY_WITH_TIMEOUT(docScan()->isButtonEnabled(IDocScan::CaptureId), kJobMs);
    IDoccameraList *docStrip = docScan()->imgList()->list();
    const int entries = docStrip->count();
    kvtest::clickButton(docScan(), IDocScan::CaptureId);
    QTRY_COMPARE_WITH_TIMEOUT(docStrip->count(), entries + 1, kJobMs);
    QTRY_VERIFY_WITH_TIMEOUT(docScan()->isButtonEnabled(IDocScan::CaptureId), kJobMs);
    const QString scanned = docStrip->entryAt(docStrip->count() - 1)->path();
    QVERIFY(QFileInfo::exists(scanned));

    // The visualizer next, on a document camera: the scan is listed while
    // the workspace is hidden.
    kvcap::detachAllDevices(false);
    kvcap::attachDevice(kvtest::screenDocumentCamera(L"Kestavon Visualizer Test", 0x0105));
    m_frame->switchMode(PageVisualizer, true);
    QTRY_COMPARE_WITH_TIMEOUT(list()->count(), listed + 1, kJobMs);
    QVERIFY(!list()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(ICamera::instance()->isOpened(), kJobMs);
    QTRY_VERIFY_WITH_TIMEOUT(!visualizer()->board()->videoFrameSize().isEmpty(), kJobMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        visualizer()->isEnabled() && visualizer()->getButton(IVisualizer::TakePictures)->isEnabled(), 20000);
    IViewImglist *strip = visualizer()->imgList();
    const int shots = strip->itemCount();
    visualizer()->getButton(IVisualizer::TakePictures)->click();
    QTRY_COMPARE_WITH_TIMEOUT(strip->itemCount(), shots + 1, kJobMs);
    QStringList paths;
    QList<QImage> images;
    strip->lastFile(paths, images, true);
    const QString shot = paths.value(0);
    QVERIFY(QFileInfo::exists(shot));

    m_frame->switchMode(PageDocument, true);
    QTRY_COMPARE_WITH_TIMEOUT(list()->count(), listed + 2, kJobMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_frame->imageThread()->isBusy(), kJobMs);
    QCoreApplication::processEvents();
    QVERIFY(list()->isVisible());
    kvtest::grabScreen("workspace-after-captures");

    // The newest captures come last, in the order they were taken, and the
    // list shows the newest.
    const int last = list()->count() - 1;
    QCOMPARE(list()->rowItem(last - 1)->path(), scanned);
    QCOMPARE(list()->rowItem(last)->path(), shot);
    QVERIFY(list()->viewport()->rect().contains(list()->rowRect(last)));
    checkRowsInStep();

    // A click on each thumbnail shows that very file on the board.
    const QSize boardSize = m_doc->documentBoard()->pageItem()->itemSize();
    for (int r = 0; r < list()->count(); ++r) {
        const QString path = list()->rowItem(r)->path();
        const QImage shown = clickThumbnailOf(path);
        QCOMPARE(list()->currentPaths().value(0), path);
        QString failure;
        const QImage expected = loadLocalImage(path, boardSize, Qt::KeepAspectRatio, &failure);
        if (expected.isNull())
            QCOMPARE(unreadableReason(shown), failure);
        else
            QVERIFY2(shown == expected, qPrintable(QFileInfo(path).fileName()));
    }
    clickThumbnailOf(shot);
    kvtest::grabScreen("workspace-newest-capture-shown");
    kvcap::detachAllDevices(false);
}

// Each unreadable file: a plain tile with the reason as its tool tip, and the
// board says the same when it is clicked.
void TestWorkspaceList::unreadableFilesSaySo()
{
    for (const BadFile &bad : kBadFiles) {
        const QString path = m_photos + bad.name;
        const int row = rowOf(path);
        QVERIFY2(row >= 0, bad.name);
        QCOMPARE(list()->rowItem(row)->unreadable(0), QString(bad.reason));
        list()->scrollToRow(row);
        QCOMPARE(kvtest::listToolTipAt(list(), list()->pictureRect(row, 0).center()), QString(bad.reason));
        const QImage shown = clickThumbnailOf(path);
        QCOMPARE(unreadableReason(shown), QString(bad.reason));
        QVERIFY(!shown.isNull());
    }
    clickThumbnailOf(m_photos + "zcut.jpg");
    kvtest::grabScreen("workspace-unreadable-file");
    clickThumbnailOf(m_photos + "zsamples.tif");
    kvtest::grabScreen("workspace-tiff-too-large");
}

void TestWorkspaceList::oneStripScanIsShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("A4, 100000 rows per strip") << "scan.tif" << QSize(2480, 3508);
    QTest::newRow("A4 at 600 dpi in colour, 100000 rows per strip") << "scan600.tif" << QSize(4960, 7016);
    QTest::newRow("2000 pages") << "pages.tif" << QSize(64, 64);
}

void TestWorkspaceList::oneStripScanIsShown()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QString path = m_photos + name;
    const int row = rowOf(path);
    QVERIFY(row >= 0);
    QCOMPARE(list()->rowItem(row)->unreadable(0), QString());
    QCOMPARE(qGray(list()->rowItem(row)->image().pixel(5, 5)), 90);
    const QImage shown = clickThumbnailOf(path);
    QCOMPARE(unreadableReason(shown), QString());
    QCOMPARE(shown.size(), size.scaled(m_doc->documentBoard()->pageItem()->itemSize(), Qt::KeepAspectRatio));
    QCOMPARE(qGray(shown.pixel(shown.width() / 2, shown.height() / 2)), 90);
    kvtest::grabScreen("workspace-" + QString(QTest::currentDataTag()).replace(' ', '-').remove(','));
}

KV_APP_TEST_MAIN(TestWorkspaceList)
#include "tst_workspacelist.moc"
