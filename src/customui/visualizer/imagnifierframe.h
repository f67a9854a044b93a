#ifndef IMAGNIFIERFRAME_H
#define IMAGNIFIERFRAME_H

#include <QMetaObject>

#include "widgets/icustomwidget.h"

class IApplication;
class QLabel;
class QMouseEvent;

// A small movable window that shows the desktop around the mouse pointer
// twice enlarged, following every mouse move over the program's windows.
class IMagnifierFrame : public ICustomWidget
{
    Q_OBJECT
public:
    IMagnifierFrame(IApplication *app, QWidget *parent);

    void showMagnifier(const bool &show);
    QLabel *view() const { return m_view; }

    // The desktop area shown around a global point, before enlarging.
    static QRect grabArea(const QPoint &global);

public slots:
    void onGlobalMouseMove(QMouseEvent *event);

private:
    IApplication *application() const;

    IApplication *m_app;
    QLabel *m_view;
    QMetaObject::Connection m_follow;
};

#endif // IMAGNIFIERFRAME_H
