/*
 * Sets the contract between the mode manager and the input modes: activate() and deactivate() mark
 * the start and end of a mode's turn, and the three device methods take the pointer events in
 * between. A mode owns its event handle and only borrows the board.
 */
#ifndef IMODEBASE_H
#define IMODEBASE_H

#include <memory>

#include <QCursor>
#include <QSet>
#include <QString>

class IBoard;
class IBoardState;
class IDeviceEventArgs;
class IModeEventHandle;
class QGraphicsItem;

// What the mode manager knows of an input mode.
class IModeBase
{
public:
    explicit IModeBase(IBoard *board = nullptr);
    // Virtual, since IModeManager deletes the modes through pointers to this base.
    virtual ~IModeBase();
    IModeBase(const IModeBase &) = delete;
    IModeBase &operator=(const IModeBase &) = delete;

    virtual IBoardState *boardState() const;
    virtual void setBoard(IBoard *board);
    virtual void deviceDown(IDeviceEventArgs *args) = 0;
    virtual void deviceMove(IDeviceEventArgs *args) = 0;
    virtual void deviceUp(IDeviceEventArgs *args) = 0;
    virtual QCursor cursor() const;
    virtual void setCursor(const QString &file, int width, int height) = 0;
    virtual void setCursor(const QCursor &cursor) = 0;
    virtual void activate() {}
    virtual void deactivate() {}
    // The items are about to be deleted: a mode that holds one lets go.
    virtual void forgetItems(const QSet<QGraphicsItem *> &items) { Q_UNUSED(items); }

    IBoard *board() const { return m_board; }
    bool isEnabled() const { return m_enabled; }
    QString name() const { return m_name; }
    IModeEventHandle *eventHandle() const { return m_eventHandle.get(); }

protected:
    IBoard *m_board = nullptr;
    // While false, IModeManager passes no device events to the mode.
    bool m_enabled = true;
    QCursor m_cursor;
    QString m_name = QStringLiteral("_unknonw_");
    std::unique_ptr<IModeEventHandle> m_eventHandle;
};

#endif // IMODEBASE_H
