#ifndef MODALACTION_H
#define MODALACTION_H

// Acts inside the next modal dialog of a type once it shows, as a user would
// while the code under test waits in the dialog's exec.

#include <functional>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kvtest {

// Returns the polling timer, which goes once the action ran; see ModalAction
// to call an action off that may not have run.
template <class Dialog>
QTimer *onNextModal(std::function<void(Dialog *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
    return timer;
}

// Calls a pending action off when it goes out of scope.
class ModalAction
{
public:
    explicit ModalAction(QTimer *timer) : m_timer(timer) {}
    ~ModalAction() { delete m_timer.data(); }
    ModalAction(const ModalAction &) = delete;
    ModalAction &operator=(const ModalAction &) = delete;

private:
    QPointer<QTimer> m_timer;
};

// Saves a picture of the widget in $KV_SHOT_DIR, or in kv-shots-<group> beside
// the test's temporary folder (which goes when the test ends); the path is
// printed.
inline QString saveScreenshot(QWidget *widget, const QString &group, const QString &name)
{
    QString dir = qEnvironmentVariable("KV_SHOT_DIR");
    if (dir.isEmpty())
        dir = QDir(qEnvironmentVariable("KV_TEST_TMP", QDir::tempPath())).filePath("../kv-shots-" + group);
    QDir().mkpath(dir);
    QCoreApplication::processEvents();
    const QString path = QDir(dir).absoluteFilePath(name + ".png");
    widget->grab().save(path);
    qInfo("screenshot %s", qPrintable(path));
    return path;
}

} // namespace kvtest

#endif // MODALACTION_H
