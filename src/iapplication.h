#ifndef IAPPLICATION_H
#define IAPPLICATION_H

#include <QApplication>
#include <QRect>
#include <QStringList>

class QMouseEvent;
class QWidget;
class MainFrame;
class IMainWindow;
class IScanner;
class IDocScan;
class IDocument;
class IDoccamera;
class IVisualizer;
class ICaptureScreen;
class IDocumentWorkspace;
class SingleInstanceGuard;

// The one application object. It guards against a second instance (id and
// user), turns every mouse event into three global signals, and owns the main
// window.
class IApplication : public QApplication
{
    Q_OBJECT
public:
    IApplication(const QString &id, int &argc, char **argv);
    ~IApplication() override;

    // Computes the scale factors and builds and shows the main window, once.
    void createMainFrame();
    int exec();
    bool notify(QObject *receiver, QEvent *event) override;

    bool isRunning();
    bool sendMessage(const QString &message, int timeoutMs = 5000);
    // Lets go of the single-instance lock: a start that ends leaves it free
    // for the next one before it waits on anything.
    void releaseInstance();

    MainFrame *getMainFrame() const { return m_mainFrame; }
    // The main window as the panels and screens see it (null before
    // createMainFrame and after the window is gone).
    IMainWindow *mainWindow() const { return m_mainWindow; }
    IScanner *getScanner() const;
    IDocScan *getDocScan() const;
    IDocument *getDocument() const;
    IDoccamera *getDoccamera() const;
    IVisualizer *getVisualizer() const;
    // The camera screen of a page type (null for the document workspace or a
    // screen the build variant leaves out), and the one of the current mode.
    ICaptureScreen *captureScreen(int page) const;
    ICaptureScreen *currentCaptureScreen() const;
    // The document workspace, null when the build variant leaves it out.
    IDocumentWorkspace *documentWorkspace() const;

    // Starts the program again once the event loop has ended and the main
    // window, with the processing thread and its queues, is gone: a close that
    // drains a long queue must not outlast the new instance's wait.
    void restartAtExit(const QString &program, const QStringList &arguments);
    QString restartProgram() const { return m_restartProgram; }
    QStringList restartArguments() const { return m_restartArguments; }

    // Raises the main window on "raise_window_noop" from a later start.
    void raiseOnMessage(const QString &message);

    // The scale factors for a primary screen of this geometry.
    static void computeScaleFactors(const QRect &geometry, double &scaleX, double &scale, double &scaleY);

signals:
    void sgGMouseMoveEvent(QMouseEvent *event);
    void sgGMousePressEvent(QMouseEvent *event);
    void sgGMouseReleaseEvent(QMouseEvent *event);
    void messageReceived(const QString &message);

private:
    QWidget *topWindow() const;
    void deleteMainFrame();

    // One window seen two ways; createMainFrame sets both.
    MainFrame *m_mainFrame = nullptr;
    IMainWindow *m_mainWindow = nullptr;
    SingleInstanceGuard *m_guard = nullptr;
    QString m_restartProgram;
    QStringList m_restartArguments;
};

#endif // IAPPLICATION_H
