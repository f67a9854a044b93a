// A small program around the main window and the update coordinator, run
// by tst_otahandover from a copy in a temporary folder, so that the folder
// the hand-over to Updater uses is one the test owns.
//
//   otaprobe handover <store>   checks the store at <store> for a software
//                               update, accepts it, and prints what happens
//   otaprobe                    (as Updater restarts it) leaves a marker
//
// Every log record goes to standard output.
#include "iapplication.h"
#include "iglobals.h"
#include "mainframe.h"
#include "ota/iota.h"
#include "ota/iupdateconfirmframe.h"
#include "capture/kvcapturehooks.h"
#include "service/iconfigureservice.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <cstdio>

namespace {

QPointer<MainFrame> g_frame;

void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void print(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    say(msg);
    // Updater did not start: the program goes on as it was.
    if (msg == "open updater.exe error")
        QTimer::singleShot(200, qApp, [] {
            say(g_frame && g_frame->isVisible() ? "WINDOW OPEN" : "WINDOW GONE");
            QCoreApplication::exit(3);
        });
}

// Clicks the button of the given id on every modal dialog that shows.
void answerDialogs()
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        const QString id = qobject_cast<IUpdateConfirmFrame *>(modal) ? "yes" : "Ok";
        for (IIToolButton *b : modal->findChildren<IIToolButton *>())
            if (b->id().toString() == id) {
                b->click();
                return;
            }
    });
    timer->start(20);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        QFile marker(QCoreApplication::applicationDirPath() + "/restarted.txt");
        marker.open(QIODevice::WriteOnly);
        marker.write(QByteArray::number(argc - 1));
        return 0;
    }
    qInstallMessageHandler(print);
    IApplication::computeScaleFactors(QGuiApplication::primaryScreen()->geometry(), g_scaleX, g_scale,
                                      g_scaleY);
    const QString store = QString::fromLocal8Bit(argv[2]);
    {
        QSettings s(IConfigureService::configurePath(), QSettings::IniFormat);
        s.setValue("OTA/SoftwareUrl", store + "/sw/");
        s.setValue("OTA/SoftwareAccelerateUrl", store + "/sw/");
        s.setValue("OTA/FirmwareUrl", store + "/fw/");
        s.setValue("OTA/FirmwareAccelerateUrl", store + "/fw/");
        s.setValue("OTA/AccessKeyId", "KVTS0123456789abcdefghij");
        s.setValue("OTA/AccessKeySecret", "TestSecret0123456789abcdefghij");
        s.setValue("OTA/LastAutoCheckTime", QDateTime::currentDateTime().toString(Qt::ISODate));
    }
    kvcap::detachAllDevices();
    auto *frame = new MainFrame(nullptr);
    g_frame = frame;
    frame->show();
    QObject::connect(&app, &QApplication::lastWindowClosed, [] {
        say("WINDOW CLOSED");
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    answerDialogs();
    QTimer::singleShot(0, [] { IOTA::instance()->checkSoftwareUpdate(false); });
    const int result = app.exec();
    delete frame;
    return result;
}
