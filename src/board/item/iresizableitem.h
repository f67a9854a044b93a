#ifndef IRESIZABLEITEM_H
#define IRESIZABLEITEM_H

#include <QSizeF>

// An item that the selection frames resize by a requested size.
class IResizableItem
{
public:
    virtual ~IResizableItem() = default;

    virtual void resize(double width, double height) = 0;
    virtual void resize(const QSizeF &size) { resize(size.width(), size.height()); }
    virtual QSizeF size() const = 0;
};

#endif // IRESIZABLEITEM_H
