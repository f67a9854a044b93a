// The main window closed while the photo folder is being listed and a new
// photo folder has just been handed over (the Settings page does that when
// the user picks another folder): the program ends.
//
// The program runs as a child process: this executable again, with --child,
// building the real main window of the program on the test's X display. The
// test closes that window the way a window manager does and waits for the
// process to end.
#include <QtTest>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <memory>

#include "iapplication.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "mainframe.h"
#include "pipelinerig.h"
#include "service/iconfigureservice.h"

#include "closingchild.h" // last: the X headers

namespace {

const char kReady[] = "LISTING-WITH-FOLDER-PENDING";
const int kPictures = 400;

// ---- the child: the program's main window ------------------------------------

int runChild(int argc, char *argv[])
{
    qInstallMessageHandler(kvtest::childLog);
    IApplication app(QStringLiteral("kvtest-closeduringlisting"), argc, argv);
    const QString photos = app.arguments().value(2);
    {
        QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
        ini.setValue("path/photo", photos);
        ini.setValue("file/createfolder_bydate", true);
        // No update check from a test.
        ini.setValue("OTA/LastAutoCheckTime", QDateTime::currentDateTime().toString(Qt::ISODate));
    }
    // Once the window is up (exec builds it before its loop turns).
    QTimer::singleShot(0, &app, [&app, photos] {
        MainFrame *frame = app.getMainFrame();
        IImageTansformThread *thread = frame->imageThread();
        auto pages = std::make_shared<std::atomic<int>>(0);
        // On the processing thread: at the third page the folder is handed
        // over again, and the listing goes on only once the thread is being
        // destroyed, so the close always meets this listing with the new
        // folder pending.
        QObject::connect(
            thread, &IImageTansformThread::sgDocumentImage, thread,
            [frame, thread, photos, pages] {
                const int page = ++*pages;
                if (page == 3) {
                    QMetaObject::invokeMethod(frame, [frame, photos] {
                        frame->reloadDocumentImages(photos);
                        kvtest::tellTest(kReady);
                    });
                }
                if (page < 3)
                    return;
                pipelinerig::holdUntilDestroying(thread);
            },
            Qt::DirectConnection);
    });
    return app.exec();
}

} // namespace

class TestCloseDuringListing : public QObject
{
    Q_OBJECT

private slots:
    void programEndsWhenClosed();
};

void TestCloseDuringListing::programEndsWhenClosed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString photos = dir.path() + "/photos/";
    const QString today = photos + QDate::currentDate().toString("yyyy-MM-dd") + "/";
    QVERIFY(QDir().mkpath(today));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (int i = 0; i < kPictures; ++i)
        QVERIFY(picture.save(today + QString("img%1.png").arg(i, 4, 10, QChar('0'))));

    kvtest::ClosingChild program;
    QVERIFY2(program.startUntil({photos}, kReady), program.errors().right(3000).constData());
    const bool ended = program.closeWindow();
    const QByteArray &errors = program.errors();
    QVERIFY2(ended, "the program still runs 60 s after its window was closed");
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
    QVERIFY2(errors.contains("exit app--->") && errors.contains("delete IImageTansformThread--->"),
             errors.right(2000).constData());
}

KV_CLOSING_CHILD_MAIN(TestCloseDuringListing, runChild)

#include "tst_closeduringlisting.moc"
