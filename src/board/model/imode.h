#ifndef IMODE_H
#define IMODE_H

#include <QList>

#include "board/model/imodebase.h"

class IAbstractFrame;
class ISlide;

// An input mode with the bookkeeping of the devices that are down.
class IMode : public IModeBase
{
public:
    explicit IMode(IBoard *board = nullptr);

    // A second press of a device that is down is ignored; moves and releases
    // of a device that is not down too.
    void deviceDown(IDeviceEventArgs *args) override;
    void deviceMove(IDeviceEventArgs *args) override;
    void deviceUp(IDeviceEventArgs *args) override;
    // From an image file scaled to the size; the arrow without the file.
    void setCursor(const QString &file, int width, int height) override;
    void setCursor(const QCursor &cursor) override;
    void deactivate() override;

    // The board's current slide.
    ISlide *scene() const;
    QList<int> activeDevices() const { return m_activeDevices; }

protected:
    // The event position rounded to whole pixels, in the scene.
    QPointF roundedScenePoint(IDeviceEventArgs *args) const;
    // The event position rounded to whole pixels, in the widget of a
    // selection frame.
    QPointF framePoint(IAbstractFrame *frame, IDeviceEventArgs *args) const;

private:
    QList<int> m_activeDevices;
};

#endif // IMODE_H
