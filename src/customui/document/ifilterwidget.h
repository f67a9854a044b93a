#ifndef IFILTERWIDGET_H
#define IFILTERWIDGET_H

#include "widgets/ibaseframe.h"

class IApplication;
class QButtonGroup;

// "Color mode" page of the batch frame: one colour mode for the checked
// pages. A click on a mode emits sgButtonClick (checked, mode id).
class IFilterWidget : public IBaseFrame
{
    Q_OBJECT
public:
    // Mode ids: the filter mode of the batch job, unchanged.
    enum Mode {
        ColorMode = 0,
        BlackWhiteMode = 1,
        GrayMode = 2,
        StampSealMode = 3,
        AntiCounterfeitingMode = 4
    };
    static constexpr int CloseId = 5;

    IFilterWidget(IApplication *app, QWidget *parent);

    // "Color Mode" checked again.
    void reset();
    // The checked mode id.
    int filterMode() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    IApplication *m_app;
    QButtonGroup *m_group = nullptr;
};

#endif // IFILTERWIDGET_H
