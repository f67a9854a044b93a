#ifndef IHOTKEYLINEEDIT_H
#define IHOTKEYLINEEDIT_H

#include <QLineEdit>

// The read-only field that shows the capture hotkey; a left click asks for a
// new one.
class IHotkeyLineedit : public QLineEdit
{
    Q_OBJECT
public:
    IHotkeyLineedit(const QString &text, QWidget *parent);

signals:
    void sgClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

#endif // IHOTKEYLINEEDIT_H
