#include <QDebug>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QThread>

#include "capture/kvcapture.h"
#include "iapplication.h"
#include "iglobals.h"
#include "ota/iota.h"
#include "ota/isoftwareupgrader.h"
#include "ota/unfinishedupdate.h"
#include "qbreakpad/globalhandler.h"
#include "widgets/imsgbox.h"

int main(int argc, char *argv[])
{
    // No widget draws with OpenGL: plain raster windows spare the start the
    // loading of the GL drivers (a software one pulls in a whole compiler).
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    IApplication app("Doccamera", argc, argv);
    qInstallMessageHandler(logMessageHandler);
    // The capture layer's lines (a camera it may not open, dropped frames)
    // belong in the program's log.
    kvcap::setLogHandler(
        [](const std::string &line) { qInfo().noquote() << "kvcapture:" << QString::fromStdString(line); });

    // After a language change the old instance starts us and then closes;
    // give it a moment to let go.
    if (app.arguments().contains("--restart_for_language")) {
        bool running = app.isRunning();
        int retry = 0;
        while (running && retry <= 60) {
            ++retry;
            if (retry > 60)
                break;
            QThread::msleep(50);
            QCoreApplication::processEvents();
            running = app.isRunning();
        }
        qDebug() << "restart wait done, isRunning=" << running << "retry=" << retry;
    }

    // What the start has to say of an update is told in a window, in the
    // user's language, or a start from a menu would seem to do nothing.
    const auto tellUser = [&app](const QString &text) {
        const QRect screen = app.primaryScreen() ? app.primaryScreen()->geometry() : QRect(0, 0, 1920, 1080);
        IApplication::computeScaleFactors(screen, g_scaleX, g_scale, g_scaleY);
        qInfo().noquote() << "Told at start:" << text;
        IMsgBox::showMessage(text, 4, QCoreApplication::translate("IGlobals", "Kestavon Scanner Pro"),
                             nullptr);
    };
    const QString programFolder = QCoreApplication::applicationDirPath();
    // An Updater at work starts the program again when it is done: this
    // start says so and ends, without taking the single-instance lock that
    // program must find free, whenever the user closes the window.
    if (ota::updaterAtWork(programFolder)) {
        app.setWindowIcon(QIcon(":/utils/utils/application.ico"));
        loadLanguage(&app);
        ota::tellUpdaterAtWork(tellUser);
        return 0;
    }

    if (app.isRunning()) {
        qWarning() << "Another instance is running, exiting.";
        app.sendMessage("raise_window_noop", 5000);
        return 1;
    }

    app.setWindowIcon(QIcon(":/utils/utils/application.ico"));
    // The hand-over below speaks the user's language.
    loadLanguage(&app);

    // An update the Updater did not finish is finished or undone first; the
    // Updater then starts the program again. One found at work only now: the
    // lock goes before the window waits.
    const ota::UnfinishedUpdate unfinished = ota::settleUnfinishedUpdate(
        programFolder, QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
        ISoftwareUpgrader::updateFolderFor(IOTA::applicationId()), tellUser,
        [&app] { app.releaseInstance(); });
    if (unfinished == ota::UnfinishedUpdate::HandedOver || unfinished == ota::UnfinishedUpdate::Busy)
        return 0;

    QObject::connect(&app, &IApplication::messageReceived, &app, &IApplication::raiseOnMessage);

    // Lives until the process ends.
    new BreakpadQt::GlobalHandler(getAppDataPath("dump"), "Pelio");

    return app.exec();
}
