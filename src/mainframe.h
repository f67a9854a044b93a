#ifndef MAINFRAME_H
#define MAINFRAME_H

#include <QPointer>
#include <QWidget>

#include "customui/utils/imainwindow.h"

class IApplication;
class IScanner;
class IDocScan;
class IDocument;
class IEditTitle;
class IDoccamera;
class IVisualizer;
class ISettingFrame;
class QStackedLayout;
class IImageTansformThread;
class IMsgBox;

// The one top-level window: title bar over a stack of the screens that the
// build variant selects. Owns the processing thread and closes in order.
class MainFrame : public QWidget, public IMainWindow
{
public:
    MainFrame(IApplication *app, QWidget *parent = nullptr);
    ~MainFrame() override;

    void InitData();
    QWidget *widget() override { return this; }
    void switchMode(int page, bool selectTab) override;
    void reloadDocumentImages(const QString &folder) override;
    // A captured page could not be written into folder: the user is told
    // where and why, for every page (while the box of an earlier one is still
    // open, that box says the newest).
    void showOutputFailure(const QString &folder, const QString &reason);
    // The time-lapse video at path cannot be written: told the same way.
    void showVideoFailure(const QString &path, const QString &reason);
    ISettingFrame *settingFrame();
    void closePopups(int page);

    IScanner *scanner() const override { return m_scanner; }
    IDocScan *docScan() const override { return m_docScan; }
    IDocument *document() const override { return m_document; }
    IEditTitle *editTitle() const override { return m_editTitle; }
    IDoccamera *doccamera() const override { return m_doccamera; }
    IVisualizer *visualizer() const override { return m_visualizer; }
    ICaptureScreen *captureScreen(int page) const override;
    IDocumentWorkspace *documentWorkspace() const override;
    bool afterFailureRead(QObject *context, const std::function<void()> &then) override;
    QStackedLayout *stackedLayout() const { return m_stackedLayout; }
    IImageTansformThread *imageThread() const override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void InitUI();
    // One box for what could not be saved, modal to the window and not
    // waited for; while it is open it says the newest failure.
    void showSaveFailure(const QString &text);
    void startStep();
    // Says once which configured folders are away at this start and what
    // stands in for them.
    void tellFolderStandIns();
    void leaveCurrentPage();

    IDocument *createDocument();
    IScanner *createScanner();
    IVisualizer *createVisualizer();
    IDoccamera *createDoccamera();
    IDocScan *createDocScan();

    IApplication *m_app;
    IScanner *m_scanner = nullptr;
    IDocScan *m_docScan = nullptr;
    IDocument *m_document = nullptr;
    IEditTitle *m_editTitle = nullptr;
    IDoccamera *m_doccamera = nullptr;
    IVisualizer *m_visualizer = nullptr;
    ISettingFrame *m_settingFrame = nullptr;
    QStackedLayout *m_stackedLayout = nullptr;
    // Guarded: a close hands the running thread to deleteLater, and a later
    // close must not reach it.
    QPointer<IImageTansformThread> m_imageThread;
    QPointer<IMsgBox> m_outputFailureBox;
};

#endif // MAINFRAME_H
