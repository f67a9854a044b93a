#include <QSignalSpy>
#include <QtTest>

#include "camera/iwinusbdevice.h"
#include "capture/kvcapturehooks.h"
#include "customui/docscan/idocscan.h"
#include "customui/document/idocument.h"
#include "customui/utils/iimglist.h"
#include "customui/utils/iimglistitem.h"
#include "customui/visualizer/ivisualizer.h"
#include "iglobals.h"
#include "logcollector.h"
#include "msgboxanswer.h"
#include "booktaskhold.h"
#include "screenshots.h"
#include "iimagetansformthread.h"
#include "mainframe.h"
#include "service/iconfigureservice.h"
#include "threadrefusal.h"
#include "widgets/iedittitle.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"
#include "widgets/itimemsgbox.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSemaphore>
#include <QSettings>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

namespace {
// The build variant is fixed at start; the test changes it right after the
// start defaults have been set, when their log line passes.
std::atomic<int> g_forcedVariant{-1};
QtMessageHandler g_previousHandler = nullptr;

// Camera threads log too, also while the GUI thread does: the lines are
// collected under the collector's lock.
void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    kvtest::collectLog(type, context, msg);
    if (g_forcedVariant >= 0 && msg.startsWith("app: "))
        g_buildVariant = g_forcedVariant;
    // Only what may explain a failure reaches the output, so a failure's
    // lines are not buried under the window's chatter.
    const bool chatter =
        type == QtDebugMsg || type == QtInfoMsg || msg.startsWith("This plugin does not support");
    if (g_previousHandler && !chatter)
        g_previousHandler(type, context, msg);
}

// The pages the processing thread lists, as they reach the test thread: a
// spy on the thread itself would be appended to on the processing thread
// while the test reads it.
class ListedPages : public QObject
{
    Q_OBJECT
public:
    explicit ListedPages(IImageTansformThread *thread) : spy(this, &ListedPages::listed)
    {
        connect(thread, &IImageTansformThread::sgDocumentImage, this, &ListedPages::listed);
    }
    QSignalSpy spy;

signals:
    void listed(const QImage &image, const QString &path, const QImage &image2, const QString &path2);
};

// The texts a toast showed, each taken once the call that showed it has
// set it (the toast shows before its new text is set).
class ShownTexts : public QObject
{
public:
    explicit ShownTexts(ITimeMsgBox *toast) : m_toast(toast) { toast->installEventFilter(this); }
    QStringList texts() const { return m_texts; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_toast && event->type() == QEvent::Show) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_toast)
                        m_texts << m_toast->text();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<ITimeMsgBox> m_toast;
    QStringList m_texts;
};

} // namespace

class TestMainFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void screensPerVariant_data();
    void screensPerVariant();
    void variant8Screens();
    void reloadDuringAListingListsEachPageOnce();
    void variant1StartsOnVisualizer();
    void switchToCurrentDoesNothing();
    void busyQuestion_data();
    void busyQuestion();
    void closePath_data();
    void closePath();
    void secondCloseAfterTheThreadWent();
    void threadsRefused();
    void documentCameraWithThreadsRefused_data();
    void documentCameraWithThreadsRefused();
    void plugNoticeReachesWindow();
    void plugWatcherGoesWithWindow();
    void awayPhotoFolderIsToldAndKept();

private:
    MainFrame *startFrame(int variant);
    void showAndWaitForStartStep();

    QTemporaryDir m_photos;
    QStringList m_photoFiles;
    MainFrame *m_frame = nullptr;
    std::atomic<int> m_threadStarts{0};
};

void TestMainFrame::initTestCase()
{
    g_previousHandler = qInstallMessageHandler(captureLog);
    g_scale = 1.0;
    QVERIFY(m_photos.isValid());
    for (const QString name : {"b.png", "a.jpg"}) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(m_photos.path() + "/" + name));
        m_photoFiles << m_photos.path() + "/" + name;
    }
    m_photoFiles.sort();
    QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
    ini.setValue("path/photo", m_photos.path() + "/");
    // The photos lie in the photo folder itself, not in a dated sub-folder.
    ini.setValue("file/createfolder_bydate", false);
}

void TestMainFrame::init()
{
    kvtest::clearLog();
    g_forcedVariant = -1;
}

void TestMainFrame::cleanup()
{
    delete m_frame;
    m_frame = nullptr;
}

MainFrame *TestMainFrame::startFrame(int variant)
{
    g_forcedVariant = variant;
    m_frame = new MainFrame(nullptr);
    g_forcedVariant = -1;
    return m_frame;
}

// Shows the window and returns once the start step has handed the photo
// folder over and the thread has finished listing it.
void TestMainFrame::showAndWaitForStartStep()
{
    m_threadStarts = 0;
    IImageTansformThread *thread = m_frame->imageThread();
    connect(
        thread, &QThread::started, thread, [this] { ++m_threadStarts; }, Qt::DirectConnection);
    m_frame->InitData();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    QTRY_VERIFY_WITH_TIMEOUT(m_threadStarts > 0 && !thread->isRunning(), 15000);
}

void TestMainFrame::screensPerVariant_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<int>("current");
    const QString doc = "IDocument", scan = "IScanner", vis = "IVisualizer", cam = "IDoccamera",
                  docscan = "IDocScan", empty = "QWidget";
    QTest::newRow("0") << 0 << QStringList{doc, scan, vis, cam, docscan} << 0;
    QTest::newRow("1") << 1 << QStringList{doc, empty, vis} << 1;
    QTest::newRow("2") << 2 << QStringList{doc, empty, vis} << 1;
    QTest::newRow("3") << 3 << QStringList{doc, scan} << 0;
    QTest::newRow("4") << 4 << QStringList{doc, empty, empty, cam} << 0;
    QTest::newRow("5") << 5 << QStringList{doc, scan, vis} << 0;
    QTest::newRow("6") << 6 << QStringList{doc, empty, vis, cam} << 0;
    QTest::newRow("7") << 7 << QStringList{doc, scan, empty, cam} << 0;
    QTest::newRow("8") << 8 << QStringList{doc, empty, vis, empty, docscan} << 0;
    QTest::newRow("unknown") << 9 << QStringList{doc} << 0;
}

void TestMainFrame::screensPerVariant()
{
    QFETCH(int, variant);
    QFETCH(QStringList, pages);
    QFETCH(int, current);
    startFrame(variant);
    QStackedLayout *stack = m_frame->stackedLayout();
    QStringList built;
    for (int i = 0; i < stack->count(); ++i)
        built << stack->widget(i)->metaObject()->className();
    QCOMPARE(built, pages);
    QCOMPARE(stack->currentIndex(), current);
    // The page accessors lead to the same screens.
    QCOMPARE(m_frame->scanner() != nullptr, pages.contains("IScanner"));
    QCOMPARE(m_frame->visualizer() != nullptr, pages.contains("IVisualizer"));
    QCOMPARE(m_frame->doccamera() != nullptr, pages.contains("IDoccamera"));
    QCOMPARE(m_frame->docScan() != nullptr, pages.contains("IDocScan"));
}

void TestMainFrame::variant8Screens()
{
    startFrame(8);
    QStackedLayout *stack = m_frame->stackedLayout();
    QCOMPARE(stack->count(), 5);
    QCOMPARE(stack->widget(0), static_cast<QWidget *>(m_frame->document()));
    QCOMPARE(stack->widget(2), static_cast<QWidget *>(m_frame->visualizer()));
    QCOMPARE(stack->widget(4), static_cast<QWidget *>(m_frame->docScan()));
    for (int empty : {1, 3}) {
        QCOMPARE(stack->widget(empty)->metaObject()->className(), "QWidget");
        QVERIFY(stack->widget(empty)->children().isEmpty());
    }
    QVERIFY(!m_frame->scanner());
    QVERIFY(!m_frame->doccamera());
    QCOMPARE(m_frame->windowTitle(), g_appTitle);

    ListedPages pages(m_frame->imageThread());
    QSignalSpy &listed = pages.spy;
    m_frame->InitData();
    // Nothing is listed before the start step (the exposure wait below may
    // outlast its 200 ms on a busy machine).
    QVERIFY(listed.isEmpty());
    QVERIFY(!m_frame->imageThread()->isRunning());
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    QVERIFY(m_frame->isMaximized());
    QCOMPARE(m_frame->minimumSize(), QSize(1200, 750));

    QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 2, 15000);
    QStringList paths{listed.at(0).at(1).toString(), listed.at(1).at(1).toString()};
    QCOMPARE(paths, m_photoFiles);
    QTRY_COMPARE_WITH_TIMEOUT(m_frame->document()->imgList()->count(), 2, 15000);
    QCOMPARE(int(g_currentMode), 0);
    QCOMPARE(stack->currentIndex(), 0);
    // The listing was the only work: the thread ends by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!m_frame->imageThread()->isRunning(), 15000);
    QVERIFY(kvtest::logLines().contains("ImageTansformThread eixt!"));
}

void TestMainFrame::reloadDuringAListingListsEachPageOnce()
{
    startFrame(8);
    showAndWaitForStartStep();
    IImgList *list = m_frame->document()->imgList();
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), m_photoFiles.size(), 15000);

    // The first listing's pages are still on their way to the list (the loop
    // does not run) when the folder is handed over again.
    IImageTansformThread *thread = m_frame->imageThread();
    m_frame->reloadDocumentImages(m_photos.path());
    QVERIFY(thread->wait(15000));
    m_frame->reloadDocumentImages(m_photos.path());
    QCOMPARE(list->count(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!thread->isRunning(), 15000);
    QCoreApplication::sendPostedEvents();
    QStringList paths;
    for (int i = 0; i < list->count(); ++i)
        paths << QDir::cleanPath(list->rowItem(i)->path());
    QCOMPARE(paths, m_photoFiles);
}

void TestMainFrame::variant1StartsOnVisualizer()
{
    startFrame(1);
    QStackedLayout *stack = m_frame->stackedLayout();
    QCOMPARE(stack->count(), 3);
    QCOMPARE(stack->widget(2), static_cast<QWidget *>(m_frame->visualizer()));
    QCOMPARE(stack->currentIndex(), 1);
    QElapsedTimer clock;
    clock.start();
    m_frame->InitData();
    QCOMPARE(stack->currentIndex(), 1);
    QTest::qWait(100);
    // A busy machine may wake up late; the placeholder is checked only while
    // the 200 ms start step cannot have run yet.
    const int shown = stack->currentIndex();
    if (clock.elapsed() < 190)
        QCOMPARE(shown, 1);
    QTRY_COMPARE_WITH_TIMEOUT(stack->currentIndex(), 2, 15000);
    QCOMPARE(int(g_currentMode), 2);
    QVERIFY(m_frame->editTitle()->tabButton(2)->isChecked());
    QVERIFY(m_frame->visualizer()->isCameraOpen());
}

void TestMainFrame::switchToCurrentDoesNothing()
{
    startFrame(8);
    m_frame->InitData();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    m_frame->switchMode(2, true);
    QTRY_VERIFY(m_frame->visualizer()->isCameraOpen());
    QVERIFY(m_frame->editTitle()->tabButton(2)->isChecked());

    m_frame->switchMode(2, true);
    QVERIFY(m_frame->visualizer()->isCameraOpen()); // no leave step ran
    QCOMPARE(int(g_currentMode), 2);

    // A page the variant did not build shows its placeholder; the visualizer was left.
    m_frame->switchMode(1, false);
    QCOMPARE(int(g_currentMode), 1);
    QCOMPARE(m_frame->stackedLayout()->currentIndex(), 1);
    QVERIFY(!m_frame->visualizer()->isCameraOpen());
    QVERIFY(m_frame->editTitle()->tabButton(0)->isEnabled());
}

void TestMainFrame::busyQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("expectedMode");
    QTest::newRow("no keeps the screen") << "No" << 4;
    QTest::newRow("yes leaves it") << "Yes" << 2;
}

void TestMainFrame::busyQuestion()
{
    QFETCH(QString, answer);
    QFETCH(int, expectedMode);
    startFrame(8);
    showAndWaitForStartStep();
    if (QTest::currentTestFailed())
        return;
    m_frame->switchMode(4, true);
    QTRY_VERIFY(m_frame->docScan()->isCameraOpen());
    IImageTansformThread *thread = m_frame->imageThread();

    // The book task is held in its first job; the second waits.
    BookTaskHold hold(thread);
    DocscanData book;
    book.scanMode = ScannerModeBook;
    thread->addDocscanData(book);
    thread->addDocscanData(book);
    QVERIFY(thread->isBusy());
    QVERIFY(hold.waitHeld(15000));
    ListedPages pages(thread);
    QSignalSpy &listed = pages.spy;
    m_frame->reloadDocumentImages(m_photos.path());
    QTRY_COMPARE_WITH_TIMEOUT(listed.count(), m_photoFiles.size(), 15000);

    // The user's click has already checked the visualizer's tab.
    m_frame->editTitle()->tabButton(2)->setChecked(true);
    QString question;
    kvtest::answerNextMessageBox(answer, &question);
    m_frame->switchMode(2, false);
    QCOMPARE(question,
             QString("Image processing in progress. Exiting will discard unfinished images. Exit anyway?"));

    QCOMPARE(int(g_currentMode), expectedMode);
    QCOMPARE(m_frame->stackedLayout()->currentIndex(), expectedMode);
    QCOMPARE(m_frame->docScan()->isCameraOpen(), expectedMode == 4);
    QVERIFY(m_frame->editTitle()->tabButton(expectedMode)->isChecked());
    // No leaves the waiting book job queued; Yes drops it, and the thread is
    // idle as soon as the book task has finished its job (and, after No, the
    // waiting one).
    QVERIFY(thread->isBusy());
    hold.release();
    QTRY_VERIFY_WITH_TIMEOUT(!thread->isBusy(), 15000);
}

void TestMainFrame::closePath_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("visualizer") << 2;
    QTest::newRow("document scan") << 4;
}

void TestMainFrame::closePath()
{
    QFETCH(int, page);
    startFrame(8);
    showAndWaitForStartStep();
    if (QTest::currentTestFailed())
        return;
    m_frame->switchMode(page, true);
    IBaseFrame *screen = page == 2 ? static_cast<IBaseFrame *>(m_frame->visualizer())
                                   : static_cast<IBaseFrame *>(m_frame->docScan());
    auto cameraOpen = [&] {
        return page == 2 ? m_frame->visualizer()->isCameraOpen() : m_frame->docScan()->isCameraOpen();
    };
    QTRY_VERIFY(cameraOpen());

    // A capture keeps the processing thread running until the window closes.
    QPointer<IImageTansformThread> thread = m_frame->imageThread();
    QVERIFY(!thread->isRunning());
    std::atomic<bool> finished{false};
    connect(
        thread.data(), &QThread::finished, thread.data(), [&finished] { finished = true; },
        Qt::DirectConnection);
    VisualizerData capture;
    thread->addVisualizerData(capture);
    QVERIFY(thread->isRunning());

    QFile::remove(IConfigureService::configurePath());
    g_photoPath = m_photos.path() + "/written-at-close/";
    ITimeMsgBox::instance()->showMessage("toast", 1000, -1000, -1000);
    kvtest::clearLog();

    QVERIFY(m_frame->close());
    QVERIFY(!cameraOpen());
    QVERIFY(!ITimeMsgBox::instance()->isVisible());
    QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
    QCOMPARE(ini.value("path/photo").toString(), g_photoPath);
    QVERIFY(kvtest::logLines().contains("exit app--->"));
    Q_UNUSED(screen);

    // The application deletes the window after the loop; the thread ends first.
    delete m_frame;
    m_frame = nullptr;
    QVERIFY(thread.isNull());
    QVERIFY(finished);
    QVERIFY(kvtest::logLines().contains("delete IImageTansformThread--->"));
    QVERIFY(kvtest::logLines().contains("delete MainFrame--->"));
}

// A window closed twice (the window manager's close, then the
// application's) while a capture kept the thread running: the first close
// hands the thread to deleteLater, the second must not reach it.
void TestMainFrame::secondCloseAfterTheThreadWent()
{
    startFrame(8);
    showAndWaitForStartStep();
    if (QTest::currentTestFailed())
        return;
    QPointer<IImageTansformThread> thread = m_frame->imageThread();
    thread->addVisualizerData(VisualizerData());
    QVERIFY(thread->isRunning());

    QVERIFY(m_frame->close());
    QTRY_VERIFY(thread.isNull());
    QVERIFY(!m_frame->imageThread());
    m_frame->show();
    QVERIFY(m_frame->close());
}

// The system gives no more threads once the window is up: the photo folder
// is listed all the same, the visualizer says its camera cannot be opened,
// and the window closes and goes with its processing thread.
void TestMainFrame::threadsRefused()
{
    startFrame(8);
    showAndWaitForStartStep();
    if (QTest::currentTestFailed())
        return;
    QPointer<IImageTansformThread> thread = m_frame->imageThread();
    kvtest::ThreadRefusal refusal(0, kvtest::Refused::Everywhere);
    ListedPages pages(thread.data());
    QSignalSpy &listed = pages.spy;
    m_frame->reloadDocumentImages(m_photos.path());
    QTRY_COMPARE_WITH_TIMEOUT(listed.count(), m_photoFiles.size(), 15000);

    // The toast is up for about two seconds, which a loaded machine may
    // poll past: its texts are taken as it shows.
    ITimeMsgBox *toast = ITimeMsgBox::instance();
    ShownTexts toasts(toast);
    m_frame->switchMode(PageVisualizer, true);
    QTRY_VERIFY(toasts.texts().contains("Failed to open the device, please verify the device..."));
    kvtest::screenshot(m_frame, "threads-refused-visualizer");
    kvtest::screenshot(toast, "threads-refused-toast");
    QVERIFY(kvtest::g_threadsRefused > 0);

    QVERIFY(m_frame->close());
    delete m_frame;
    m_frame = nullptr;
    QVERIFY(thread.isNull());
    QVERIFY(kvtest::logLines().contains("delete IImageTansformThread--->"));
}

void TestMainFrame::documentCameraWithThreadsRefused_data()
{
    QTest::addColumn<int>("left");
    QTest::newRow("no more threads") << 0;
    QTest::newRow("3 more threads") << 3;
}

// The system gives a few more threads, then none, and the photo folder holds
// two ordinary camera photos: the user clicks Document Camera and back to
// the files. Each picture shown is scaled without Qt's thread pool, whose
// threads never start: the window answers all along and closes.
void TestMainFrame::documentCameraWithThreadsRefused()
{
    QFETCH(int, left);
    QTemporaryDir photos;
    QVERIFY(photos.isValid());
    for (const QString name : {"p1.jpg", "p2.jpg"}) {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        photo.fill(name == "p1.jpg" ? Qt::darkCyan : Qt::darkYellow);
        QVERIFY(photo.save(photos.filePath(name), "JPG"));
    }
    startFrame(8);
    showAndWaitForStartStep();
    if (QTest::currentTestFailed())
        return;
    QPointer<IImageTansformThread> thread = m_frame->imageThread();
    IImgList *list = m_frame->document()->imgList();
    // Qt's pool without the threads it keeps idle for 30 s after use.
    QThreadPool::globalInstance()->waitForDone();
    kvtest::ThreadRefusal refusal(left, kvtest::Refused::Everywhere);
    m_frame->reloadDocumentImages(photos.path());
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, 60000);

    // The window's loop runs: a timer's call comes. (Without the
    // application object the tabs' clicks reach no window: the switch they
    // ask for is made here.)
    bool answered = false;
    m_frame->switchMode(PageVisualizer, true);
    QTRY_COMPARE(int(g_currentMode), int(PageVisualizer));
    QTimer::singleShot(0, m_frame, [&answered] { answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    kvtest::screenshot(m_frame, "threads-refused-document-camera");
    m_frame->switchMode(PageDocument, true);
    QTRY_COMPARE(int(g_currentMode), int(PageDocument));
    list->setCurrentRow(1);
    answered = false;
    QTimer::singleShot(0, m_frame, [&answered] { answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    kvtest::screenshot(m_frame, "threads-refused-files");
    QVERIFY(kvtest::g_threadsRefused > 0);

    QVERIFY(m_frame->close());
    delete m_frame;
    m_frame = nullptr;
    QTRY_VERIFY(thread.isNull());
}

void TestMainFrame::plugNoticeReachesWindow()
{
    startFrame(8);
    showAndWaitForStartStep();
    const std::wstring device = kvcap::attachDevice(kvcap::plainWebcam(0x1a2b, 0x0009, L"Plugged"));
    // The log quotes the path with its backslashes escaped; its USB id is plain.
    const QString path = "vid_1a2b&pid_0009";
    QVERIFY(QString::fromStdWString(device).contains(path));
    auto reported = [&](bool connected) {
        for (const QString &line : kvtest::logLines()) {
            if (line.startsWith("usb device change") && line.contains(connected ? "true" : "false") &&
                line.contains(path))
                return true;
        }
        return false;
    };
    QTRY_VERIFY(reported(true));
    kvcap::detachDevice(device);
    QTRY_VERIFY(reported(false));
}

void TestMainFrame::plugWatcherGoesWithWindow()
{
    startFrame(8);
    showAndWaitForStartStep();
    const QList<IWinUsbDevice *> watchers = m_frame->findChildren<IWinUsbDevice *>();
    QCOMPARE(watchers.size(), 1);
    QVERIFY(!watchers.first()->isVisible());
    const QPointer<IWinUsbDevice> watcher = watchers.first();
    delete m_frame;
    m_frame = nullptr;
    QVERIFY(watcher.isNull());
}

// The photo folder on a drive that is not mounted at this start: the window
// says once which folder is away, why, and which one is used meanwhile; the
// place of the drive is not made, and the settings file still names the
// user's folder after the close.
void TestMainFrame::awayPhotoFolderIsToldAndKept()
{
    QTemporaryDir drive;
    QVERIFY(drive.isValid());
    const QString away = drive.path() + "/usb/Photos/";
    {
        QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
        ini.setValue("path/photo", away);
    }
    QStringList said;
    kvtest::ModalAction told(kvtest::onNextModal<IMsgBox>([&said](IMsgBox *box) {
        said << box->findChild<QLabel *>()->text();
        kvtest::screenshot(box->window(), "start-photo-folder-away");
        for (IIToolButton *button : box->findChildren<IIToolButton *>()) {
            if (button->id().toString() == "Ok")
                button->click();
        }
    }));
    startFrame(9);
    showAndWaitForStartStep();
    QTRY_COMPARE(said.size(), 1);
    const QString used = getAppDataPath("photo/");
    QCOMPARE(said.first(),
             QString("The folder %1 cannot be used now: %2. For this run %3 is used; the next start "
                     "tries %1 again.")
                 .arg(QDir::cleanPath(away), QString::fromLocal8Bit(std::strerror(ENOENT)),
                      QDir::cleanPath(used)));
    QCOMPARE(g_photoPath, used);
    QVERIFY(!QFileInfo::exists(drive.path() + "/usb"));
    QVERIFY(m_frame->close());
    QCOMPARE(
        QSettings(IConfigureService::configurePath(), QSettings::IniFormat).value("path/photo").toString(),
        away);
    QCOMPARE(said.size(), 1);
    QSettings(IConfigureService::configurePath(), QSettings::IniFormat)
        .setValue("path/photo", m_photos.path() + "/");
}

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
