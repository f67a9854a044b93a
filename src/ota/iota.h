#ifndef IOTA_H
#define IOTA_H

#include <QObject>
#include <QPointer>

class IApplication;
class QWidget;

// Coordinates the online update checks and the firmware upgrade.
class IOTA : public QObject
{
    Q_OBJECT
public:
    static IOTA *instance();

    // The main window becomes the parent of the update messages.
    void setParentFrame(QWidget *frame, IApplication *app);

private:
    IOTA();

    QPointer<QWidget> m_parentFrame;
    IApplication *m_app = nullptr;
};

#endif // IOTA_H
