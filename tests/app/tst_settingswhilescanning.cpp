// Settings changed on the GUI thread while the processing thread names and
// writes pages, imports files and removes a batch's cache. Every page lands
// whole in one of the folders, named by one of the rules; under
// ThreadSanitizer (make tsan) a setting read and written without the
// settings lock is reported.
#include <QtTest>

#include <QDate>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>

#include "iglobals.h"
#include "iimagetansformthread.h"
#include "isettingslock.h"
#include "pipelinerig.h"
#include "service/iconfigureservice.h"

namespace {

// These values travel through the test's int column "change" and are cast back to Change before
// applyChange sees them.
enum Change { PhotoFolder, Naming, Counter, ScannerSteps };

constexpr int kJobs = 24;

// Each job gets its own hue: 37 shares no factor with 360, so the 24 values of i never repeat one;
// i = 10 gives 370 % 360 = 10. The 160 x 120 size is what changesWhileScanning expects to read
// back from disk.
ScannerData originalJob(int i)
{
    ScannerData job;
    job.scanMode = ScannerModeOriginal;
    job.format = "png";
    QImage still(160, 120, QImage::Format_RGB888);
    still.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
    job.stillImage = still;
    job.captureSize = still.size();
    return job;
}

// The change of kind `change`, step `step`, as the settings make it.
void applyChange(Change change, int step, const QStringList &folders)
{
    IConfigureService *const settings = IConfigureService::instance();
    switch (change) {
    case PhotoFolder:
        settings->setPhotoPath(folders.at(step % folders.size()));
        break;
    case Naming:
        // Step 0 gives "img" from 1, step 1 "scan" from 101, step 2 "img" from 201, step 3 "scan"
        // from 1, and so on in a cycle of six. A prefix added here must also go into the pattern
        // in changesWhileScanning, which accepts only these two.
        settings->setFileNaming(step % 2 ? "scan" : "img", 1 + (step % 3) * 100, 4, 1);
        break;
    case Counter:
        settings->setFileCurrentNum(500 + step * 10);
        break;
    case ScannerSteps:
        // The first two settings flip together on odd steps while the third cycles through 0, 1
        // and 2, so six steps pass through every pairing.
        settings->setScannerAutoPreview(step % 2);
        settings->setScannerMode(step % 2 ? ScannerModeDocument : ScannerModeOriginal);
        settings->setScannerCertificatesMerge(step % 3);
        break;
    }
}

} // namespace

class TestSettingsWhileScanning : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void changesWhileScanning_data();
    void changesWhileScanning();
    void foldersChangeWhileFilesAreHandled_data();
    void foldersChangeWhileFilesAreHandled();

private:
    // Both tests take fresh folders from here. They rely on each path ending in a slash, since
    // file names are appended to it directly.
    pipelinerig::PhotoFolders m_folders;
};

void TestSettingsWhileScanning::initTestCase()
{
    QVERIFY(m_folders.isValid());
}

void TestSettingsWhileScanning::changesWhileScanning_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("photo folder") << int(PhotoFolder);
    QTest::newRow("naming rules") << int(Naming);
    QTest::newRow("counter") << int(Counter);
    QTest::newRow("scanner steps") << int(ScannerSteps);
}

void TestSettingsWhileScanning::changesWhileScanning()
{
    QFETCH(int, change);
    const QStringList folders{m_folders.next(), m_folders.next()};
    // Set before the thread exists, so that a page named before the first change already belongs
    // to one of the two folders.
    IConfigureService::instance()->setPhotoPath(folders.first());

    IImageTansformThread thread(nullptr, nullptr);
    pipelinerig::Recorder recorder(&thread);
    for (int i = 0; i < kJobs; ++i)
        thread.addScannerData(originalJob(i));
    // The settings change for as long as pages come, however fast they come.
    QElapsedTimer ceiling;
    ceiling.start();
    // Events of any kind count, so failed jobs also end the loop. Reaching the 120 s ceiling fails
    // nothing here; the checks after the drain do that.
    for (int step = 0; recorder.events.size() < kJobs && ceiling.elapsed() < 120000; ++step) {
        applyChange(Change(change), step, folders);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QVERIFY(pipelinerig::drain(thread));

    // Compared before the page count, so that a failed job shows its error code and not just a
    // missing page.
    QCOMPARE(recorder.errorCodes(), QList<int>());
    const QList<pipelinerig::Event> pages = recorder.of("ScannerImage");
    QCOMPARE(pages.size(), kJobs);
    // The counter goes back as the rules change, so a number can come up again in the same folder;
    // the optional part admits a name such as img0001(2).png.
    const QRegularExpression name("^(img|scan)\\d{4}(\\(\\d+\\))?\\.png$");
    QSet<QString> paths;
    for (const pipelinerig::Event &page : pages) {
        const QFileInfo file(page.path());
        // QFileInfo::path() has no trailing slash while the entries in folders do, hence the added
        // one.
        QVERIFY2(folders.contains(file.path() + '/'), qPrintable(page.path()));
        QVERIFY2(name.match(file.fileName()).hasMatch(), qPrintable(page.path()));
        // Read back from disk: a file that cannot be decoded gives a null image, whose size is 0 x
        // 0.
        QCOMPARE(QImage(page.path()).size(), QSize(160, 120));
        paths.insert(page.path());
    }
    // The set drops repeated paths, so a full count means no two jobs reported the same file.
    QCOMPARE(paths.size(), kJobs);
}

void TestSettingsWhileScanning::foldersChangeWhileFilesAreHandled_data()
{
    QTest::addColumn<QString>("work");
    QTest::newRow("files imported") << "import";
    QTest::newRow("a batch's cache removed") << "cache";
}

// The photo folder and the date folders change, as in the settings, while
// the processing thread copies imported files into the photo folder, or
// removes a stopped batch's cache (which may remove only inside the program's
// and the output folders).
void TestSettingsWhileScanning::foldersChangeWhileFilesAreHandled()
{
    QFETCH(QString, work);
    const QString sources = m_folders.next();
    QStringList files;
    for (int i = 0; i < 16; ++i) {
        QImage page(120, 90, QImage::Format_RGB888);
        // Hues run from 0 to 300 in steps of 20, so no two pages look alike and a swapped copy
        // fails the pixel comparison at the end.
        page.fill(QColor::fromHsv(i * 20, 200, 200));
        files << sources + QString("page%1.png").arg(i);
        QVERIFY(page.save(files.last()));
    }
    const QStringList folders{m_folders.next(), m_folders.next()};
    IConfigureService *const settings = IConfigureService::instance();
    settings->setPhotoPath(folders.first());

    IImageTansformThread thread(nullptr, nullptr);
    pipelinerig::Recorder recorder(&thread);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/cache";
    // Filled in by the branch for the kind of work, then asked before each step of the loop and
    // once more after the drain.
    std::function<bool()> done;
    if (work == "import") {
        thread.setDocumentImages(files);
        done = [&] { return recorder.of("DocumentImage").size() == files.size(); };
    } else {
        // Stopped at its first page, on the processing thread.
        connect(
            &thread, &IImageTansformThread::sgScheduleValue, &thread,
            [&thread](int value) {
                // The direct connection runs this inside the emission itself. A queued one would
                // wait for the receiver's event loop, and more of the 16 entries could be finished
                // before the stop.
                if (value == 1)
                    thread.stopBatchDocument();
            },
            Qt::DirectConnection);
        QList<QStringList> entries;
        for (const QString &file : files)
            entries << QStringList{file};
        // Ties the job to the cache folder whose absence is checked at the end.
        QVERIFY(thread.setFilterJob(0, entries).startsWith(cache));
        done = [&] {
            const QList<pipelinerig::Event> values = recorder.of("ScheduleValue");
            // The batch counts as over once the latest value is 0; the emptiness test comes first
            // because last() needs an element.
            return !values.isEmpty() && values.last().code() == 0;
        };
    }
    QElapsedTimer ceiling;
    ceiling.start();
    for (int step = 0; !done() && ceiling.elapsed() < 120000; ++step) {
        settings->setPhotoPath(folders.at(step % folders.size()));
        // One folder ahead of the photo path: step 0 sets folders 0 and 1, step 1 sets 1 and 0, so
        // the two settings differ after each step.
        settings->setDocumentPath(folders.at((step + 1) % folders.size()));
        // On at steps 0, 3, 6 and so on. With two folders alternating, date folders are switched
        // on with either one as the photo folder.
        setLockedSetting(g_createFolderByDate, step % 3 == 0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QVERIFY(pipelinerig::drain(thread));
    // The setting is global and would outlive this row, so it is put back before the checks below,
    // which leave the function when they fail.
    setLockedSetting(g_createFolderByDate, false);
    // Tells finished work from a loop that ran into its ceiling.
    QVERIFY(done());

    if (work == "import") {
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        for (int i = 0; i < files.size(); ++i) {
            const QString path = recorder.of("DocumentImage").at(i).path();
            const QString folder = QFileInfo(path).path() + '/';
            // With date folders on, the path has one more level: the ten characters of the date
            // and a slash, so 11 are cut to get back to the photo folder.
            QVERIFY2(folders.contains(folder) || folders.contains(folder.chopped(today.size() + 1)),
                     qPrintable(path));
            // Events are matched to sources by index, so this also requires the imports to be
            // reported in the order they were handed over.
            QCOMPARE(QFileInfo(path).fileName(), QFileInfo(files.at(i)).fileName());
            QCOMPARE(QImage(path), QImage(files.at(i)));
        }
    } else {
        // The cache must be gone while both output folders, the source folder and its 16 pages
        // remain, so a removal that reached too far is caught as well.
        QVERIFY(!QFileInfo::exists(cache));
        for (const QString &folder : folders + QStringList{sources})
            QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
        QCOMPARE(QDir(sources).entryList(QDir::Files).size(), files.size());
    }
}

QTEST_MAIN(TestSettingsWhileScanning)
#include "tst_settingswhilescanning.moc"
