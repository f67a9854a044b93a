#ifndef SCREENRIG_H
#define SCREENRIG_H

// Tests that drive a camera screen inside the real main window: the build
// variant the window is made for, clicks on the screens' registered buttons
// as a user makes them, pictures of the whole X screen, and the virtual
// camera behind it all.

#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QScreen>

#include <cerrno>
#include <cstring>
#include <string>

#include "capture/kvcapturehooks.h"
#include "customui/utils/icontinuouscamerasettingframe.h"
#include "gonefolder.h"
#include "iglobals.h"
#include "logcollector.h"
#include "modalwatch.h"
#include "msgboxanswer.h"
#include "widgets/iobject.h"
#include "widgets/itimemsgbox.h"

namespace kvtest {

// Answers the next continuous-shooting settings dialog: count pictures,
// interval seconds apart. The timer of onNextModal.
inline QTimer *answerContinuousSettings(int count, int interval)
{
    return onNextModal<IContinuousCameraSettingFrame>(
        [count, interval](IContinuousCameraSettingFrame *dialog) {
            dialog->countEdit()->setText(QString::number(count));
            dialog->intervalEdit()->setText(QString::number(interval));
            dialog->checkSettings();
        });
}

// The texts of the toasts shown inside windows now, which a box drawn over
// them would hide (the free-standing top toast stays above every window).
inline QStringList visibleToasts()
{
    QStringList texts;
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *toast = qobject_cast<ITimeMsgBox *>(widget);
        if (toast && !toast->isWindow() && toast->isVisible())
            texts << toast->text();
    }
    return texts;
}

inline int &forcedVariant()
{
    static int variant = -1;
    return variant;
}

inline QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Every log line is collected; the variant is set right after the start
// defaults are, when their log line passes.
inline void collectLogAndVariant(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    collectLog(type, context, msg);
    if (forcedVariant() >= 0 && msg.startsWith("app: "))
        g_buildVariant = forcedVariant();
    if (previousHandler() && type != QtDebugMsg)
        previousHandler()(type, context, msg);
}

// The main window made after this holds the screens of the variant.
inline void forceBuildVariant(int variant)
{
    forcedVariant() = variant;
    previousHandler() = qInstallMessageHandler(collectLogAndVariant);
}

// A left click in the middle of the button, as the user makes it.
inline void clickButton(IObject *owner, const QVariant &id)
{
    QAbstractButton *button = owner->getButton(id);
    QVERIFY2(button, qPrintable("no button " + id.toString()));
    QVERIFY2(button->isVisible() && button->isEnabled(),
             qPrintable("button " + id.toString() + " not usable"));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Where the pictures of the X screen go: the build's test-screens folder
// (kv_test_paths), kept after the run.
inline QString screenFolder()
{
    const QString dir = qEnvironmentVariable("KV_TEST_SCREENS_DIR",
                                             qEnvironmentVariable("KV_TEST_TMP") + "/../kv-test-screens");
    QDir().mkpath(dir);
    return dir;
}

inline QString grabScreen(const QString &name)
{
    // As painted now, not whenever the next update comes.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->repaint();
    QCoreApplication::processEvents();
    const QString path = screenFolder() + "/" + name + ".png";
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    qInfo("screen %s", qPrintable(path));
    return path;
}

// Answers the program's next message box with Ok, as a user would, once it
// shows: its text is kept in said, a picture of the X screen taken first.
inline QTimer *answerNextBoxWithShot(QStringList *said, const QString &shot)
{
    return onNextModal<IMsgBox>([said, shot](IMsgBox *box) {
        *said << box->findChild<QLabel *>()->text();
        grabScreen(shot);
        for (IIToolButton *button : box->findChildren<IIToolButton *>()) {
            if (button->id().toString() == "Ok")
                button->click();
        }
    });
}

// A document camera for the screen tests: the document scene in 4:3 and
// 16:9 sizes but no 1920 x 1080, so that a first open falls back to
// 1600 x 1200; a slow frame rate and no flash chip keep it cheap.
inline kvcap::VirtualDeviceConfig screenDocumentCamera(const std::wstring &name, uint16_t productId)
{
    kvcap::VirtualDeviceConfig c = kvcap::defaultScannerCamera();
    c.friendlyName = name;
    c.productId = productId;
    c.scene = kvcap::SceneKind::Document;
    c.mjpgSizes = {{1600, 1200}, {1280, 720}, {640, 480}};
    c.yuy2Sizes.clear();
    c.stillSizes = {{1600, 1200}};
    c.frameRate = 10;
    c.flashChip.present = false;
    return c;
}

// The one virtual camera attached, or the first.
inline std::wstring virtualCamera()
{
    const std::vector<std::wstring> devices = kvcap::attachedDevices();
    return devices.empty() ? std::wstring() : devices.front();
}

// The values a register was written with, in order.
inline QList<int> registerWrites(const std::wstring &device, int address)
{
    QList<int> values;
    for (const kvcap::RegisterAccess &access : kvcap::registerHistory(device)) {
        if (access.write && (access.address & 0xffff) == address)
            values << access.value;
    }
    return values;
}

// Content hash of every file below a folder, by path.
inline QMap<QString, QByteArray> folderHashes(const QString &folder)
{
    QMap<QString, QByteArray> hashes;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            hashes.insert(path, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return hashes;
}

} // namespace kvtest

#endif // SCREENRIG_H
