#ifndef MSGBOXANSWER_H
#define MSGBOXANSWER_H

// Answers the program's next modal message box, as a user would, once it
// shows: clicks the button of the given id and keeps the box's text.

#include <QApplication>
#include <QLabel>
#include <QString>
#include <QTimer>

#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"

namespace kvtest {

inline void answerNextMessageBox(const QString &buttonId, QString *text)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, buttonId, text] {
        auto *box = qobject_cast<IMsgBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (text)
            *text = box->findChild<QLabel *>()->text();
        for (IIToolButton *b : box->findChildren<IIToolButton *>()) {
            if (b->id().toString() == buttonId)
                b->click();
        }
    });
    timer->start();
}

} // namespace kvtest

#endif // MSGBOXANSWER_H
