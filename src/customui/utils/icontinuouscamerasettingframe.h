#ifndef ICONTINUOUSCAMERASETTINGFRAME_H
#define ICONTINUOUSCAMERASETTINGFRAME_H

#include "widgets/icustomwidget.h"

#include <QList>

class IApplication;
class QLineEdit;

// "Continuous settings": the number of pictures and the interval in seconds
// of a continuous shooting run.
class IContinuousCameraSettingFrame : public ICustomWidget
{
    Q_OBJECT
public:
    IContinuousCameraSettingFrame(IApplication *app, QWidget *parent);

    // Runs the dialog from 10 pictures and 3 seconds and returns both numbers
    // whatever the outcome; the caller starts only when result() is Accepted.
    QList<int> getSettings();
    // "Start continuous": accepts only a count and an interval in range.
    void checkSettings();

    QLineEdit *countEdit() const { return m_countEdit; }
    QLineEdit *intervalEdit() const { return m_intervalEdit; }

private:
    void initUI();

    IApplication *m_app = nullptr;
    QLineEdit *m_countEdit = nullptr;
    QLineEdit *m_intervalEdit = nullptr;
};

#endif // ICONTINUOUSCAMERASETTINGFRAME_H
