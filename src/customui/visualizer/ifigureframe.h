#ifndef IFIGUREFRAME_H
#define IFIGUREFRAME_H

#include <QVariant>

#include "customui/visualizer/ipopupframe.h"

// Figure pop-up: six shapes; the chosen one becomes the board's input mode.
class IFigureFrame : public IPopupFrame
{
    Q_OBJECT
public:
    enum FigureId { Line = 0, Circle = 1, Oval = 2, Triangle = 3, Rectangle = 4, ArrowLine = 5 };

    IFigureFrame(IApplication *app, QWidget *parent);

    virtual void applyFigure(QVariant id);
    virtual void initUI();
    virtual void selectFigure(QVariant id, bool uncheckOthers);

    QVariant currentFigure() const { return m_figure; }

protected:
    void beforeShow(bool show) override;

private:
    QVariant m_figure{0};
};

#endif // IFIGUREFRAME_H
