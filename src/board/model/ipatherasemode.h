#ifndef IPATHERASEMODE_H
#define IPATHERASEMODE_H

#include <QObject>

#include "board/model/imode.h"

// Rubs out path elements along the pointer's track; an element with nothing
// left goes off the slide. The eraser keeps its size on screen at any zoom.
class IPathEraseMode : public QObject, public IMode
{
    Q_OBJECT
public:
    explicit IPathEraseMode(IBoard *board);

    void deviceDown(IDeviceEventArgs *args) override;
    void deviceMove(IDeviceEventArgs *args) override;
    void deviceUp(IDeviceEventArgs *args) override;
    void activate() override;
    void deactivate() override { IMode::deactivate(); }

    // One step from the last point to point, size in view pixels.
    void eraseTo(const QPointF &point, const double &size);

private:
    double eraserWidth() const;

    QPointF m_lastPoint;
    bool m_pressed = false;
};

#endif // IPATHERASEMODE_H
