/*
 * Offers one button per figure and passes the choice to the board service as its input mode. A
 * click runs selectFigure, which moves the check mark, sets the mode and remembers the id;
 * beforeShow sets that mode again whenever the pop-up opens. The ids serve both as button keys and
 * as the bounds of the uncheck loop, so they have to stay consecutive from Line to ArrowLine.
 */
#include "customui/visualizer/ifigureframe.h"

#include <QAbstractButton>
#include <QHBoxLayout>

#include "customui/visualizer/iboardtoolbar.h"
#include "service/iboardservice.h"
#include "widgets/iitoolbutton.h"

IFigureFrame::IFigureFrame(IApplication *app, QWidget *parent)
    : IPopupFrame(app, IBoardToolBar::Graphics, 63, parent)
{
    initUI();
}

void IFigureFrame::initUI()
{
    const struct
    {
        int id;
        QString text;
        const char *icon;
    } figures[] = {{Line, tr("Straight line"), "fline"},
                   {Circle, tr("Circle"), "fcricle"},
                   {Oval, tr("Oval"), "fellipse"},
                   {Triangle, tr("Triangle"), "ftriangle"},
                   {Rectangle, tr("Rectangle"), "frectangle"},
                   {ArrowLine, tr("Arrow line"), "farrow"}};
    for (const auto &figure : figures) {
        IIToolButton *button = createHoverImageButton(
            figure.id, figure.text, QStringLiteral(":/visualizer/visaulizer/figure/%1.svg").arg(figure.icon),
            true, QSize(30, 30), 3, this);
        connect(button, &IIToolButton::sgButtonClick, this,
                [this](bool, QVariant id) { selectFigure(id, true); });
    }
    // The row order differs from the id order, so the buttons are fetched by id once all of them
    // exist.
    for (int id : {Line, ArrowLine, Circle, Oval, Triangle, Rectangle})
        row()->addWidget(getButton(id));
    // Only marks the button; m_figure already starts at 0, which is Line, and the mode is set on
    // the first show.
    setButtonChecked(Line, true);
    adjustSize();
}

void IFigureFrame::selectFigure(QVariant id, bool uncheckOthers)
{
    if (uncheckOthers) {
        for (int other = Line; other <= ArrowLine; ++other)
            setButtonChecked(other, false);
    }
    setButtonChecked(id, true);
    applyFigure(id);
    m_figure = id;
}

void IFigureFrame::applyFigure(QVariant id)
{
    IBoardService *service = IBoardService::instance();
    switch (id.toInt()) {
    case Line:
        service->setLineMode(false);
        break;
    case Circle:
        service->setCircleMode(false);
        break;
    case Oval:
        service->setEllipseMode(false);
        break;
    case Triangle:
        service->setTriangleMode(false);
        break;
    case Rectangle:
        service->setRectangleMode(false);
        break;
    case ArrowLine:
        service->setArrowLineMode(false);
        break;
    // An unknown id leaves the board's mode as it is.
    default:
        break;
    }
}

void IFigureFrame::beforeShow(bool show)
{
    if (show)
        applyFigure(m_figure);
}
