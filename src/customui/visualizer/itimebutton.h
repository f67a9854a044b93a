#ifndef ITIMEBUTTON_H
#define ITIMEBUTTON_H

#include <QToolButton>

// A large square choice of the time-lapse dialog: a number over "S".
class ITimeButton : public QToolButton
{
    Q_OBJECT
public:
    ITimeButton(QString text, QWidget *parent);
};

#endif // ITIMEBUTTON_H
