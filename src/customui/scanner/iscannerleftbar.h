#ifndef ISCANNERLEFTBAR_H
#define ISCANNERLEFTBAR_H

#include "widgets/ibaseframe.h"

class IApplication;
class QButtonGroup;

// Vertical bar of the scanner screen: colour modes (ids 0-3) over a
// separator and crop modes (ids 4-8), each set exclusive. What a click does is
// the screen's business; the bar only re-emits it as sgButtonClick.
class IScannerLeftBar : public IBaseFrame
{
    Q_OBJECT
public:
    IScannerLeftBar(IApplication *app, QWidget *parent);

private:
    IApplication *m_app;
    QButtonGroup *m_colorGroup;
    QButtonGroup *m_modeGroup;
};

#endif // ISCANNERLEFTBAR_H
