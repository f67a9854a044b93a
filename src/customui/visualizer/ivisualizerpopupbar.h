#ifndef IVISUALIZERPOPUPBAR_H
#define IVISUALIZERPOPUPBAR_H

#include "widgets/ibaseframe.h"

class IApplication;
class QButtonGroup;

// The bar above the screen's "See more features" button in which the user
// picks what the capture button does.
class IVisualizerPopupbar : public IBaseFrame
{
    Q_OBJECT
public:
    enum CaptureMode {
        Default = 0,
        ScreenCapture = 1,
        PartialCapture = 2,
        ContinuousCapture = 3,
        CaptureToClipboard = 4
    };

    IVisualizerPopupbar(IApplication *app, QWidget *parent);

    int captureMode() const;
    void setCaptureMode(int id);
    // Shown centred above the screen's button 2.
    void showFrame(const bool &show) override;

private:
    IApplication *m_app;
    QButtonGroup *m_group;
};

#endif // IVISUALIZERPOPUPBAR_H
