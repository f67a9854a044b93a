#ifndef ITIMELAPSEFRAME_H
#define ITIMELAPSEFRAME_H

#include "widgets/icustomwidget.h"

class IApplication;
class ITimeButton;

// Asks for the seconds between time-lapse frames: 5 or 10. The choice
// leaves as sgTimes before the dialog closes; Close emits nothing.
class ITimelapseFrame : public ICustomWidget
{
    Q_OBJECT
public:
    ITimelapseFrame(IApplication *app, QWidget *parent);

    // true: centred over the parent and run modally; false: accepted.
    void showFrame(const bool &show);

    ITimeButton *fiveButton() const { return m_five; }
    ITimeButton *tenButton() const { return m_ten; }

signals:
    void sgTimes(int seconds);

private:
    IApplication *m_app;
    ITimeButton *m_five;
    ITimeButton *m_ten;
};

#endif // ITIMELAPSEFRAME_H
