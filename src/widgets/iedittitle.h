#ifndef IEDITTITLE_H
#define IEDITTITLE_H

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "camera/cameraresolution.h"
#include "camera/icamerainfo.h"

class IApplication;
class IIToolButton;
class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QStackedWidget;

// Title row of the main window: logo, camera and resolution choice, window
// buttons, and over them the mode tabs (or a running mode's bar). Dragging
// the row moves the window.
class IEditTitle : public QWidget
{
    Q_OBJECT
public:
    // Button ids of the mode tabs.
    enum TabId {
        TabBookScanner = 6,
        TabFileProcessing = 7,
        TabDocumentCamera = 8,
        TabCameraScanner = 9,
        TabScanner = 10
    };
    // Button ids of the window buttons.
    enum WindowButtonId {
        ButtonWebsite = 0,
        ButtonSettings,
        ButtonMinimize,
        ButtonMaximize,
        ButtonRestore,
        ButtonClose
    };

    IEditTitle(IApplication *app, QWidget *parent);
    ~IEditTitle() override;

    void setCurrentBar(int index);
    // Checks the tab of that page type; other values do nothing.
    void setCurrentTab(int pageType);
    void setTabsEnabled(const bool &enabled);
    void setResolutionEnabled(const bool &enabled);
    void setCameraVisible(const bool &visible);
    bool setCurrentResolution(const CameraResolution &resolution);
    void setResolutionIndex(int index);
    void setCameraList(const QList<ICameraInfo> &cameras);
    void updateResolutionList();

    // The tab of a page type, or null.
    IIToolButton *tabButton(int pageType) const;
    IIToolButton *windowButton(WindowButtonId id) const;
    QLabel *logoLabel() const { return m_logo; }
    QComboBox *resolutionCombo() const { return m_resolutionCombo; }
    QComboBox *cameraCombo() const { return m_cameraCombo; }

signals:
    void sgMove();
    // A mode tab was clicked (the page type), "Settings" was clicked: the main
    // window switches or opens its settings.
    void sgModeTab(int page);
    void sgSettings();

public slots:
    void slCurrentIndexChanged(int index);
    void slCurrentCameraResourcesCombox(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void InitUI();
    QComboBox *createTitleComboBox(const QStringList &items);
    IIToolButton *createWindowButton(int id, const QString &name, const QString &icon);
    void onWindowButton(int id);
    QWidget *mainWindow() const;
    void focusMainWindow();
    void keepTabsOffControls();

    int m_dragX = 0;
    int m_dragY = 0;
    bool m_bFirstMove = true;
    bool m_bDragging = false;
    IApplication *m_app;
    QLabel *m_logo = nullptr;
    QComboBox *m_resolutionCombo = nullptr;
    QComboBox *m_cameraCombo = nullptr;
    IIToolButton *m_websiteButton = nullptr;
    IIToolButton *m_settingButton = nullptr;
    IIToolButton *m_minimizeButton = nullptr;
    IIToolButton *m_maximizeButton = nullptr;
    IIToolButton *m_restoreButton = nullptr;
    IIToolButton *m_closeButton = nullptr;
    QButtonGroup *m_tabGroup = nullptr;
    QList<IIToolButton *> m_tabs; // indexed by page type
    QStackedWidget *m_barStack = nullptr;
    QHBoxLayout *m_tabsLayout = nullptr;
};

// The resolution combo's text for a size: "2MP(1920*1080)", "0.3MP(640*480)".
QString getResolutionText(const QSize &size);

#endif // IEDITTITLE_H
