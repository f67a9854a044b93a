#ifndef MODALWATCH_H
#define MODALWATCH_H

// Acts on the program's next modal dialog of a type once it shows, as a user
// would: the action reads it and closes it.

#include <functional>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace kvtest {

template <typename Dialog>
QTimer *onNextModal(const std::function<void(Dialog *)> &act)
{
    auto *timer = new QTimer;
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

} // namespace kvtest

#endif // MODALWATCH_H
