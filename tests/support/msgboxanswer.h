#ifndef MSGBOXANSWER_H
#define MSGBOXANSWER_H

// Answers the program's next modal message box, as a user would, once it
// shows: clicks the button of the given id and keeps the box's text.

#include <QLabel>
#include <QString>

#include "modalwatch.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"

namespace kvtest {

inline QTimer *answerNextMessageBox(const QString &buttonId, QString *text)
{
    return onNextModal<IMsgBox>([buttonId, text](IMsgBox *box) {
        if (text)
            *text = box->findChild<QLabel *>()->text();
        for (IIToolButton *b : box->findChildren<IIToolButton *>()) {
            if (b->id().toString() == buttonId)
                b->click();
        }
    });
}

} // namespace kvtest

#endif // MSGBOXANSWER_H
