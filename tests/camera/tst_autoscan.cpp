#include <QtTest>

#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include "camera/icamera.h"
#include "camerarig.h"
#include "kvscene.h"

// The auto scanner end to end: a virtual camera shows pictures from a folder,
// one per page turn, and the facade reports when the picture has come to rest.
namespace {

const QSize kSize(640, 480);
const cv::Vec3b kOrange(15, 132, 237);

kvcap::VirtualDeviceConfig folderCamera(const QString &folder)
{
    kvcap::VirtualDeviceConfig c = smallScanner();
    c.scene = kvcap::SceneKind::Folder;
    c.sceneFolder = folder.toStdString();
    return c;
}

// A sheet turned by angle degrees, centred on the desk.
void writeDocument(const QString &file, double angle, std::array<cv::Point2d, 4> *corners = nullptr)
{
    kvscene::DocumentScene scene;
    scene.size = cv::Size(kSize.width(), kSize.height());
    scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.7, angle);
    kvscene::DocumentTruth truth;
    QVERIFY(cv::imwrite(file.toStdString(), kvscene::renderDocument(scene, &truth)));
    if (corners)
        *corners = truth.corners;
}

int orangePixels(const QImage &image)
{
    const cv::Mat bgr = toBgr(image);
    int n = 0;
    for (auto it = bgr.begin<cv::Vec3b>(); it != bgr.end<cv::Vec3b>(); ++it)
        n += *it == kOrange ? 1 : 0;
    return n;
}

// Counts the facade's preview frames and the outlined ones among them,
// without keeping every frame.
struct PreviewCounter : QObject
{
    int frames = 0;
    int outlined = 0;
    QImage last;
    explicit PreviewCounter(ICamera *camera)
    {
        connect(camera, &ICamera::sgPreviewImage, this, [this](QImage image) {
            ++frames;
            outlined += orangePixels(image) > 0 ? 1 : 0;
            last = image;
        });
    }
};

} // namespace

class TestAutoScan : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pageTurnFiresOnce();
    void emptyDeskOutlinesNothing();

private:
    ICamera *facade() { return ICamera::instance(); }
    // Opens the folder camera on the scanner screen, document mode, and arms
    // the auto scanner; returns the device path.
    QString openArmed(const QString &folder);

    QTemporaryDir m_dir;
};

void TestAutoScan::initTestCase()
{
    prepareCameraTests();
    QVERIFY(m_dir.isValid());
}

void TestAutoScan::init()
{
    startFresh();
    g_currentMode = 1;
    g_scannerMode = 4;
    // A window of 80 frames: the turns below are far quicker than that even
    // when the machine is busy.
    g_scannerSensitivity = 40;
}

void TestAutoScan::cleanup()
{
    facade()->closeCamera();
    tidyUp();
}

QString TestAutoScan::openArmed(const QString &folder)
{
    const QString path = QString::fromStdWString(kvcap::attachDevice(folderCamera(folder)));
    QSignalSpy results(facade(), &ICamera::sgResult);
    if (facade()->openScannerCamera(kSize) != 0)
        return QString();
    if (results.isEmpty() && !results.wait(kOpenTimeout))
        return QString();
    if (results.at(0).at(0).value<IResult>() != IResult::OpenSuccess)
        return QString();
    facade()->setAutoScannerFlag(true);
    return path;
}

void TestAutoScan::pageTurnFiresOnce()
{
    // Pictures in name order: the page at rest, turning, then at rest turned.
    const QString folder = m_dir.filePath(QStringLiteral("turn"));
    QVERIFY(QDir().mkpath(folder));
    const double angles[] = {0, 5, 10, 15};
    std::array<cv::Point2d, 4> truth[4];
    for (int i = 0; i < 4; ++i)
        writeDocument(folder + QStringLiteral("/%1.png").arg(i), angles[i], &truth[i]);

    QSignalSpy fired(facade(), &ICamera::sgAutoScanner);
    PreviewCounter previews(facade());
    const QString path = openArmed(folder);
    QVERIFY(!path.isEmpty());

    // Over a window at rest: nothing moved, nothing fires.
    QTRY_VERIFY_WITH_TIMEOUT(previews.frames >= 100, 30000);
    QCOMPARE(fired.size(), 0);
    QVERIFY(orangePixels(previews.last) > 0);

    // Three quick turns, then rest. A turn ends with the first frame drawn
    // after it, so each waits for two more frames before the next begins.
    // A machine too busy to keep up may see the page rest between turns and
    // fire there: still once.
    for (int i = 0; i < 3; ++i) {
        kvcap::startPageTurn(path.toStdWString(), 60);
        QTest::qWait(70);
        const int before = previews.frames;
        QTRY_VERIFY_WITH_TIMEOUT(previews.frames >= before + 2, 10000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(fired.size(), 1, 30000);

    // Disarmed: the outlines are gone and it stays quiet.
    const int seen = previews.frames;
    QTRY_VERIFY_WITH_TIMEOUT(previews.frames >= seen + 10, 30000);
    QCOMPARE(orangePixels(previews.last), 0);
    QCOMPARE(fired.size(), 1);

    // The borders kept are those of a turned page at rest.
    const QList<AutoEdgeData> borders = facade()->docBorders();
    QCOMPARE(borders.size(), 1);
    QCOMPARE(borders.at(0).corners.size(), 4);
    int page = -1;
    for (int i = 0; i < 4 && page < 0; ++i) {
        bool all = true;
        for (const QPointF &p : borders.at(0).corners) {
            double best = 1e9;
            for (const cv::Point2d &t : truth[i])
                best = std::min(best, std::hypot(p.x() - t.x, p.y() - t.y));
            all = all && best < 8.0;
        }
        if (all)
            page = i;
    }
    QVERIFY2(page >= 1, qPrintable(QString::number(page)));
}

void TestAutoScan::emptyDeskOutlinesNothing()
{
    const QString folder = m_dir.filePath(QStringLiteral("desk"));
    QVERIFY(QDir().mkpath(folder));
    kvscene::CardScene desk;
    desk.size = cv::Size(kSize.width(), kSize.height());
    QVERIFY(cv::imwrite((folder + QStringLiteral("/desk.png")).toStdString(), kvscene::renderCards(desk)));

    QSignalSpy fired(facade(), &ICamera::sgAutoScanner);
    PreviewCounter previews(facade());
    QVERIFY(!openArmed(folder).isEmpty());
    // The armed scanner sees a steady desk and never fires.
    QTRY_VERIFY_WITH_TIMEOUT(previews.frames >= 100, 30000);
    QCOMPARE(fired.size(), 0);

    // The border search alone finds nothing there and draws nothing.
    facade()->setAutoScannerFlag(false);
    facade()->setDocBorderFlags(true, false);
    const int seen = previews.frames;
    QTRY_VERIFY_WITH_TIMEOUT(previews.frames >= seen + 5, 30000);
    previews.outlined = 0;
    const int counted = previews.frames;
    QTRY_VERIFY_WITH_TIMEOUT(previews.frames >= counted + 30, 30000);
    QCOMPARE(previews.outlined, 0);
    QVERIFY(facade()->docBorders().isEmpty());
    QCOMPARE(fired.size(), 0);
}

QTEST_MAIN(TestAutoScan)
#include "tst_autoscan.moc"
