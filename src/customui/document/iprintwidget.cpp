/*
 * Builds a bare page with a dark grey background colour.
 */
#include "customui/document/iprintwidget.h"

IPrintWidget::IPrintWidget(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    setBackgroundColor(QColor(69, 70, 75));
}
