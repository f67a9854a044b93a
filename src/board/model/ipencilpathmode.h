#ifndef IPENCILPATHMODE_H
#define IPENCILPATHMODE_H

#include <memory>

#include <QMap>
#include <QObject>
#include <QVector>

#include "board/model/iinkbasemode.h"

class IPathRenderWidget;
class IPencilPathElement;

// The board's pen: a stroke is painted live into the ink layer and becomes
// one path element when the device is lifted. With the fading pen on, each
// stroke leaves the board again after three seconds.
class IPencilPathMode : public IInkBaseMode
{
public:
    explicit IPencilPathMode(IBoard *board);
    ~IPencilPathMode() override;

    void deviceDown(IDeviceEventArgs *args) override;
    void deviceMove(IDeviceEventArgs *args) override;
    void deviceUp(IDeviceEventArgs *args) override;
    void activate() override;
    virtual IPencilPathElement *createPathElement();

    IPathRenderWidget *layer() const { return m_layer; }

private:
    QPointF scenePoint(IDeviceEventArgs *args) const;
    void fadeOut(const QString &id);

    QMap<int, QVector<QPointF>> m_strokes;
    IPathRenderWidget *m_layer;
    // Context of the fade-out timers, so none runs after the mode is gone.
    std::unique_ptr<QObject> m_timers;
};

#endif // IPENCILPATHMODE_H
