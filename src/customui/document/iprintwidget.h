#ifndef IPRINTWIDGET_H
#define IPRINTWIDGET_H

#include "widgets/ibaseframe.h"

class IApplication;

// The print page of the batch frame: empty, as the workspace prints itself.
class IPrintWidget : public IBaseFrame
{
    Q_OBJECT
public:
    IPrintWidget(IApplication *app, QWidget *parent);

private:
    IApplication *m_app;
};

#endif // IPRINTWIDGET_H
