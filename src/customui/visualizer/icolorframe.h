#ifndef ICOLORFRAME_H
#define ICOLORFRAME_H

#include <QColor>

#include "customui/visualizer/ipopupframe.h"

class QButtonGroup;

// Pen colour pop-up: eight swatches and "More" for the colour dialog. A
// choice is stored as "pencil/color" and applied to the board at once.
class IColorFrame : public IPopupFrame
{
    Q_OBJECT
public:
    enum { MoreId = 9 };

    IColorFrame(IApplication *app, QWidget *parent);

    virtual void setColor(QColor color);
    virtual QColor color();
    virtual void initUI();

signals:
    void sgColor(QColor color);

public slots:
    void slButtonClick(bool checked, QVariant id);

private:
    void onMore();

    QColor m_color;
    QButtonGroup *m_group = nullptr;
};

#endif // ICOLORFRAME_H
