#ifndef IHOMEWIDGET_H
#define IHOMEWIDGET_H

#include "widgets/ibaseframe.h"

class IApplication;

// The home panel of the workspace's right bar: shortcuts to the tool pages
// and to printing. A click emits sgButtonClick with the tool page id.
class IHomeWidget : public IBaseFrame
{
    Q_OBJECT
public:
    IHomeWidget(IApplication *app, QWidget *parent);

private:
    IApplication *m_app;
};

#endif // IHOMEWIDGET_H
