// The document-scan screen in the real main window (variant 8) with virtual
// cameras plugged in as each test needs them: the jobs it builds, a single
// page of the document scene, Book mode refused without a still pin, and a
// code scan of a generated QR code down to the barcode list read back by
// Python's csv module.
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QSettings>
#include <QTemporaryDir>

#include "apprig.h"
#include "barcodes.h"
#include "board/iboard.h"
#include "board/model/iscanneritem.h"
#include "camera/icamera.h"
#include "csvreader.h"
#include "customui/ibarcodeframe.h"
#include "customui/docscan/idocscan.h"
#include "customui/docscan/idocscanleftbar.h"
#include "customui/docscan/itoolbox.h"
#include "customui/docscan/itoolboxitem.h"
#include "customui/document/ipdfframe.h"
#include "customui/utils/idoccameralist.h"
#include "customui/utils/icontinuouscamerasettingframe.h"
#include "customui/utils/idoccameralistitem.h"
#include "customui/utils/iviewimglist.h"
#include "customui/visualizer/ivisualizer.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "modalwatch.h"
#include "msgboxanswer.h"
#include "screenrig.h"
#include "service/iconfigureservice.h"
#include "widgets/iedittitle.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itimemsgbox.h"

#include <QToolButton>

namespace {

// Upper bound in milliseconds for one capture to pass through processing and show its result. The
// waiting macros poll and go on as soon as the condition holds, so a normal run takes far less.
const int kJobMs = 30000;

} // namespace

// The test functions share the one main window fetched in initTestCase(). Each plugs in its camera
// through useCamera(), and cleanup() leaves the screen and unplugs it again. cleanup() does not
// empty the image strip, so a test that captures notes strip()->count() first and waits for one
// more entry.
class TestDocScanScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void jobRecords_data();
    void jobRecords();
    void certificateSides();
    void singlePageOfTheDocumentScene();
    void bookRefusedWithoutStillPin();
    void codeScan();
    void pdfCompositeOfAScan();
    void tabsBackAndForth();
    void timingScanStopsAtFirstUnsavedPage();

private:
    // Goes through m_frame, so it can be called only once initTestCase() has set the window.
    IDocScan *docScan() const { return m_frame->docScan(); }
    IDoccameraList *strip() const { return docScan()->imgList()->list(); }
    // Plugs the camera in and shows the screen on it.
    void useCamera(const kvcap::VirtualDeviceConfig &config);
    void pickMode(int mode);
    QStringList entryPaths() const;

    QTemporaryDir m_dir;
    QString m_photos;
    QString m_documents;
    MainFrame *m_frame = nullptr;
    std::wstring m_camera;
};

// The paths, the camera variable and the build variant are set before the main window is asked
// for, so that they are in place when it starts. Keep new start-up settings above the mainFrame()
// call.
void TestDocScanScreen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_photos = m_dir.path() + "/photos/";
    m_documents = m_dir.path() + "/documents/";
    QDir().mkpath(m_photos);
    QDir().mkpath(m_documents);
    {
        // The braces end this object's life early: QSettings writes pending changes to its file
        // when destroyed, so the values are on disk before the window is fetched.
        QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
        ini.setValue("path/photo", m_photos);
        ini.setValue("path/document", m_documents);
        ini.setValue("file/createfolder_bydate", false);
    }
    // Every camera is plugged in by the test that needs it.
    qputenv("KV_VIRTUAL_CAMERA", "none");
    kvtest::forceBuildVariant(8);
    m_frame = kvtest::mainFrame();
    // The order matters: docScan() dereferences m_frame, so the null check has to come first.
    QVERIFY(m_frame && docScan());
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
}

// Runs after each test function and after each data row. The scan page is left before the devices
// go, so the screen is not showing a camera that is pulled out. The g_docscan globals are not
// reset here; a test that depends on one sets it itself.
void TestDocScanScreen::cleanup()
{
    m_frame->switchMode(PageDocument, true);
    kvcap::detachAllDevices(false);
    m_camera.clear();
}

// Attaches the camera before switching to the page, then waits in steps: camera open, first
// picture size known, mode back to single page. Tests change the mode or the globals only after
// this, because opening the camera would otherwise overwrite their choice.
void TestDocScanScreen::useCamera(const kvcap::VirtualDeviceConfig &config)
{
    m_camera = kvcap::attachDevice(config);
    m_frame->switchMode(PageDocScan, true);
    QTRY_VERIFY_WITH_TIMEOUT(docScan()->isCameraOpen(), 20000);
    // An open camera has not necessarily delivered a frame yet; the picture size stays empty until
    // the board knows one.
    QTRY_VERIFY_WITH_TIMEOUT(!docScan()->board()->videoFrameSize().isEmpty(), 20000);
    // A successful open returns to single pages and single scans.
    QTRY_COMPARE(g_docscanMode, int(ScannerModeDocument));
    QCOMPARE(g_docscanColorMode, int(ScannerTypeManual));
    QVERIFY(docScan()->isButtonEnabled(IDocScan::CaptureId));
}

// Clicks the tool box header as a user would, so a refusal takes its real path too. Mode numbers
// are not positions in the box, hence indexOfMode(). Whether the mode was taken is left to the
// caller to check.
void TestDocScanScreen::pickMode(int mode)
{
    IToolBox *box = docScan()->leftBar()->toolBox();
    QToolButton *header = box->item(IDocScanLeftBar::indexOfMode(mode))->header();
    QTest::mouseClick(header, Qt::LeftButton);
}

// Paths in row order. Rows without an entry are skipped, so the list can be shorter than
// strip()->count().
QStringList TestDocScanScreen::entryPaths() const
{
    QStringList paths;
    for (int row = 0; row < strip()->count(); ++row) {
        if (IDoccameraListItem *entry = strip()->entryAt(row))
            paths << entry->path();
    }
    return paths;
}

// "direction" is the stored setting and "jobDirection" what the job must carry: 1 stays 1, while
// 0, 2 and 3 all become 2. A cardSide of -1 is expected outside card mode, and "tagged" means the
// job has a task id, which only the book row expects.
void TestDocScanScreen::jobRecords_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("jobDirection");
    QTest::addColumn<int>("cardSide");
    // False demands that the job has no edges. True demands nothing about their presence, as the
    // live picture may not have given borders yet.
    QTest::addColumn<bool>("borders");
    QTest::addColumn<bool>("tagged");
    QTest::newRow("single page") << 4 << 1 << 1 << -1 << true << false;
    QTest::newRow("book") << 5 << 1 << 1 << -1 << false << true;
    QTest::newRow("card, up and down") << 7 << 1 << 1 << 0 << true << false;
    QTest::newRow("card, left and right") << 7 << 2 << 2 << 0 << true << false;
    QTest::newRow("card, stored 0 is left and right") << 7 << 0 << 2 << 0 << true << false;
    QTest::newRow("card, stored 3 is left and right") << 7 << 3 << 2 << 0 << true << false;
    QTest::newRow("multi-target") << 9 << 1 << 1 << -1 << true << false;
    QTest::newRow("code scan") << 10 << 1 << 1 << -1 << false << false;
    QTest::newRow("original") << 8 << 1 << 1 << -1 << false << false;
}

// Asks the screen for a job record directly, without a capture, and compares it with the globals
// set just before.
void TestDocScanScreen::jobRecords()
{
    QFETCH(int, mode);
    QFETCH(int, direction);
    QFETCH(int, jobDirection);
    QFETCH(int, cardSide);
    QFETCH(bool, borders);
    QFETCH(bool, tagged);
    kvcap::VirtualDeviceConfig camera = kvcap::defaultScannerCamera();
    camera.scene = kvcap::SceneKind::Document;
    camera.laser = false;
    useCamera(camera);
    QVERIFY(g_stillCaptureMode);
    // The job's colorMode is expected to follow this global. g_docscanColorMode is something else:
    // it is compared with the manual and continuous scan types in this class.
    g_docscanType = 2;
    g_docscanCardMergeDirection = direction;
    // Expected in the job as a trim value of 2, not as a plain true.
    g_docscanBookTrim = true;
    g_docscanSinglepageAutoHoleFilling = true;
    pickMode(mode);
    QTRY_COMPARE(g_docscanMode, mode);

    const DocscanData job = docScan()->makeDocscanData(QImage(2592, 1944, QImage::Format_RGB32));
    QCOMPARE(job.scanMode, mode);
    QCOMPARE(job.colorMode, 2);
    QCOMPARE(job.trim, 2);
    QVERIFY(job.holeFill);
    QCOMPARE(job.blackBorderRemoval, g_docscanSinglepageRemoveBlackBorder);
    QCOMPARE(job.removeBlankPage, g_docscanBookRemoveWhitePage);
    QVERIFY(job.splitPages);
    QCOMPARE(job.cardMergeDirection, jobDirection);
    QCOMPARE(job.cardSide, cardSide);
    // Compares both ways: a book job without an id fails, and so does any other job that has one.
    QCOMPARE(!job.taskId.isEmpty(), tagged);
    QCOMPARE(job.captureSize, g_docscanCaptureSize);
    // The still pin's preview is 1600 x 1200 whatever the capture size.
    QCOMPARE(job.scaleX, job.captureSize.width() / 1600.0);
    // A capture size of 2592 x 1944, for example, would give 1.62 for both factors.
    QCOMPARE(job.scaleY, job.captureSize.height() / 1200.0);
    if (!borders)
        QVERIFY(job.edges.isEmpty());
    // An angle of -1.0 must not reach a job. The loop also passes when there are no edges at all.
    for (const AutoEdgeData &edge : job.edges)
        QVERIFY(edge.angle != -1.0);
}

// Side 0 is the front and 1 the back. Making a job takes the current side and moves on to the
// other, and the overlay's tip then names the side to lay down next.
void TestDocScanScreen::certificateSides()
{
    kvcap::VirtualDeviceConfig camera = kvcap::defaultScannerCamera();
    camera.scene = kvcap::SceneKind::Document;
    camera.laser = false;
    useCamera(camera);
    pickMode(ScannerModeCertificate);
    QTRY_COMPARE(docScan()->certificateSide(), 0);
    // Only single scans in card mode.
    for (int radio : {9, 10, 11})
        QVERIFY(!docScan()->getButton(radio)->isVisible());
    auto *overlay = dynamic_cast<IScannerItem *>(docScan()->board()->scannerItem());
    QList<int> sides, prompts;
    for (int i = 0; i < 3; ++i) {
        // Traced: the first call returns side 0 and leaves tip 1, the second returns 1 and leaves
        // tip 0, and the third starts over with side 0 and tip 1.
        sides << docScan()->makeDocscanData(QImage(64, 48, QImage::Format_RGB32)).cardSide;
        prompts << overlay->tip();
    }
    QCOMPARE(sides, (QList<int>{0, 1, 0}));
    QCOMPARE(prompts, (QList<int>{1, 0, 1}));
    // A front side that fails is asked for again.
    pickMode(ScannerModeDocument);
    // Leaving card mode and coming back starts at the front again, although the loop above stopped
    // with the back due next.
    pickMode(ScannerModeCertificate);
    // The null image stands for a failed front. The side has moved to 1 when the call returns,
    // which is checked at once; the failure arrives later and puts it back to 0, so that check
    // waits.
    docScan()->slStillImage(QImage());
    QCOMPARE(docScan()->certificateSide(), 1);
    QTRY_COMPARE(docScan()->certificateSide(), 0);
    QCOMPARE(overlay->tip(), 0);
}

void TestDocScanScreen::singlePageOfTheDocumentScene()
{
    kvcap::VirtualDeviceConfig camera = kvcap::defaultScannerCamera();
    camera.scene = kvcap::SceneKind::Document;
    camera.laser = false;
    useCamera(camera);
    // The camera offers 16:9 sizes beside its 4:3 ones: the capture size is
    // one of the stills' shape, or every page comes out squashed.
    QCOMPARE(g_docscanCaptureSize.width() * 3, g_docscanCaptureSize.height() * 4);
    // The sheet's borders are found on the live picture first.
    QTRY_VERIFY_WITH_TIMEOUT(!ICamera::instance()->docBorders().isEmpty(), 15000);
    kvtest::grabScreen("docscan-live-view");
    const int before = strip()->count();
    kvtest::clickButton(docScan(), IDocScan::CaptureId);
    QTRY_COMPARE_WITH_TIMEOUT(strip()->count(), before + 1, kJobMs);
    QTRY_VERIFY(docScan()->isButtonEnabled(IDocScan::CaptureId));
    kvtest::grabScreen("docscan-result");
    const QString path = entryPaths().last();
    // Read through QImageReader rather than QImage so that a failure can report its reason.
    QImageReader reader(path);
    const QImage page = reader.read();
    QVERIFY2(!page.isNull(), qPrintable(reader.errorString()));
    // The A4 sheet of the scene, corrected: portrait at the sheet's aspect.
    const double aspect = double(page.height()) / page.width();
    qInfo("page %dx%d, aspect %.3f (sheet %.3f)", page.width(), page.height(), aspect, 297.0 / 210.0);
    // Within 5 % of 1.414, so about 1.344 to 1.485. A page left lying on its side would give about
    // 0.707 and fail.
    QVERIFY(std::abs(aspect / (297.0 / 210.0) - 1) < 0.05);
}

void TestDocScanScreen::bookRefusedWithoutStillPin()
{
    useCamera(kvcap::plainWebcam(0x1234, 0x5678, L"Desk Webcam"));
    QVERIFY(!g_stillCaptureMode);
    IToolBox *box = docScan()->leftBar()->toolBox();
    QCOMPARE(box->currentIndex(), 0);
    // The refusal has to be immediate: the box, the mode and the message are compared right after
    // the click, without waiting.
    pickMode(ScannerModeBook);
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(g_docscanMode, int(ScannerModeDocument));
    QCOMPARE(ITimeMsgBox::instance()->text(), QString("Feature not supported on this device..."));
    kvtest::grabScreen("docscan-book-refused");
    // Without a still pin a capture takes the current frame at once.
    const int before = strip()->count();
    pickMode(ScannerModeOriginal);
    kvtest::clickButton(docScan(), IDocScan::CaptureId);
    QTRY_COMPARE_WITH_TIMEOUT(strip()->count(), before + 1, kJobMs);
}

void TestDocScanScreen::codeScan()
{
    // The comma and the quotes are there for the CSV file: unless the field is quoted and its
    // inner quotes doubled, the reader would split or change the text.
    const QString text = QStringLiteral("KV-2024, \"quoted\" text; code");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(kvtest::pageWithBarcode(QSize(1600, 1200), ZXing::BarcodeFormat::QRCode, text, 12)
                .save(folder.path() + "/code.png"));
    kvcap::VirtualDeviceConfig camera = kvcap::defaultScannerCamera();
    camera.scene = kvcap::SceneKind::Folder;
    camera.sceneFolder = folder.path().toStdString();
    camera.laser = false;
    useCamera(camera);
    pickMode(ScannerModeCodeScan);
    QTRY_COMPARE(g_docscanMode, int(ScannerModeCodeScan));

    int dialogs = 0;
    QString shown;
    // Cleared so that text left from before cannot satisfy the comparison below.
    QApplication::clipboard()->clear();
    // Set up before the click, since the dialog is modal and has to be answered while it is open.
    kvtest::onNextModal<IBarcodeFrame>([&](IBarcodeFrame *dialog) {
        ++dialogs;
        shown = dialog->contentLabel()->text();
        kvtest::grabScreen("docscan-barcode-dialog");
        dialog->getButton(0)->click();
    });
    kvtest::clickButton(docScan(), IDocScan::CaptureId);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs, 1, kJobMs);
    QCOMPARE(shown, text);
    QCOMPARE(QApplication::clipboard()->text(), text);
    // The pipeline reports the capture twice; one line, one dialog.
    QTest::qWait(1000);
    QCOMPARE(dialogs, 1);
    QVERIFY(!kvtest::logHas("Barcode recognition failed"));

    const QString csv = m_documents + "barcode.csv";
    QVERIFY(QFileInfo::exists(csv));
    QProcess python;
    python.start(kvtest::systemPython(),
                 {"-c",
                  "import csv,sys\n"
                  "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
                  "print(len(rows))\n"
                  "print(rows[0][0])\n"
                  "print(rows[0][1])\n",
                  csv});
    QVERIFY(python.waitForFinished(30000));
    // The script prints the row count, the text and the picture's path, one per line; the text
    // holds no line break, so splitting is exact. value() gives an empty string for a line that is
    // not there, so a failed script fails the comparisons.
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    QCOMPARE(lines.value(0), QString("1"));
    QCOMPARE(lines.value(1), text);
    QVERIFY(QFileInfo(lines.value(2)).exists());
    kvtest::grabScreen("docscan-barcode-list");
}

void TestDocScanScreen::pdfCompositeOfAScan()
{
    useCamera(kvcap::defaultScannerCamera());
    pickMode(ScannerModeBook);
    QTRY_COMPARE(g_docscanMode, int(ScannerModeBook));
    const int before = strip()->count();
    kvtest::clickButton(docScan(), IDocScan::CaptureId);
    QTRY_COMPARE_WITH_TIMEOUT(strip()->count(), before + 1, kJobMs);
    // The entry can be in the strip while its picture is still being processed, so the count alone
    // does not show that the page is ready to export.
    QTRY_VERIFY_WITH_TIMEOUT(docScan()->imgList()->pendingCount() == 0, kJobMs);
    QTRY_VERIFY(docScan()->isButtonEnabled(IDocScan::CaptureId));
    kvtest::grabScreen("docscan-book-scanned");
    QVERIFY(strip()->entryAt(strip()->count() - 1));
    strip()->entryAt(strip()->count() - 1)->setMarked(true);
    // Replaces any earlier message, placed off the screen, so the success text read later can only
    // come from this export.
    ITimeMsgBox::topLevelInstance()->showMessage("-", 0, -1000, -1000);
    QString toast, output;
    bool ready = false;
    // Runs inside the dialog's own event loop. Results are carried out in variables, because a
    // failing QVERIFY in here would return from the lambda only.
    kvtest::onNextModal<IPdfFrame>([&](IPdfFrame *dialog) {
        dialog->getButton(9)->click();
        // Button 9 starts the export and is greyed while it runs; being enabled again marks the
        // end.
        ready = QTest::qWaitFor([dialog] { return dialog->isButtonEnabled(9); }, 60000);
        toast = ITimeMsgBox::topLevelInstance()->text();
        output = dialog->outputPath();
        kvtest::grabScreen("docscan-pdf-composite");
        dialog->close();
    });
    // Returns only after the handler has closed the modal dialog, so the results can be checked
    // straight away.
    docScan()->imgList()->getButton(0)->click();
    QVERIFY2(ready, "Start stays greyed");
    QCOMPARE(toast, QString("PDF file saved successfully!"));
    QVERIFY(QFileInfo(output).size() > 0);
}

void TestDocScanScreen::tabsBackAndForth()
{
    // The user's way between this build's two camera screens on the one
    // scanner: each tab click closes the camera once and then opens it once,
    // and every return to the Scanner tab starts again from single pages,
    // whatever mode was left.
    kvcap::VirtualDeviceConfig scanner = kvcap::defaultScannerCamera();
    scanner.frameRate = 10;
    useCamera(scanner);
    for (int round = 0; round < 3; ++round) {
        // A mode other than single page is chosen each round, so the reset on return is visible.
        pickMode(ScannerModeBook);
        QCOMPARE(g_docscanMode, int(ScannerModeBook));
        for (int page : {int(PageVisualizer), int(PageDocScan)}) {
            // Emptied before each click, so the positions and counts below belong to that one
            // switch.
            kvtest::clearLog();
            QSignalSpy frames(ICamera::instance(), &ICamera::sgPreviewImage);
            IIToolButton *tab = m_frame->editTitle()->tabButton(page);
            QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, tab->rect().center());
            QCOMPARE(int(g_currentMode), page);
            // Frames of the camera opened for the screen, the screen told.
            QTRY_VERIFY(frames.count() >= 3);
            if (page == PageDocScan) {
                QVERIFY(!docScan()->board()->videoFrameSize().isEmpty());
                QCOMPARE(g_docscanMode, int(ScannerModeDocument));
                QVERIFY(docScan()->isButtonEnabled(IDocScan::CaptureId));
            } else {
                QVERIFY(!m_frame->visualizer()->board()->videoFrameSize().isEmpty());
            }
            const int closed = kvtest::logIndexOf("exit direct show thread.");
            const int opened = kvtest::logIndexOf("dshow open camera: ");
            // A text that is not in the log has a negative index. Requiring closed >= 0 and closed
            // < opened therefore proves that both lines are there and in the right order.
            QVERIFY2(closed >= 0 && closed < opened, qPrintable(kvtest::logLines().join('\n')));
            QCOMPARE(kvtest::logCount("exit direct show thread."), 1);
            QCOMPARE(kvtest::logCount("dshow open camera: "), 1);
        }
    }
    kvtest::grabScreen("docscan-tab-back-again");
}

// Timing scan into a photo folder that has gone (its parent is a plain file
// now), as the user met it: number 3, interval 2. The run stops at the first
// page it cannot save, and the user is told once why, in the main window's
// box; no toast says "no image".
void TestDocScanScreen::timingScanStopsAtFirstUnsavedPage()
{
    kvcap::VirtualDeviceConfig camera = kvcap::defaultScannerCamera();
    camera.scene = kvcap::SceneKind::Document;
    camera.laser = false;
    useCamera(camera);
    QTRY_VERIFY_WITH_TIMEOUT(!ICamera::instance()->docBorders().isEmpty(), 15000);
    const kvtest::GonePhotoFolder gone(m_dir.path());
    QVERIFY(gone.isValid());
    QSignalSpy failures(m_frame->imageThread(), &IImageTansformThread::sgOutputFailed);
    QStringList said;
    // Armed before the run starts, because the box can come up at any moment after that. It stays
    // armed until the function ends.
    kvtest::ModalAction told(kvtest::answerNextBoxWithShot(&said, "docscan-timing-scan-unsaved-told"));
    kvtest::clickButton(docScan(), int(ScannerTypeContinuous));
    QCOMPARE(g_docscanColorMode, int(ScannerTypeContinuous));
    {
        // Answers the settings dialog with number 3 and interval 2. The block limits this answer
        // to the one click that opens the dialog.
        kvtest::ModalAction settings(kvtest::answerContinuousSettings(3, 2));
        kvtest::clickButton(docScan(), IDocScan::CaptureId);
    }
    QVERIFY(docScan()->imgList()->isContinuousShooting());
    QVERIFY(docScan()->getButton(IDocScan::StopId)->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(said.size(), 1, kJobMs);
    QCOMPARE(said.first(), gone.expected());
    QTRY_VERIFY_WITH_TIMEOUT(!docScan()->imgList()->isContinuousShooting(), kJobMs);
    QVERIFY(!docScan()->getButton(IDocScan::StopId)->isVisible());
    QVERIFY(docScan()->getButton(IDocScan::CaptureId)->isVisible());
    // One failure although three pages were asked for: the run ended at the first and did not try
    // the others.
    QCOMPARE(failures.size(), 1);
    QVERIFY(ITimeMsgBox::instance()->text() != QString("No image is generated after processing..."));
    QVERIFY(!QApplication::activeModalWidget());
    kvtest::grabScreen("docscan-timing-scan-stopped-unsaved");
    // Puts the scan type back to manual, as cleanup() does not.
    kvtest::clickButton(docScan(), int(ScannerTypeManual));
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
KV_APP_TEST_MAIN(TestDocScanScreen)
#include "tst_docscanscreen.moc"
