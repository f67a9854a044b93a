#ifndef IINKBASEMODE_H
#define IINKBASEMODE_H

#include <QColor>

#include "board/model/imode.h"

class QGraphicsItem;

// The base of the pen: leaves the arrow cursor behind when the pen stops.
class IInkBaseMode : public IMode
{
public:
    explicit IInkBaseMode(IBoard *board) : IMode(board) {}

    void activate() override {}
    void deactivate() override;
    // Colours one polygon ink piece.
    virtual void setElementColor(QGraphicsItem *piece, const QColor &color);
};

#endif // IINKBASEMODE_H
