#ifndef IBACKUPFRAME_H
#define IBACKUPFRAME_H

#include "widgets/icustomwidget.h"

class IApplication;

// "File backup": asked before the first edit of a selection; accepted means
// back up the unedited pictures. The check box remembers the answer in the
// backup setting.
class IBackupFrame : public ICustomWidget
{
    Q_OBJECT
public:
    IBackupFrame(IApplication *app, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    IApplication *m_app;
};

#endif // IBACKUPFRAME_H
