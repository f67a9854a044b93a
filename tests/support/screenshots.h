#ifndef SCREENSHOTS_H
#define SCREENSHOTS_H

// Where the widget tests leave their screenshots: $KV_SHOT_DIR, else a folder
// in the test's temporary folder.

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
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

} // namespace kvtest

#endif // SCREENSHOTS_H
