/*
 * Styles a read-only field and turns the release of the left button into sgClicked, leaving the
 * response to whoever is connected; other buttons get only QLineEdit's own handling.
 */
#include "customui/utils/ihotkeylineedit.h"

#include <QMouseEvent>

#include "iglobals.h"

IHotkeyLineedit::IHotkeyLineedit(const QString &text, QWidget *parent) : QLineEdit(text, parent)
{
    setReadOnly(true);
    setFont(getDefaultFont());
    setAlignment(Qt::AlignCenter);
    setFixedHeight(int(30 * g_scale));
    setStyleSheet(QString("QLineEdit{border:1px solid rgb(180,180,180);border-radius:%1px;}"
                          "QLineEdit::hover{border-color:rgb(80,80,80);}")
                      .arg(3 * g_scale));
}

void IHotkeyLineedit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit sgClicked();
    QLineEdit::mouseReleaseEvent(event);
}
