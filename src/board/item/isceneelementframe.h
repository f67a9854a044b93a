#ifndef ISCENEELEMENTFRAME_H
#define ISCENEELEMENTFRAME_H

#include "board/item/iabstractframe.h"

// A selection frame that is itself a scene item, around one text.
class ISceneElementFrame : public IAbstractFrame
{
public:
    // Takes the item as the frame's one item.
    virtual void attachItem(QGraphicsItem *item) = 0;
    virtual QGraphicsItem *item() const = 0;
    virtual bool isFrameVisible() const = 0;
    // Puts the attached text into editing, cursor at its end.
    virtual void beginTextEditing() {}
    virtual void endTextEditing() {}
    virtual bool isTextEditing() const { return false; }
    virtual bool reservedQuery() const { return false; }
    // The next body release only refreshes the cursor and starts no editing.
    virtual void setCursorRefreshPending(bool pending) { Q_UNUSED(pending); }
};

#endif // ISCENEELEMENTFRAME_H
