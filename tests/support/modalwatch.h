#ifndef MODALWATCH_H
#define MODALWATCH_H

// Acts on the program's next modal dialog of a type once it shows, as a user
// would: the action reads it and closes it.

#include <functional>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kvtest {

template <typename Dialog>
QTimer *onNextModal(const std::function<void(Dialog *)> &act)
{
    // The application's child: a dialog that never shows (a failed test)
    // leaves no timer behind.
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
    return timer;
}

// Calls a pending onNextModal action off when it goes out of scope, if it has
// not run by then.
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

} // namespace kvtest

#endif // MODALWATCH_H
