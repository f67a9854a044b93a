#ifndef IMAINWINDOW_H
#define IMAINWINDOW_H

#include <functional>

class QKeySequence;
class QObject;
class QString;
class QWidget;
class ICaptureScreen;
class IDocScan;
class IDoccamera;
class IDocument;
class IDocumentWorkspace;
class IEditTitle;
class IImageTansformThread;
class IScanner;
class IVisualizer;

// What the panels and screens may ask of the main window, which sits above
// them and builds them: they reach it through the application and never
// include it.
class IMainWindow
{
public:
    virtual ~IMainWindow() = default;

    // The window itself, to parent dialogs on and to close.
    virtual QWidget *widget() = 0;
    virtual IImageTansformThread *imageThread() const = 0;
    virtual IEditTitle *editTitle() const = 0;
    virtual void switchMode(int page, bool selectTab) = 0;
    virtual void reloadDocumentImages(const QString &folder) = 0;

    // The screens the build variant has (null for one it leaves out).
    virtual IScanner *scanner() const = 0;
    virtual IDocScan *docScan() const = 0;
    virtual IDocument *document() const = 0;
    virtual IDoccamera *doccamera() const = 0;
    virtual IVisualizer *visualizer() const = 0;
    // The camera screen of a page type (null for the document workspace).
    virtual ICaptureScreen *captureScreen(int page) const = 0;
    virtual IDocumentWorkspace *documentWorkspace() const = 0;
    // While the box that tells why something could not be saved is open,
    // then runs (in context) once the user has closed it, and the result is
    // true; false when no such box is open. What a run shows at its end
    // waits for it.
    virtual bool afterFailureRead(QObject *context, const std::function<void()> &then) = 0;

    // Keys the window keeps for itself (the zoom keys, which it tests first,
    // and the digital-zoom switch F9/F10): a capture hotkey must be none of
    // them.
    static bool isReservedKey(const QKeySequence &sequence);
    // Ctrl+Alt+5 or the configured hotkey, compared in portable text, the
    // form the hotkey is stored in whatever the language.
    static bool isCaptureHotkey(const QKeySequence &sequence);
    static bool isZoomOutKey(const QKeySequence &sequence);
    static bool isZoomInKey(const QKeySequence &sequence);
};

#endif // IMAINWINDOW_H
