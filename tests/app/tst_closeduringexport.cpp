// The main window closed at the start of an export that writes over the
// user's earlier document of the same name: book.pdf of 40 pages, the same
// export started again over it, the window closed. The program ends and
// book.pdf is the earlier document byte for byte; nothing of the export cut
// short is left beside it (nobody is left to tell, so nothing is committed).
//
// The program runs as a child process (closingchild.h) with the real main
// window; the exports are the jobs the workspace hands to its processing
// thread.
#include <QtTest>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include <atomic>
#include <memory>

#include "iapplication.h"
#include "iimagetansformthread.h"
#include "mainframe.h"
#include "pipelinerig.h"
#include "service/iconfigureservice.h"
#include "toolrun.h"

#include "closingchild.h" // last: the X headers

namespace {

const char kReady[] = "SAME-EXPORT-UNDER-WAY";
const int kPages = 40;

QStringList bookPages(const QString &folder)
{
    QStringList pages;
    for (int i = 0; i < kPages; ++i)
        pages << folder + QString("/photos/p%1.png").arg(i % 4);
    return pages;
}

// ---- the child: the program's main window ------------------------------------

int runChild(int argc, char *argv[])
{
    qInstallMessageHandler(kvtest::childLog);
    IApplication app(QStringLiteral("kvtest-closeduringexport"), argc, argv);
    const QString folder = app.arguments().value(2);
    {
        QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
        ini.setValue("path/photo", folder + "/photos/");
        ini.setValue("path/document", folder + "/documents/");
        ini.setValue("file/createfolder_bydate", false);
        // No update check from a test.
        ini.setValue("OTA/LastAutoCheckTime", QDateTime::currentDateTime().toString(Qt::ISODate));
    }
    const QStringList pages = bookPages(folder);
    const QString book = folder + "/documents/book.pdf";
    // Once the window is up (exec builds it before its loop turns): the
    // export, held at its start (on the processing thread) until the thread
    // is being destroyed, so the close always meets it there.
    QTimer::singleShot(0, &app, [&app, pages, book] {
        IImageTansformThread *thread = app.getMainFrame()->imageThread();
        auto held = std::make_shared<std::atomic<bool>>(false);
        QObject::connect(
            thread, &IImageTansformThread::sgScheduleValue, thread,
            [thread, held] {
                if (!held->exchange(true)) {
                    kvtest::tellTest(kReady);
                    pipelinerig::holdUntilDestroying(thread);
                }
            },
            Qt::DirectConnection);
        thread->setPdfJob(book, pages, 1);
    });
    return app.exec();
}

int pdfPages(const QString &pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(kvtest::runTool("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCloseDuringExport : public QObject
{
    Q_OBJECT

private slots:
    void earlierDocumentStays();
};

void TestCloseDuringExport::earlierDocumentStays()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.path() + "/photos") && QDir().mkpath(dir.path() + "/documents"));
    const QColor colours[] = {Qt::darkCyan, Qt::darkRed, Qt::darkGreen, Qt::darkBlue};
    for (int i = 0; i < 4; ++i) {
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(colours[i]);
        QVERIFY(picture.save(dir.path() + QString("/photos/p%1.png").arg(i)));
    }
    const QString book = dir.path() + "/documents/book.pdf";
    {
        // The user's earlier export.
        IImageTansformThread earlier(nullptr, nullptr);
        earlier.setPdfJob(book, bookPages(dir.path()), 1);
        QVERIFY(pipelinerig::drain(earlier));
    }
    QCOMPARE(pdfPages(book), kPages);
    const QByteArray earlier = fileBytes(book);

    kvtest::ClosingChild program;
    QVERIFY2(program.startUntil({dir.path()}, kReady), program.errors().right(3000).constData());
    QVERIFY(fileBytes(book) == earlier);
    QVERIFY2(program.closeWindow(), program.errors().right(3000).constData());
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
    QVERIFY2(program.errors().contains("delete IImageTansformThread--->"),
             program.errors().right(2000).constData());
    QVERIFY(fileBytes(book) == earlier);
    QCOMPARE(pdfPages(book), kPages);
    QCOMPARE(QDir(dir.path() + "/documents").entryList(QDir::Files | QDir::Hidden), QStringList{"book.pdf"});
}

KV_CLOSING_CHILD_MAIN(TestCloseDuringExport, runChild)

#include "tst_closeduringexport.moc"
