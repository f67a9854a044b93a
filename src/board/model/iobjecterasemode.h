#ifndef IOBJECTERASEMODE_H
#define IOBJECTERASEMODE_H

#include <memory>

#include <QPainterPath>
#include <QPointF>

#include "board/model/imode.h"

class QGraphicsPathItem;

// Removes whole elements: the pointer draws a dotted red track; the release
// removes every unlocked element under a click, or inside or touching the
// closed track of a drag. An ink piece takes its whole stroke along.
class IObjectEraseMode : public IMode
{
public:
    explicit IObjectEraseMode(IBoard *board);
    ~IObjectEraseMode() override;

    void deviceDown(IDeviceEventArgs *args) override;
    void deviceMove(IDeviceEventArgs *args) override;
    void deviceUp(IDeviceEventArgs *args) override;
    void activate() override;

    // The visible track during a gesture; null between gestures.
    QGraphicsPathItem *trackItem() const { return m_trackItem; }

private:
    void endTrack();

    QPointF m_pressPos;
    QPointF m_lastPos;
    bool m_pressed = false;
    QGraphicsPathItem *m_trackItem = nullptr;
    std::unique_ptr<QPainterPath> m_track;
};

#endif // IOBJECTERASEMODE_H
