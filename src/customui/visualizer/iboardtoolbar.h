#ifndef IBOARDTOOLBAR_H
#define IBOARDTOOLBAR_H

#include "widgets/ibaseframe.h"

class IApplication;
class QButtonGroup;

// The annotation tool bar that replaces the visualizer's left bar while the
// user draws: six exclusive tools, Back, Clear and the three pen options.
class IBoardToolBar : public IBaseFrame
{
    Q_OBJECT
public:
    enum ButtonId {
        Back = 0,
        Move = 1,
        Pencil = 2,
        FlashPen = 3,
        Graphics = 4,
        Text = 5,
        Eraser = 6,
        Clear = 7,
        Color = 8,
        Thickness = 9,
        Transparency = 10
    };

    IBoardToolBar(IApplication *app, QWidget *parent);

    QButtonGroup *toolGroup() const { return m_group; }

private:
    IApplication *m_app;
    QButtonGroup *m_group;
};

#endif // IBOARDTOOLBAR_H
