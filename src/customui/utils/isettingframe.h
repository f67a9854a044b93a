#ifndef ISETTINGFRAME_H
#define ISETTINGFRAME_H

#include <QDialog>

class IApplication;

// The global settings dialog. Only its show/close entry exists so far.
class ISettingFrame : public QDialog
{
    Q_OBJECT
public:
    ISettingFrame(IApplication *app, QWidget *parent);

    // true: show modally, centred on the parent; false: close (accept).
    virtual void showSettings(const bool &show);

private:
    IApplication *m_app = nullptr;
};

#endif // ISETTINGFRAME_H
