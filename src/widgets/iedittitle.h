#ifndef IEDITTITLE_H
#define IEDITTITLE_H

#include <QList>
#include <QWidget>

#include "camera/cameraresolution.h"
#include "camera/icamerainfo.h"

class IApplication;
class IIToolButton;
class QButtonGroup;

// Title row of the main window: the mode tabs that switch the screens.
class IEditTitle : public QWidget
{
    Q_OBJECT
public:
    // Button ids of the mode tabs.
    enum TabId { TabBookScanner = 6, TabFileProcessing = 7, TabDocumentCamera = 8, TabCameraScanner = 9,
                 TabScanner = 10 };

    IEditTitle(IApplication *app, QWidget *parent);
    ~IEditTitle() override;

    void setCurrentBar(int index);
    // Checks the tab of that page type; other values do nothing.
    void setCurrentTab(int pageType);
    void setTabsEnabled(const bool &enabled);
    void setResolutionEnabled(const bool &enabled);
    void setCameraVisible(const bool &visible);
    bool setCurrentResolution(const CameraResolution &resolution);
    void setCameraList(const QList<ICameraInfo> &cameras);
    void updateResolutionList();

    // The tab of a page type, or null.
    IIToolButton *tabButton(int pageType) const;

signals:
    void sgMove();

private:
    void InitUI();

    IApplication *m_app;
    QButtonGroup *m_tabGroup = nullptr;
    QList<IIToolButton *> m_tabs; // indexed by page type
};

#endif // IEDITTITLE_H
