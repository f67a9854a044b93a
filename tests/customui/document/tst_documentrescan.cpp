// A page of the workspace scanned again, end to end: the entry's action
// opens the document-scan screen of build variant 8 with the virtual camera,
// the scan is taken, and leaving the screen replaces the page under its own
// name or inserts the new page after it. The photo folder lies under a
// folder with a dot in its name, as ~/.local/share does.
#include <QtTest>

#include <QImageReader>
#include <QSettings>
#include <QTemporaryDir>

#include "apprig.h"
#include "camera/icamera.h"
#include "customui/docscan/idocscan.h"
#include "customui/document/idocument.h"
#include "customui/utils/idoccameralist.h"
#include "customui/utils/iimglist.h"
#include "customui/utils/iviewimglist.h"
#include "iglobals.h"
#include "screenrig.h"
#include "workspacerig.h"
#include "service/iconfigureservice.h"

namespace {

const int kJobMs = 30000;

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDocumentRescan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rescan_data();
    void rescan();

private:
    IDocScan *docScan() const { return m_frame->docScan(); }
    QStringList listed() const;

    QTemporaryDir m_dir;
    QString m_photos;
    MainFrame *m_frame = nullptr;
    IDocument *m_doc = nullptr;
};

void TestDocumentRescan::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_photos = m_dir.path() + "/.local.share/photos/";
    QDir().mkpath(m_photos);
    kvtest::configureFolders(m_photos, m_dir.path() + "/documents/");
    qputenv("KV_VIRTUAL_CAMERA", "none");
    kvtest::forceBuildVariant(8);
    m_frame = kvtest::mainFrame();
    QVERIFY(m_frame && docScan());
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    m_doc = kvtest::application()->getDocument();
    QCOMPARE(g_photoPath, m_photos);
}

void TestDocumentRescan::init()
{
    for (const QString &name : QDir(m_photos).entryList(QDir::Files))
        QFile::remove(m_photos + name);
    const QColor colours[] = {Qt::red, Qt::blue};
    for (int i = 0; i < 2; ++i) {
        QImage page(400, 300, QImage::Format_RGB32);
        page.fill(colours[i]);
        QVERIFY(page.save(m_photos + QString(i == 0 ? "a.jpg" : "b.jpg")));
    }
    m_frame->reloadDocumentImages(m_photos);
    QTRY_COMPARE(m_doc->imgList()->count(), 2);
    kvcap::VirtualDeviceConfig camera = kvcap::defaultScannerCamera();
    camera.scene = kvcap::SceneKind::Document;
    camera.laser = false;
    kvcap::attachDevice(camera);
}

void TestDocumentRescan::cleanup()
{
    m_frame->switchMode(PageDocument, true);
    kvcap::detachAllDevices(false);
    g_documentScan = false;
}

QStringList TestDocumentRescan::listed() const
{
    QStringList names;
    for (const QStringList &entry : m_doc->imgList()->paths(false))
        names << QFileInfo(entry.value(0)).fileName();
    return names;
}

void TestDocumentRescan::rescan_data()
{
    QTest::addColumn<int>("action"); // 0 replacement scan, 1 scan insertion
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("scanned");
    QTest::newRow("replacement") << 0 << 0 << QStringList{"a.jpg", "b.jpg"} << "a.jpg";
    QTest::newRow("insertion") << 1 << 0 << QStringList{"a-i0.jpg", "a.jpg", "b.jpg"} << "a-i0.jpg";
}

void TestDocumentRescan::rescan()
{
    QFETCH(int, action);
    QFETCH(int, row);
    QFETCH(QStringList, after);
    QFETCH(QString, scanned);
    IImgList *list = m_doc->imgList();
    list->setCurrentRow(row);
    const QByteArray before = bytesOf(m_photos + "a.jpg"), other = bytesOf(m_photos + "b.jpg");

    // The entry's action opens the scan screen for its page.
    m_doc->onListItemButton(false, action);
    QCOMPARE(g_currentMode.load(), int(PageDocScan));
    QVERIFY(g_documentScan);
    QTRY_VERIFY_WITH_TIMEOUT(docScan()->isCameraOpen(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(docScan()->isButtonEnabled(IDocScan::CaptureId), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!ICamera::instance()->docBorders().isEmpty(), 15000);
    IDoccameraList *strip = docScan()->imgList()->list();
    const int shots = strip->count();
    kvtest::clickButton(docScan(), IDocScan::CaptureId);
    QTRY_COMPARE_WITH_TIMEOUT(strip->count(), shots + 1, kJobMs);
    QTRY_VERIFY_WITH_TIMEOUT(docScan()->isButtonEnabled(IDocScan::CaptureId), kJobMs);
    if (action == 0)
        kvtest::grabScreen("workspace-replacement-scan");

    // Back in the workspace the scan stands in the list.
    m_frame->switchMode(PageDocument, true);
    QTRY_COMPARE(listed(), after);
    QVERIFY(!g_documentScan);
    QImageReader reader(m_photos + scanned);
    const QImage page = reader.read();
    QVERIFY2(!page.isNull(), qPrintable(reader.errorString()));
    // The scanned sheet is a portrait page, not one of the 400 x 300 pictures.
    QVERIFY(page.height() > page.width());
    QCOMPARE(bytesOf(m_photos + "b.jpg"), other);
    if (action == 0)
        QVERIFY(bytesOf(m_photos + "a.jpg") != before);
    else
        QCOMPARE(bytesOf(m_photos + "a.jpg"), before);
    // Nothing else was written beside the pages.
    QCOMPARE(QDir(m_photos).entryList(QDir::Files).size(), after.size());
    kvtest::grabScreen(QString("workspace-after-%1").arg(QTest::currentDataTag()));
}

KV_APP_TEST_MAIN(TestDocumentRescan)
#include "tst_documentrescan.moc"
