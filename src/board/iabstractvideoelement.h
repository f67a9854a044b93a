#ifndef IABSTRACTVIDEOELEMENT_H
#define IABSTRACTVIDEOELEMENT_H

#include <QImage>
#include <QSize>

// How the board talks to its live video item.
class IAbstractVideoElement
{
public:
    virtual ~IAbstractVideoElement() = default;
    virtual void setImage(QImage image) = 0;
    virtual void clear() = 0;
    // The box the frame is fitted into.
    virtual void setSize(QSize size) = 0;
};

#endif // IABSTRACTVIDEOELEMENT_H
