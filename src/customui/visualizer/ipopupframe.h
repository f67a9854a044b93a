#ifndef IPOPUPFRAME_H
#define IPOPUPFRAME_H

#include "widgets/ibaseframe.h"

class IApplication;
class QHBoxLayout;

// Common ground of the annotation tool bar's option pop-ups: the dark
// rounded look, one row of content, and the placement beside the tool-bar
// button that opens the pop-up.
class IPopupFrame : public IBaseFrame
{
    Q_OBJECT
public:
    IPopupFrame(IApplication *app, int buttonId, int dx, QWidget *parent);

    // Beside the button first, then the pop-up's own step, then shown or
    // hidden.
    void showFrame(const bool &show) override;

protected:
    // The pop-up's extra step for a show or a hide.
    virtual void beforeShow(bool show);
    QHBoxLayout *row() const { return m_row; }

    IApplication *m_app;

private:
    void placeBesideButton();

    int m_buttonId;
    int m_dx;
    QHBoxLayout *m_row;
};

#endif // IPOPUPFRAME_H
