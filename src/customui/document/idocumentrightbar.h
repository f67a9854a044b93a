#ifndef IDOCUMENTRIGHTBAR_H
#define IDOCUMENTRIGHTBAR_H

#include "widgets/ibaseframe.h"

class IApplication;
class IBatchFrame;
class IHomeWidget;

// The right column of the document workspace: the home panel while no tool
// page is open, the batch frame with the open page otherwise.
class IDocumentRightBar : public IBaseFrame
{
    Q_OBJECT
public:
    IDocumentRightBar(IApplication *app, QWidget *parent);

    // Shows tool page id in the batch frame, or the home panel for 0.
    void setPage(int id);

    IBatchFrame *batchFrame() const { return m_batchFrame; }
    IHomeWidget *homeWidget() const { return m_homeWidget; }

signals:
    void sgSwitchPage(int id);

private:
    IBatchFrame *m_batchFrame = nullptr;
    IHomeWidget *m_homeWidget = nullptr;
};

#endif // IDOCUMENTRIGHTBAR_H
