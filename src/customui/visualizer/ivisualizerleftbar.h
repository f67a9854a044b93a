#ifndef IVISUALIZERLEFTBAR_H
#define IVISUALIZERLEFTBAR_H

#include "widgets/ibaseframe.h"

class IApplication;

// The visualizer's vertical tool bar: fourteen tools, registered under their
// ids; the screen decides what each click does.
class IVisualizerLeftbar : public IBaseFrame
{
    Q_OBJECT
public:
    enum ToolId {
        Annotations = 0,
        AutoFocus = 1,
        ImageCalibration = 2,
        SecondaryCamera = 3,
        Comparison = 4,
        Freeze = 5,
        AutoEdging = 6,
        SelectPreview = 7,
        ReadingAid = 8,
        Spotlight = 9,
        Magnifier = 10,
        Rotate = 11,
        Flip = 12,
        PhotoTranslation = 13
    };

    IVisualizerLeftbar(IApplication *app, QWidget *parent);

private:
    IApplication *m_app;
};

#endif // IVISUALIZERLEFTBAR_H
