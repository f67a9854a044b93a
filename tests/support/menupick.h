#ifndef MENUPICK_H
#define MENUPICK_H

// Chooses in the program's next pop-up menu, as a user would, once it shows:
// notes which actions are enabled (by their "flag" property), then triggers
// the action of the given flag, or closes the menu when that action is
// disabled or missing. Returns the watching timer; delete it when no menu
// is to come.

#include <QAction>
#include <QApplication>
#include <QMap>
#include <QMenu>
#include <QTimer>
#include <QtTest>

namespace kvtest {

inline QTimer *pickNextMenuAction(int flag, QMap<int, bool> *enabled = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, flag, enabled] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const int actionFlag = action->property("flag").toInt();
            if (enabled)
                enabled->insert(actionFlag, action->isEnabled());
            if (actionFlag == flag && action->isEnabled())
                chosen = action;
        }
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    timer->start();
    return timer;
}

} // namespace kvtest

#endif // MENUPICK_H
