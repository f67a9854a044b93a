// The main window closed while the photo folder is being listed and a new
// photo folder has just been handed over (the Settings page does that when
// the user picks another folder): the program ends. So it does while the
// listing checks TIFFs of many pages, and the next start comes up.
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
#include "badpictures.h"
#include "pipelinerig.h"
#include "tiffblocks.h"
#include "service/iconfigureservice.h"

#include "closingchild.h" // last: the X headers

namespace {

const char kReady[] = "LISTING-WITH-FOLDER-PENDING";
const char kListing[] = "LISTING-UNDER-WAY";
const char kShown[] = "WINDOW-SHOWN";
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
    const QString mode = app.arguments().value(3);
    if (mode == kShown) {
        QTimer::singleShot(0, &app, [] { kvtest::tellTest(kShown); });
        return app.exec();
    }
    if (mode == kListing) {
        // The first page listed: the pages after it are being checked.
        QTimer::singleShot(0, &app, [&app] {
            QObject::connect(app.getMainFrame()->imageThread(), &IImageTansformThread::sgDocumentImage,
                             app.getMainFrame(), [] { kvtest::tellTest(kListing); });
        });
        return app.exec();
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

// Today's folder of the photo folder, made; empty when it cannot be.
QString todayFolder(const QString &photos)
{
    const QString today = photos + QDate::currentDate().toString("yyyy-MM-dd") + "/";
    return QDir().mkpath(today) ? today : QString();
}

bool savePicture(const QString &path)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return picture.save(path);
}

} // namespace

class TestCloseDuringListing : public QObject
{
    Q_OBJECT

private slots:
    void programEndsWhenClosed();
    void closeDuringTiffChecks();
};

void TestCloseDuringListing::programEndsWhenClosed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString photos = dir.path() + "/photos/";
    const QString today = todayFolder(photos);
    QVERIFY(!today.isEmpty());
    for (int i = 0; i < kPictures; ++i)
        QVERIFY(savePicture(today + QString("img%1.png").arg(i, 4, 10, QChar('0'))));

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

// A photo folder of a picture and TIFFs of 65535 pages, each page a 64 x 64
// picture in one 4096 x 4096 tile: the window closed once the first page
// is listed, while the TIFFs are checked, the program ends (the check took
// minutes a file), and a new start shows its window (the one still running
// held the single-instance lock).
void TestCloseDuringListing::closeDuringTiffChecks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString photos = dir.path() + "/photos/";
    const QString today = todayFolder(photos);
    QVERIFY(!today.isEmpty());
    QVERIFY(savePicture(today + "a.png"));
    const QByteArray pages = kvtest::tiffPagesSharingTile(65535, 64, 64, 4096, 4096);
    for (int i = 0; i < 6; ++i)
        QVERIFY(kvtest::writeBytes(today + QString("p%1.tif").arg(i), pages));

    QElapsedTimer clock;
    {
        kvtest::ClosingChild program;
        QVERIFY2(program.startUntil({photos, kListing}, kListing), program.errors().right(3000).constData());
        clock.start();
        QVERIFY2(program.closeWindow(), "the program still runs 60 s after its window was closed");
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
    }
    qInfo() << "ended" << clock.elapsed() << "ms after the close";
    kvtest::ClosingChild next;
    QVERIFY2(next.startUntil({photos, kShown}, kShown), next.errors().right(3000).constData());
    QVERIFY(next.closeWindow());
    QCOMPARE(next.process().exitCode(), 0);
}

KV_CLOSING_CHILD_MAIN(TestCloseDuringListing, runChild)

#include "tst_closeduringlisting.moc"
