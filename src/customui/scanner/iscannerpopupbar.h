#ifndef ISCANNERPOPUPBAR_H
#define ISCANNERPOPUPBAR_H

#include "widgets/ibaseframe.h"

class IApplication;
class QButtonGroup;

// The scan-type choice over the scanner screen's "Scan Mode" button: single
// shot (9), automatic scanning (10), continuous shooting (11). A choice goes
// to g_scannerType at once; its key is written with the configuration at exit.
class IScannerPopupbar : public IBaseFrame
{
    Q_OBJECT
public:
    IScannerPopupbar(IApplication *app, QWidget *parent);

    // Placed centred just above the screen's button 2 before it shows.
    void showFrame(const bool &show) override;

private:
    IApplication *m_app;
    QButtonGroup *m_group;
};

#endif // ISCANNERPOPUPBAR_H
