#ifndef ISERVICE_H
#define ISERVICE_H

#include <QObject>

class IApplication;
class IBoard;
class MainFrame;

// Base of the program's services: knows the application, its main window and
// the visualizer screen's board once init has run. The application hands
// them in, so the services never look up a screen.
class IService : public QObject
{
    Q_OBJECT
public:
    explicit IService(QObject *parent = nullptr);

    // board may be null (a build without the visualizer screen): the board
    // commands then do nothing.
    virtual bool init(IApplication *app, MainFrame *mainFrame, IBoard *board);
    virtual IApplication *application() const;
    virtual MainFrame *mainFrame() const;
    virtual IBoard *board() const;
    virtual void readConfigure();

private:
    IBoard *m_board = nullptr;
    MainFrame *m_mainFrame = nullptr;
    IApplication *m_app = nullptr;
};

#endif // ISERVICE_H
