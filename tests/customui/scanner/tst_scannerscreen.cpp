// The scanner screen in the real main window (variant 3) with the default
// virtual book scanner: the jobs it builds from the settings, a book capture
// from the button to the flattened pair, automatic scanning over page turns,
// continuous shooting, and the hand-over of every pair to the workspace.
#include <QtTest>

#include <QAbstractButton>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QLineEdit>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <utility>

#include <opencv2/imgcodecs.hpp>

#include "apprig.h"
#include "board/iboard.h"
#include "board/model/iscanneritem.h"
#include "camera/icamera.h"
#include "customui/document/idocument.h"
#include "customui/scanner/iscanner.h"
#include "customui/scanner/iscannerleftbar.h"
#include "customui/scanner/iscannerpopupbar.h"
#include "customui/utils/icontinuouscameraframe.h"
#include "customui/utils/icontinuouscamerasettingframe.h"
#include "customui/utils/idoccameralist.h"
#include "customui/utils/idoccameralistitem.h"
#include "customui/utils/iimglist.h"
#include "customui/utils/iimglistitem.h"
#include "customui/utils/itempwidget.h"
#include "customui/utils/iviewimglist.h"
#include "dialogsequence.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "kvscene.h"
#include "modalwatch.h"
#include "msgboxanswer.h"
#include "screenrig.h"
#include "service/iconfigureservice.h"
#include "textlines.h"
#include "widgets/iedittitle.h"

namespace {

// Register addresses of the scanner's lights and its end-of-operation flag.
const int kLaserRegister = 0x70;
const int kBridgeRegister = 0x72;
const int kFinishRegister = 0x90;

// Generous: the book task flattens a full still on a busy machine.
const int kBookMs = 60000;
// Only a camera that stopped sending frames takes this long: waits that
// count frames end long before.
const int kStalledMs = 300000;
// Frames a page turn of the automatic scan takes.
const int kTurnFrames = 20;

struct Pair
{
    QString left, right;
};

// Holds the book task as it reports the first page it cannot write, before
// it answers the shot, until released: a spread answered late, as on a busy
// machine.
class FirstFailureHold
{
public:
    explicit FirstFailureHold(IImageTansformThread *thread)
    {
        m_connection = QObject::connect(
            thread, &IImageTansformThread::sgOutputFailed, thread,
            [gate = m_gate, held = m_held, first = std::make_shared<std::atomic<bool>>(true)] {
                if (!first->exchange(false))
                    return;
                *held = true;
                gate->acquire();
            },
            Qt::DirectConnection);
    }
    ~FirstFailureHold()
    {
        release();
        QObject::disconnect(m_connection);
    }
    bool isHeld() const { return *m_held; }
    void release()
    {
        if (!std::exchange(m_released, true))
            m_gate->release();
    }

private:
    // Shared with the held task, which may still hold them after release.
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    std::shared_ptr<std::atomic<bool>> m_held = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::Connection m_connection;
    bool m_released = false;
};

} // namespace

class TestScannerScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void jobRecords_data();
    void jobRecords();
    void boxedAreasGiveHandEdges();
    void certificateSides();
    void requestsDuringACaptureAreIgnored();
    void bookCapture();
    void oneSpreadOnePair();
    void autoScanOverPageTurns();
    void continuousShooting();
    void unplugDuringContinuousSettings();
    void detachDuringABookJob();
    void leaveRightAfterACapture();
    void scanFromTheWorkspace_data();
    void scanFromTheWorkspace();
    void everyLostScanIsTold();
    void unsavedSpreadsLeaveNothingBehind_data();
    void unsavedSpreadsLeaveNothingBehind();

private:
    IScanner *scanner() const { return m_frame->scanner(); }
    IDoccameraList *strip() const { return scanner()->imgList()->list(); }
    // The finished entries of the strip.
    QList<Pair> pairs() const;
    int placeholders() const;
    void setMode(int mode);
    void checkPair(const Pair &pair, int spread);
    void reattachCamera();

    QTemporaryDir m_dir;
    QString m_photos;
    MainFrame *m_frame = nullptr;
    std::wstring m_camera;
    QList<Pair> m_captured;
};

void TestScannerScreen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_photos = m_dir.path() + "/photos/";
    QDir().mkpath(m_photos);
    {
        QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
        ini.setValue("path/photo", m_photos);
        ini.setValue("path/document", m_dir.path() + "/documents/");
        ini.setValue("file/createfolder_bydate", false);
        ini.setValue("scanner/mode", 5);
        ini.setValue("scanner/type", 9);
        ini.setValue("scanner/left_right_page", true);
        ini.setValue("common/3photo", true);
    }
    kvtest::forceBuildVariant(3);
    m_frame = kvtest::mainFrame();
    QVERIFY(m_frame && scanner());
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    // Variant 3 starts on the scanner screen.
    QTRY_VERIFY_WITH_TIMEOUT(scanner()->isCameraOpen(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!scanner()->board()->videoFrameSize().isEmpty(), 20000);
    m_camera = kvtest::virtualCamera();
    QVERIFY(!m_camera.empty());
    QCOMPARE(g_cameraMachineType, 2);
    QVERIFY(g_laserAvailable);
    kvtest::grabScreen("scanner-live-view");
}

void TestScannerScreen::cleanup()
{
    // A test that failed during an automatic or continuous run leaves it
    // stopped, as the user would, so the next test starts on an idle screen.
    if (g_currentMode != PageScanner)
        return;
    IViewImglist *list = scanner()->imgList();
    if (list->isAutoScanning() || list->isContinuousShooting()) {
        QAbstractButton *stop = scanner()->getButton(IScanner::StopId);
        if (stop && stop->isVisible() && stop->isEnabled())
            stop->click();
        QTRY_VERIFY_WITH_TIMEOUT(!list->isAutoScanning() && !list->isContinuousShooting(), 60000);
    }
}

void TestScannerScreen::init()
{
    // The workspace's scans start on the workspace, where the leave ended.
    if (g_currentMode == PageScanner)
        QVERIFY(scanner()->isCameraOpen());
    // Every test starts from colour book scans, split into pages.
    IConfigureService *config = IConfigureService::instance();
    config->setScannerColorMode(0);
    config->setScannerCertificatesMerge(1);
    config->setScannerAutoPreview(false);
    config->setScannerLeftRightPage(true);
    for (auto setter : {&IConfigureService::setScannerTrim, &IConfigureService::setScannerRemoveWhitePage,
                        &IConfigureService::setScannerIscot, &IConfigureService::setScannerOldBook})
        (config->*setter)(false);
    g_scannerType = ScannerTypeManual;
    if (g_currentMode == PageScanner)
        setMode(ScannerModeBook);
}

QList<Pair> TestScannerScreen::pairs() const
{
    QList<Pair> result;
    for (int row = 0; row < strip()->count(); ++row) {
        if (IDoccameraListItem *entry = strip()->entryAt(row))
            result << Pair{entry->path(), entry->path2()};
    }
    return result;
}

int TestScannerScreen::placeholders() const
{
    int count = 0;
    for (int row = 0; row < strip()->count(); ++row)
        count += strip()->placeholderAt(row) ? 1 : 0;
    return count;
}

void TestScannerScreen::setMode(int mode)
{
    scanner()->slLeftbarButtonClick(true, mode);
    QCOMPARE(g_scannerMode, mode);
}

void TestScannerScreen::jobRecords_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("options"); // every option of the dialog on
    QTest::addColumn<int>("merge");
    QTest::addColumn<bool>("autoPreview");
    QTest::addColumn<int>("trim");
    QTest::addColumn<bool>("merged");
    QTest::addColumn<int>("cardSide");
    QTest::addColumn<bool>("tagged");
    QTest::addColumn<bool>("borders"); // the camera's detected borders and the preview scale
    QTest::newRow("book, options off") << 5 << 0 << false << 1 << false << 0 << true << -1 << true << false;
    QTest::newRow("book, options on, B&W")
        << 5 << 2 << true << 1 << false << 2 << true << -1 << true << false;
    QTest::newRow("book with auto preview: no placeholder")
        << 5 << 3 << false << 0 << true << 0 << false << -1 << false << false;
    QTest::newRow("document") << 4 << 1 << false << 1 << false << 0 << true << -1 << false << true;
    QTest::newRow("certificate, merge up and down")
        << 7 << 0 << false << 1 << false << 0 << true << 0 << false << true;
    QTest::newRow("certificate, left and right")
        << 7 << 0 << false << 2 << false << 0 << true << 0 << false << true;
    QTest::newRow("certificate, split") << 7 << 0 << false << 0 << false << 0 << false << -1 << false << true;
    QTest::newRow("original") << 8 << 3 << true << 1 << false << 2 << true << -1 << false << false;
}

void TestScannerScreen::jobRecords()
{
    QFETCH(int, mode);
    QFETCH(int, colour);
    QFETCH(bool, options);
    QFETCH(int, merge);
    QFETCH(bool, autoPreview);
    QFETCH(int, trim);
    QFETCH(bool, merged);
    QFETCH(int, cardSide);
    QFETCH(bool, tagged);
    QFETCH(bool, borders);
    IConfigureService *config = IConfigureService::instance();
    config->setScannerColorMode(colour);
    config->setScannerCertificatesMerge(merge);
    config->setScannerAutoPreview(autoPreview);
    for (auto setter : {&IConfigureService::setScannerTrim, &IConfigureService::setScannerRemoveWhitePage,
                        &IConfigureService::setScannerIscot, &IConfigureService::setScannerOldBook})
        (config->*setter)(options);
    config->setScannerLeftRightPage(!options);
    setMode(mode);

    const QImage still(2592, 1944, QImage::Format_RGB32);
    const ScannerData job = scanner()->makeScannerData(still);
    QCOMPARE(job.scanMode, mode);
    QCOMPARE(job.colorMode, colour);
    QCOMPARE(job.trim, trim);
    QCOMPARE(job.removeBlankPage, options);
    QCOMPARE(job.fingerCots, options);
    QCOMPARE(job.oldBook, options);
    QCOMPARE(job.splitPages, !options);
    QCOMPARE(bool(job.certificatesMerge), merged);
    QCOMPARE(job.cardSide, cardSide);
    QCOMPARE(!job.taskId.isEmpty(), tagged);
    QCOMPARE(job.stillImage.size(), still.size());
    QCOMPARE(job.format, g_photoFormat);
    QCOMPARE(job.folder, g_photoPath);
    QCOMPARE(job.captureSize, g_scannerCaptureSize);
    QVERIFY(job.captureSize.isValid());
    // The laser frames belong to a capture only, never to a record built
    // outside one.
    QVERIFY(job.laserImage.isNull() && job.plainImage.isNull());
    if (borders) {
        const QSize preview = g_currentResolution.size;
        QCOMPARE(job.scaleX, double(job.captureSize.width()) / preview.width());
        QCOMPARE(job.scaleY, double(job.captureSize.height()) / preview.height());
        for (const AutoEdgeData &edge : job.edges)
            QVERIFY(edge.angle != -1.0 && edge.corners.size() == 4);
    } else {
        QVERIFY(job.edges.isEmpty());
        QCOMPARE(job.scaleX, 1.0);
        QCOMPARE(job.scaleY, 1.0);
    }
    config->setScannerAutoPreview(false);
}

void TestScannerScreen::boxedAreasGiveHandEdges()
{
    setMode(ScannerModeManual);
    auto *overlay = dynamic_cast<IScannerItem *>(scanner()->board()->scannerItem());
    QVERIFY(overlay);
    QTRY_COMPARE(overlay->mode(), int(ScannerModeManual));
    overlay->addArea(QRect(40, 50, 200, 150));
    overlay->addArea(QRect(400, 60, 120, 300));
    const ScannerData job = scanner()->makeScannerData(QImage(2592, 1944, QImage::Format_RGB32));
    QCOMPARE(job.edges.size(), 2);
    QList<QRectF> boxes;
    for (const AutoEdgeData &edge : job.edges) {
        QCOMPARE(edge.angle, -1.0);
        boxes << edge.corners.boundingRect();
    }
    QVERIFY(boxes.contains(QRectF(40, 50, 200, 150)) && boxes.contains(QRectF(400, 60, 120, 300)));
    // Board pixels to capture pixels: the capture fitted into the board.
    const QSizeF shown =
        QSizeF(job.captureSize).scaled(QSizeF(scanner()->board()->size()), Qt::KeepAspectRatio);
    QCOMPARE(job.scaleX, job.captureSize.width() / shown.width());
    QCOMPARE(job.scaleY, job.captureSize.height() / shown.height());
    kvtest::grabScreen("scanner-boxed-areas");
    overlay->clearAreas();
    setMode(ScannerModeBook);
}

// Merged certificates alternate front and back; a front side that fails is
// asked for again instead of pairing the next capture with another card.
void TestScannerScreen::certificateSides()
{
    IConfigureService::instance()->setScannerCertificatesMerge(1);
    setMode(ScannerModeCertificate);
    auto *overlay = dynamic_cast<IScannerItem *>(scanner()->board()->scannerItem());
    QCOMPARE(scanner()->certificateSide(), 0);
    QList<int> sides, prompts;
    for (int i = 0; i < 3; ++i) {
        sides << scanner()->makeScannerData(QImage(64, 48, QImage::Format_RGB32)).cardSide;
        prompts << overlay->tip();
    }
    QCOMPARE(sides, (QList<int>{0, 1, 0}));
    QCOMPARE(prompts, (QList<int>{1, 0, 1}));

    // A capture whose picture cannot be processed fails with code 1.
    setMode(ScannerModeCertificate);
    QSignalSpy errors(m_frame->imageThread(), &IImageTansformThread::sgError);
    scanner()->slStillImage(QImage());
    QCOMPARE(scanner()->certificateSide(), 1);
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().value<IImageTansformThread::ErrorCode>(), IImageTansformThread::NoImage);
    QTRY_COMPARE(scanner()->certificateSide(), 0);
    QCOMPARE(overlay->tip(), 0);
    setMode(ScannerModeBook);
}

// The plain frame's 500 ms wait lets the hotkey and the motion detector in:
// neither starts a second capture inside the first.
void TestScannerScreen::requestsDuringACaptureAreIgnored()
{
    setMode(ScannerModeBook);
    kvcap::clearHistory(m_camera);
    const int before = strip()->count();
    QTimer::singleShot(100, this, [this] {
        scanner()->doCaptureImage(false);
        emit ICamera::instance()->sgAutoScanner();
        scanner()->doCaptureImage(false);
    });
    kvtest::clickButton(scanner(), IScanner::CaptureId);
    QTRY_COMPARE_WITH_TIMEOUT(strip()->count(), before + 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(placeholders() == 0, kBookMs);
    QTest::qWait(500);
    QCOMPARE(strip()->count(), before + 1);
    QCOMPARE(kvtest::registerWrites(m_camera, kLaserRegister), (QList<int>{1, 0}));
    const QList<Pair> now = pairs();
    m_captured << now.last();
}

void TestScannerScreen::checkPair(const Pair &pair, int spread)
{
    QVERIFY2(QFileInfo(pair.left).fileName().contains("-l"), qPrintable(pair.left));
    QVERIFY2(QFileInfo(pair.right).fileName().contains("-r"), qPrintable(pair.right));
    // The spread's printed lines bend with the pages; the flattened pages
    // show them straight.
    kvscene::BookScene scene;
    scene.size = cv::Size(g_scannerCaptureSize.width(), g_scannerCaptureSize.height());
    scene.camera = kvscene::Camera::forMachineType(2);
    scene.seed = uint32_t(1 + spread);
    kvscene::BookTruth truth;
    kvscene::renderBook(scene, &truth);
    double inputBow = 0;
    for (const kvscene::TextLine &line : truth.lines) {
        std::vector<cv::Point2d> points(line.image.begin(), line.image.end());
        if (points.size() >= 4)
            inputBow = std::max(inputBow, kvtest::bowFromLine(points));
    }
    for (const QString &path : {pair.left, pair.right}) {
        QImageReader reader(path);
        const QImage decoded = reader.read();
        QVERIFY2(!decoded.isNull(), qPrintable(path + ": " + reader.errorString()));
        const cv::Mat page = cv::imread(path.toStdString());
        QVERIFY(!page.empty());
        QVERIFY2(page.rows > page.cols, qPrintable(QString("%1x%2").arg(page.cols).arg(page.rows)));
        const double bow = kvtest::firstLineBow(page);
        decoded.scaledToWidth(decoded.width() / 3, Qt::SmoothTransformation)
            .save(kvtest::screenFolder() + "/scanner-page-" + QFileInfo(path).completeBaseName() + ".png");
        qInfo("%s: %dx%d, first line bows %.1f rows (spread lines bend %.1f)",
              qPrintable(QFileInfo(path).fileName()), page.cols, page.rows, bow, inputBow);
        QVERIFY(bow >= 0);
        QVERIFY(bow < 0.01 * page.rows + 3);
        QVERIFY(inputBow > 3 * bow);
    }
}

void TestScannerScreen::bookCapture()
{
    setMode(ScannerModeBook);
    kvcap::clearHistory(m_camera);
    const int before = strip()->count();
    kvtest::clickButton(scanner(), IScanner::CaptureId);
    QTRY_VERIFY_WITH_TIMEOUT(placeholders() == 1, 15000);
    kvtest::grabScreen("scanner-placeholder");
    QTRY_VERIFY_WITH_TIMEOUT(placeholders() == 0, kBookMs);
    QCOMPARE(strip()->count(), before + 1);
    const Pair pair = pairs().last();
    m_captured << pair;
    kvtest::grabScreen("scanner-result");
    // The capture button stays in the board's middle beside the strip.
    QWidget *capture = scanner()->getButton(IScanner::CaptureId);
    const QPoint centre = capture->mapTo(scanner()->board(), capture->rect().center());
    QVERIFY2(qAbs(centre.x() - scanner()->board()->width() / 2) <= 2,
             qPrintable(QString::number(centre.x())));

    QCOMPARE(kvtest::registerWrites(m_camera, kLaserRegister), (QList<int>{1, 0}));
    QVERIFY(kvtest::registerWrites(m_camera, kBridgeRegister).contains(1));
    QCOMPARE(kvtest::registerWrites(m_camera, kBridgeRegister).last(), 0);
    QTRY_COMPARE(kvtest::registerWrites(m_camera, kFinishRegister), QList<int>{1});
    // The capture's own three frames: the still, the laser frame with its
    // stripes and the plain frame without (the three-photo copies).
    for (const char *name : {"1.bmp", "2.bmp", "3.bmp"})
        QVERIFY2(QFileInfo::exists(m_photos + name), name);
    checkPair(pair, 0);
}

void TestScannerScreen::oneSpreadOnePair()
{
    // Frames now on time, now held back as a busy machine holds them: the
    // unchanging spread gives the same pair of pages every time, flattened
    // with the laser lines of a frame that shows them.
    setMode(ScannerModeBook);
    QList<QSize> sizes;
    for (const int heldBack : {0, 20}) {
        kvcap::setFrameLatency(m_camera, heldBack);
        QFile::remove(m_photos + "2.bmp");
        const int before = strip()->count();
        kvtest::clickButton(scanner(), IScanner::CaptureId);
        QTRY_VERIFY_WITH_TIMEOUT(placeholders() == 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(placeholders() == 0, kBookMs);
        QCOMPARE(strip()->count(), before + 1);
        const Pair pair = pairs().last();
        m_captured << pair;

        // The laser copy of the capture shows stripes the plain copy lacks.
        const cv::Mat laser = cv::imread((m_photos + "2.bmp").toStdString());
        const cv::Mat plain = cv::imread((m_photos + "3.bmp").toStdString());
        QVERIFY(!laser.empty() && laser.size() == plain.size());
        cv::Mat diff, channels[3];
        cv::absdiff(laser, plain, diff);
        cv::split(diff, channels);
        const double striped =
            cv::countNonZero(cv::max(cv::max(channels[0], channels[1]), channels[2]) > 40) /
            double(laser.total());
        QVERIFY2(striped > 0.002, qPrintable(QStringLiteral("held back %1: %2").arg(heldBack).arg(striped)));

        for (const QString &path : {pair.left, pair.right}) {
            QImageReader reader(path);
            sizes << reader.size();
            qInfo("held back %d: %s %dx%d", heldBack, qPrintable(QFileInfo(path).fileName()),
                  reader.size().width(), reader.size().height());
        }
    }
    kvcap::setFrameLatency(m_camera, 0);
    // The same spread gives the same pages on time and held back; the
    // camera's noise may move an edge by a few rows (a still without its
    // laser gave pages 16% apart).
    for (int i = 2; i < sizes.size(); ++i) {
        const QSize a = sizes.at(i), b = sizes.at(i % 2);
        QVERIFY2(qAbs(a.width() - b.width()) <= b.width() / 100 &&
                     qAbs(a.height() - b.height()) <= b.height() / 100,
                 qPrintable(QStringLiteral("%1x%2 against %3x%4")
                                .arg(a.width())
                                .arg(a.height())
                                .arg(b.width())
                                .arg(b.height())));
    }
}

void TestScannerScreen::autoScanOverPageTurns()
{
#if defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer and a full parallel run the motion window
    // of the automatic scan was not reached within the function's time limit
    // although frames came every 41 ms; the release run keeps this check.
    QSKIP("the automatic scan over page turns is checked in the release run");
#endif
    setMode(ScannerModeBook);
    kvtest::clickButton(scanner(), IScanner::ScanModeId);
    QTRY_VERIFY(scanner()->popupBar() && scanner()->popupBar()->isVisible());
    QTest::mouseClick(scanner()->popupBar()->getButton(ScannerTypeAuto), Qt::LeftButton);
    QCOMPARE(g_scannerType, int(ScannerTypeAuto));
    kvtest::clickButton(scanner(), IScanner::ScanModeId);
    QTRY_VERIFY(!scanner()->popupBar()->isVisible());

    const int before = strip()->count();
    kvtest::clickButton(scanner(), IScanner::CaptureId);
    QVERIFY(scanner()->imgList()->isAutoScanning());
    QVERIFY(scanner()->getButton(IScanner::StopId)->isVisible());
    QVERIFY(!scanner()->getButton(IScanner::CaptureId)->isVisible());
    kvtest::grabScreen("scanner-auto-scan");

    // The motion test counts frames, not time: it judges a window of 30
    // searched frames. The border search loses the book only in two short
    // stretches of a turn, about a quarter of the way from either end, so a
    // turn timed in milliseconds could slip between the frames of a busy
    // machine (moving frames are drawn afresh and come slower than still
    // ones). The turn is counted in the camera's frames instead: 20 put four
    // frames into those stretches, at any pace.
    QObject counter;
    int searched = 0;
    connect(ICamera::instance(), &ICamera::sgPreviewImage, &counter, [&searched](QImage) { ++searched; });
    // The shot follows the turn, a window of still frames and the capture's
    // own frames (about as many again); a turn not seen within five times
    // that fails then, however slowly the frames come.
    const int shotFrames = 5 * (kTurnFrames + 2 * 30);
    for (int turn = 1; turn <= 2; ++turn) {
        const int turnedAt = searched;
        kvcap::startPageTurnOverFrames(m_camera, kTurnFrames);
        QVERIFY(QTest::qWaitFor(
            [&] { return strip()->count() == before + turn || searched > turnedAt + shotFrames; },
            kStalledMs));
        QCOMPARE(strip()->count(), before + turn);
        // While the book job holds the image library the border search gives
        // way and sees no turn: the next page is turned once the job is done.
        QTRY_VERIFY_WITH_TIMEOUT(placeholders() == 0 && !m_frame->imageThread()->isBusy(), 3 * kBookMs);
    }
    kvtest::clickButton(scanner(), IScanner::StopId);
    QVERIFY(!scanner()->imgList()->isAutoScanning());
    QVERIFY(scanner()->getButton(IScanner::CaptureId)->isVisible());
    const QList<Pair> now = pairs();
    for (int i = before; i < now.size(); ++i) {
        m_captured << now.at(i);
        checkPair(now.at(i), i - before + 1);
    }
    g_scannerType = ScannerTypeManual;
}

void TestScannerScreen::continuousShooting()
{
    setMode(ScannerModeBook);
    g_scannerType = ScannerTypeContinuous;
    const int before = strip()->count();
    kvtest::answerContinuousSettings(2, 1);
    QString result;
    kvtest::onNextModal<IContinuousCameraFrame>([&result](IContinuousCameraFrame *dialog) {
        kvtest::grabScreen("scanner-continuous-result");
        result = dialog->resultText();
        dialog->accept();
    });
    kvtest::clickButton(scanner(), IScanner::CaptureId);
    QVERIFY(scanner()->imgList()->isContinuousShooting());
    kvtest::grabScreen("scanner-continuous");
    // The count reached presses Stop by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!scanner()->imgList()->isContinuousShooting(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(placeholders() == 0, kBookMs);
    QCOMPARE(strip()->count(), before + 2);
    QTRY_VERIFY(!result.isEmpty());
    const QList<Pair> now = pairs();
    for (int i = before; i < now.size(); ++i)
        m_captured << now.at(i);
    g_scannerType = ScannerTypeManual;
}

void TestScannerScreen::reattachCamera()
{
    m_camera = kvcap::attachDevice(kvcap::defaultScannerCamera());
    // The screen tries again every 3000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(scanner()->isCameraOpen(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(scanner()->isEnabled(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!scanner()->board()->videoFrameSize().isEmpty(), 15000);
}

// The camera goes while the run's settings are asked for: the dialog closes
// and no run starts on the closed camera.
void TestScannerScreen::unplugDuringContinuousSettings()
{
    g_scannerType = ScannerTypeContinuous;
    bool unplugged = false;
    kvtest::onNextModal<IContinuousCameraSettingFrame>(
        [this, &unplugged](IContinuousCameraSettingFrame *) { unplugged = kvcap::detachDevice(m_camera); });
    kvtest::clickButton(scanner(), IScanner::CaptureId);
    QVERIFY(unplugged);
    QVERIFY(!scanner()->imgList()->isContinuousShooting());
    QVERIFY(!ICamera::instance()->isOpened());
    QVERIFY(scanner()->getButton(IScanner::CaptureId)->isVisibleTo(scanner()));
    QVERIFY(!scanner()->getButton(IScanner::StopId)->isVisibleTo(scanner()));
    kvtest::grabScreen("scanner-unplugged");
    reattachCamera();
}

// The camera goes while a book job runs: the job's pages still reach the
// strip, no earlier file changes, and the camera comes back when plugged in.
void TestScannerScreen::detachDuringABookJob()
{
    const QMap<QString, QByteArray> before = kvtest::folderHashes(m_photos);
    const int entries = strip()->count();
    kvtest::clickButton(scanner(), IScanner::CaptureId);
    QTRY_VERIFY_WITH_TIMEOUT(placeholders() == 1, 15000);
    QVERIFY(kvcap::detachDevice(m_camera));
    QTRY_VERIFY(!ICamera::instance()->isOpened());
    QTRY_VERIFY_WITH_TIMEOUT(placeholders() == 0, kBookMs);
    QCOMPARE(strip()->count(), entries + 1);
    const Pair pair = pairs().last();
    QVERIFY(QFileInfo::exists(pair.left) && QFileInfo::exists(pair.right));
    m_captured << pair;
    const QMap<QString, QByteArray> after = kvtest::folderHashes(m_photos);
    for (auto it = before.begin(); it != before.end(); ++it) {
        // The three-photo copies are rewritten by every book capture.
        if (QFileInfo(it.key()).suffix() == "bmp")
            continue;
        QCOMPARE(after.value(it.key()), it.value());
    }
    reattachCamera();
}

// Leaving while a book job runs: the workspace lists the pair when it comes,
// and every pair of the visit exactly once.
void TestScannerScreen::leaveRightAfterACapture()
{
    kvtest::clickButton(scanner(), IScanner::CaptureId);
    QTRY_VERIFY_WITH_TIMEOUT(placeholders() == 1, 15000);
    QString question;
    kvtest::answerNextMessageBox("Yes", &question);
    m_frame->switchMode(PageDocument, true);
    QCOMPARE(int(g_currentMode), int(PageDocument));
    QVERIFY(!question.isEmpty());
    QVERIFY(!ICamera::instance()->isOpened());

    IImgList *list = m_frame->document()->imgList();
    QTRY_VERIFY_WITH_TIMEOUT(list->paths(false).size() >= m_captured.size() + 1, kBookMs);
    QTest::qWait(500);
    const QList<QStringList> listed = list->paths(false);
    QCOMPARE(listed.size(), m_captured.size() + 1);
    for (const Pair &pair : m_captured)
        QCOMPARE(listed.count(QStringList{pair.left, pair.right}), 1);
    const QStringList late = listed.last();
    QCOMPARE(late.size(), 2);
    QVERIFY(late.at(0).contains("-l") && late.at(1).contains("-r"));
    kvtest::grabScreen("scanner-workspace");
}

void TestScannerScreen::scanFromTheWorkspace_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("replace");
    QTest::newRow("replacement scan") << "Replacement Scan" << true;
    QTest::newRow("scan insertion") << "Scan Insertion" << false;
}

// A listed pair is scanned again from its row's action: the scanner screen
// opens in Book mode, and leaving it puts the new pair in place of the row
// (replacement, same files, new pictures) or in a new row at that place
// (insertion); the request is over afterwards.
void TestScannerScreen::scanFromTheWorkspace()
{
    QFETCH(QString, action);
    QFETCH(bool, replace);
    QCOMPARE(int(g_currentMode), int(PageDocument));
    IImgList *list = m_frame->document()->imgList();
    const int row = 0;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
    QTRY_VERIFY(list->rowItem(row)->actionsVisible());
    const QStringList target = list->currentPaths();
    QCOMPARE(target.size(), 2);
    QVERIFY(!target.at(1).isEmpty());
    const QList<QStringList> listedBefore = list->paths(false);
    const QMap<QString, QByteArray> before = kvtest::folderHashes(m_photos);
    QList<QDateTime> written;
    for (const QString &page : target)
        written << QFileInfo(page).lastModified();

    QAbstractButton *button = nullptr;
    for (QAbstractButton *candidate : list->rowEditor()->findChildren<QAbstractButton *>()) {
        if (candidate->toolTip().contains(action))
            button = candidate;
    }
    QVERIFY(button);
    button->click();
    QTRY_COMPARE(int(g_currentMode), int(PageScanner));
    QVERIFY(g_documentScan);
    QTRY_VERIFY_WITH_TIMEOUT(scanner()->isCameraOpen(), 20000);
    // The screen is ready once the camera's opening was answered.
    QTRY_VERIFY_WITH_TIMEOUT(scanner()->isButtonEnabled(IScanner::CaptureId), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!scanner()->board()->videoFrameSize().isEmpty(), 20000);
    QCOMPARE(g_scannerMode, int(ScannerModeBook));
    if (replace) {
        // A pair is taken again as a pair: no other crop mode.
        QTRY_VERIFY(!scanner()->leftBar()->isButtonEnabled(ScannerModeManual));
        QVERIFY(!scanner()->isButtonEnabled(IScanner::ScanModeId));
    }

    const int entries = strip()->count();
    kvtest::clickButton(scanner(), IScanner::CaptureId);
    QTRY_VERIFY_WITH_TIMEOUT(strip()->count() == entries + 1 && placeholders() == 0, kBookMs);
    const Pair pair = pairs().last();
    QTRY_VERIFY_WITH_TIMEOUT(!m_frame->imageThread()->isBusy(), kBookMs);
    m_frame->switchMode(PageDocument, true);
    QCOMPARE(int(g_currentMode), int(PageDocument));
    QVERIFY(!g_documentScan);
    QVERIFY(scanner()->leftBar()->isButtonEnabled(ScannerModeManual));
    QVERIFY(scanner()->isButtonEnabled(IScanner::ScanModeId));

    const QList<QStringList> listed = list->paths(false);
    const QMap<QString, QByteArray> after = kvtest::folderHashes(m_photos);
    for (const QString &page : {pair.left, pair.right})
        QVERIFY2(!QImageReader(page).read().isNull(), qPrintable(page));
    if (replace) {
        QCOMPARE(listed.size(), listedBefore.size());
        QCOMPARE(QStringList({pair.left, pair.right}), target);
        QCOMPARE(listed.at(row), target);
        // Written again (the same spread flattens to the same bytes).
        for (int i = 0; i < target.size(); ++i)
            QVERIFY2(QFileInfo(target.at(i)).lastModified() > written.at(i), qPrintable(target.at(i)));
    } else {
        QCOMPARE(listed.size(), listedBefore.size() + 1);
        QCOMPARE(listed.at(row), QStringList({pair.left, pair.right}));
        QVERIFY(pair.left.contains("-i0-l") && pair.right.contains("-i0-r"));
        QCOMPARE(listed.mid(row + 1), listedBefore.mid(row));
        for (const QString &page : target)
            QCOMPARE(after.value(page), before.value(page));
    }
    kvtest::grabScreen(replace ? "scanner-workspace-replaced" : "scanner-workspace-inserted");
}

// The photo folder, chosen and then gone (its parent is now a plain file):
// each scan whose pages are not saved says so, not only the first.
void TestScannerScreen::everyLostScanIsTold()
{
    if (g_currentMode != PageScanner)
        m_frame->switchMode(PageScanner, false);
    QTRY_VERIFY_WITH_TIMEOUT(scanner()->isCameraOpen(), 20000);
    setMode(ScannerModeBook);
    const QString kept = g_photoPath;
    g_photoPath = kvtest::goneFolder(m_dir.path());
    QVERIFY(!g_photoPath.isEmpty());
    const QString expected = kvtest::cannotSaveInGoneFolder(g_photoPath);
    QSignalSpy failures(m_frame->imageThread(), &IImageTansformThread::sgOutputFailed);
    const auto openBox = [] { return qobject_cast<IMsgBox *>(QApplication::activeModalWidget()); };
    for (int i = 0; i < 2; ++i) {
        QTRY_VERIFY_WITH_TIMEOUT(scanner()->isButtonEnabled(IScanner::CaptureId), kBookMs);
        QTRY_VERIFY_WITH_TIMEOUT(!scanner()->board()->videoFrameSize().isEmpty(), 20000);
        const int before = failures.count();
        kvtest::clickButton(scanner(), IScanner::CaptureId);
        QTRY_VERIFY_WITH_TIMEOUT(failures.count() > before, kBookMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_frame->imageThread()->isBusy(), kBookMs);
        // The scan's message; its second page, lost while the message is
        // open, has a toast.
        QTRY_VERIFY_WITH_TIMEOUT(openBox(), 20000);
        QCOMPARE(openBox()->findChild<QLabel *>()->text(), expected);
        if (i == 1)
            kvtest::grabScreen("scanner-second-lost-scan");
        while (IMsgBox *box = openBox()) {
            for (IIToolButton *button : box->findChildren<IIToolButton *>()) {
                if (button->id().toString() == "Ok")
                    button->click();
            }
            QTRY_VERIFY_WITH_TIMEOUT(openBox() != box, 10000);
        }
    }
    QFile::remove(QFileInfo(QDir::cleanPath(g_photoPath)).path());
    g_photoPath = kept;
}

void TestScannerScreen::unsavedSpreadsLeaveNothingBehind_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("book scan") << int(ScannerTypeManual);
    QTest::newRow("timing scan") << int(ScannerTypeContinuous);
}

// Book mode into a photo folder replaced by a plain file, as the user met
// it: one book scan, and a "Timing scan" of 3 pictures 2 s apart. The box
// with the folder and the reason comes first; no result dialog counts a
// spread that was never saved, and no placeholder ("!") of a page that is
// not on disk stays in the strip. The timing scan's first spread is
// answered late: the next shot has begun when the first's failure stops the
// run, and that shot's spread comes, and fails, after the stop.
void TestScannerScreen::unsavedSpreadsLeaveNothingBehind()
{
    QFETCH(int, type);
    if (g_currentMode != PageScanner)
        m_frame->switchMode(PageScanner, false);
    QTRY_VERIFY_WITH_TIMEOUT(scanner()->isCameraOpen(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!scanner()->board()->videoFrameSize().isEmpty(), 20000);
    setMode(ScannerModeBook);
    const QString kept = g_photoPath;
    QVERIFY(QDir().mkpath(m_dir.path() + "/replaced"));
    QVERIFY(QDir(m_dir.path() + "/replaced").removeRecursively());
    QFile plain(m_dir.path() + "/replaced");
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    g_photoPath = m_dir.path() + "/replaced/";
    struct Restore
    {
        QString path;
        ~Restore()
        {
            QFile::remove(QDir::cleanPath(g_photoPath));
            g_photoPath = path;
            g_scannerType = ScannerTypeManual;
        }
    } restore{kept};
    const QString expected = kvtest::cannotSaveInGoneFolder(g_photoPath);
    const int before = strip()->count();
    QSignalSpy failures(m_frame->imageThread(), &IImageTansformThread::sgOutputFailed);
    kvtest::DialogSequence dialogs(
        [](IContinuousCameraFrame *result) {
            kvtest::grabScreen("scanner-unsaved-result");
            result->accept();
        },
        [type](IMsgBox *) {
            if (type == ScannerTypeContinuous)
                kvtest::grabScreen("scanner-timing-scan-unsaved-told");
        });
    g_scannerType = type;
    std::unique_ptr<kvtest::ModalAction> settings;
    std::unique_ptr<FirstFailureHold> lateAnswer;
    constexpr int kShots = 3;
    if (type == ScannerTypeContinuous) {
        settings = std::make_unique<kvtest::ModalAction>(kvtest::answerContinuousSettings(kShots, 2));
        lateAnswer = std::make_unique<FirstFailureHold>(m_frame->imageThread());
    }
    kvtest::clickButton(scanner(), IScanner::CaptureId);
    if (lateAnswer) {
        QTRY_VERIFY_WITH_TIMEOUT(lateAnswer->isHeld(), kBookMs);
        // The next shot waits for its frames or has brought its placeholder,
        // which stays while the task is held (the wait for the frames may
        // begin and end between two looks); on a busy machine every shot of
        // the run may have been taken before the first spread failed.
        const int shown = placeholders();
        QTRY_VERIFY_WITH_TIMEOUT(
            scanner()->isCapturing() || placeholders() > shown || placeholders() == kShots, kBookMs);
        lateAnswer->release();
    }
    QTRY_VERIFY_WITH_TIMEOUT(failures.count() > 0, kBookMs);
    // Looked at once nothing is on its way: no shot waiting for its frames,
    // no spread being flattened, no placeholder.
    QTRY_VERIFY_WITH_TIMEOUT(!scanner()->imgList()->isContinuousShooting() && !scanner()->isCapturing() &&
                                 !m_frame->imageThread()->isBusy() && placeholders() == 0,
                             kBookMs);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
    QVERIFY(!dialogs.kinds().isEmpty());
    QCOMPARE(dialogs.seen().first().kind, QString("box"));
    QCOMPARE(dialogs.seen().first().text, expected);
    QCOMPARE(dialogs.kinds().count("result"), 0);
    // Nothing of the lost spreads in the strip; the buttons are back.
    QCOMPARE(strip()->count(), before);
    QVERIFY(scanner()->getButton(IScanner::CaptureId)->isVisible());
    QVERIFY(!scanner()->getButton(IScanner::StopId)->isVisible());
    kvtest::grabScreen(type == ScannerTypeContinuous ? "scanner-timing-scan-unsaved-after"
                                                     : "scanner-book-scan-unsaved-after");
}

KV_APP_TEST_MAIN(TestScannerScreen)
#include "tst_scannerscreen.moc"
