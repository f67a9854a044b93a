#ifndef IMODEMANAGER_H
#define IMODEMANAGER_H

#include <vector>
#include <memory>

#include <QSet>

class IBoard;
class IDeviceEventArgs;
class IModeBase;
class QGraphicsItem;
class INoneMode;
class ITextMode;
class IFigureMode;
class IObjectEraseMode;
class IScannerModes;
class IDoccameraModes;
class IPathEraseMode;
class IPencilPathMode;
class IFigurePathMode;
class ISelectorPathMode;

// Creates the mode objects of one board, switches between them by mode id
// and passes the board's device events to the current one.
class IModeManager
{
public:
    // Starts in mode 1 (select), active.
    explicit IModeManager(IBoard *board);
    ~IModeManager();
    IModeManager(const IModeManager &) = delete;
    IModeManager &operator=(const IModeManager &) = delete;

    // An id without a mode object keeps the current object (deactivated and
    // activated again) and is still reported as the mode.
    void setMode(int id);
    int mode() const { return m_currentId; }
    IModeBase *currentMode() const { return m_current; }
    // The object a mode id selects; null for ids without one.
    IModeBase *modeFor(int id) const;

    void deviceDown(IDeviceEventArgs *args);
    void deviceMove(IDeviceEventArgs *args);
    void deviceUp(IDeviceEventArgs *args);
    // Every mode, not only the current one, lets go of the items.
    void forgetItems(const QSet<QGraphicsItem *> &items);

    INoneMode *noneMode() const { return m_none; }
    ITextMode *textMode() const { return m_text; }
    IFigureMode *figureMode() const { return m_figure; }
    IObjectEraseMode *objectEraseMode() const { return m_objectErase; }
    IScannerModes *scannerModes() const { return m_scanner; }
    IDoccameraModes *doccameraModes() const { return m_doccamera; }
    IPathEraseMode *pathEraseMode() const { return m_pathErase; }
    IPencilPathMode *pencilPathMode() const { return m_pencilPath; }
    IFigurePathMode *figurePathMode() const { return m_figurePath; }
    ISelectorPathMode *selectorPathMode() const { return m_selectorPath; }

private:
    void createModes();

    IBoard *m_board;
    IModeBase *m_current = nullptr;
    int m_currentId = -1;
    std::vector<std::unique_ptr<IModeBase>> m_modes;
    INoneMode *m_none = nullptr;
    ITextMode *m_text = nullptr;
    IFigureMode *m_figure = nullptr;
    IObjectEraseMode *m_objectErase = nullptr;
    IScannerModes *m_scanner = nullptr;
    IDoccameraModes *m_doccamera = nullptr;
    IPathEraseMode *m_pathErase = nullptr;
    IPencilPathMode *m_pencilPath = nullptr;
    IFigurePathMode *m_figurePath = nullptr;
    ISelectorPathMode *m_selectorPath = nullptr;
};

#endif // IMODEMANAGER_H
