#ifndef MAINFRAME_H
#define MAINFRAME_H

#include <QPointer>
#include <QWidget>

class IApplication;
class IScanner;
class IDocScan;
class IDocument;
class IEditTitle;
class IDoccamera;
class IVisualizer;
class ISettingFrame;
class QKeySequence;
class QStackedLayout;
class IImageTansformThread;

// The one top-level window: title bar over a stack of the screens that the
// build variant selects. Owns the processing thread and closes in order.
class MainFrame : public QWidget
{
public:
    MainFrame(IApplication *app, QWidget *parent = nullptr);
    ~MainFrame() override;

    void InitData();
    void switchMode(int page, bool selectTab);
    void reloadDocumentImages(const QString &folder);
    // A captured page could not be written into folder: the user is told
    // where and why.
    void showOutputFailure(const QString &folder, const QString &reason);
    ISettingFrame *settingFrame();
    void closePopups(int page);

    // Keys the window keeps for itself (the zoom keys, which it tests first,
    // and the digital-zoom switch F9/F10): a capture hotkey must be none of
    // them.
    static bool isReservedKey(const QKeySequence &sequence);
    // Ctrl+Alt+5 or the configured hotkey, compared in portable text, the
    // form the hotkey is stored in whatever the language.
    static bool isCaptureHotkey(const QKeySequence &sequence);

    IScanner *scanner() const { return m_scanner; }
    IDocScan *docScan() const { return m_docScan; }
    IDocument *document() const { return m_document; }
    IEditTitle *editTitle() const { return m_editTitle; }
    IDoccamera *doccamera() const { return m_doccamera; }
    IVisualizer *visualizer() const { return m_visualizer; }
    QStackedLayout *stackedLayout() const { return m_stackedLayout; }
    IImageTansformThread *imageThread() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void InitUI();
    void startStep();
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
};

#endif // MAINFRAME_H
