#ifndef SCREENSHOTS_H
#define SCREENSHOTS_H

// Where the widget tests leave their screenshots: $KV_SHOT_DIR, else a folder
// in the test's temporary folder.

#include <QCoreApplication>
#include <QDebug>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>

namespace kvtest {

inline QString shotFolder()
{
    const QString dir = qEnvironmentVariable("KV_SHOT_DIR", qEnvironmentVariable("KV_TEST_TMP") + "/shots");
    QDir().mkpath(dir);
    return dir;
}

inline void screenshot(QWidget *window, const QString &name)
{
    QCoreApplication::processEvents();
    const QString path = shotFolder() + "/" + name + ".png";
    window->grab().save(path);
    qInfo() << "screenshot" << path;
}

// The whole X screen, dialogs and toasts included, as painted right now.
inline void screenshotOfScreen(const QString &name)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->repaint();
    QCoreApplication::processEvents();
    const QString path = shotFolder() + "/" + name + ".png";
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    qInfo() << "screenshot" << path;
}

} // namespace kvtest

#endif // SCREENSHOTS_H
