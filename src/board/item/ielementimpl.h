#ifndef IELEMENTIMPL_H
#define IELEMENTIMPL_H

#include <QGraphicsItem>

#include "board/iboardenum.h"
#include "board/item/ielement.h"

// The element interface for an adapter T that derives from a Qt item class and
// from IElementImpl<T>. Id, lock flag and z-order live in the item's data;
// the z-order is not the item's z value.
template <class T>
class IElementImpl : public IElement
{
public:
    enum DataKey { IdKey = 1, LockedKey = 24, ZOrderKey = 25 };

    void setId(const QString &id) override
    {
        IElement::setId(id);
        graphicsItem()->setData(IdKey, id);
    }
    QString id() const override { return graphicsItem()->data(IdKey).toString(); }
    void setZOrder(double z) override { graphicsItem()->setData(ZOrderKey, z); }
    double zOrder() const override { return graphicsItem()->data(ZOrderKey).toDouble(); }
    void setLocked(bool locked) override { graphicsItem()->setData(LockedKey, locked); }
    bool isLocked() const override { return graphicsItem()->data(LockedKey).toBool(); }

    void setProperty(int key, const QVariant &value) override
    {
        QGraphicsItem *item = graphicsItem();
        switch (key) {
        case KV_IBOARD_ENUM::ElementId:
            setId(value.toString());
            break;
        case KV_IBOARD_ENUM::ElementLocked:
            setLocked(value.toBool());
            break;
        case KV_IBOARD_ENUM::ElementZOrder:
            setZOrder(value.toDouble());
            item->setZValue(value.toDouble());
            break;
        case KV_IBOARD_ENUM::ElementMatrix:
            item->setTransform(matrixFromString(value.toString()));
            break;
        case KV_IBOARD_ENUM::ElementX:
            item->setPos(value.toReal(), item->pos().y());
            break;
        case KV_IBOARD_ENUM::ElementY:
            item->setPos(item->pos().x(), value.toReal());
            break;
        case KV_IBOARD_ENUM::UserType:
        case KV_IBOARD_ENUM::UserValue:
            IElement::setProperty(key, value);
            break;
        default:
            break;
        }
    }

    QVariant property(int key) const override
    {
        const QGraphicsItem *item = graphicsItem();
        switch (key) {
        case KV_IBOARD_ENUM::ElementType:
            return item->type();
        case KV_IBOARD_ENUM::ElementId:
            return id();
        case KV_IBOARD_ENUM::ElementLocked:
            return isLocked();
        case KV_IBOARD_ENUM::ElementZOrder:
            return zOrder();
        case KV_IBOARD_ENUM::ElementMatrix:
            return matrixToString(item->sceneTransform());
        case KV_IBOARD_ENUM::ElementX:
            return item->pos().x();
        case KV_IBOARD_ENUM::ElementY:
            return item->pos().y();
        default:
            return IElement::property(key);
        }
    }

    void copyTo(IElement *target) const override { copyCommon(target); }

protected:
    // Pictures and texts move by keys 27 and 28 only while their matrix has
    // no horizontal translation and the value is more than 1.0 away from the
    // matrix translation on that axis. True when the key was one of the two.
    bool setPositionByMatrixRule(int key, const QVariant &value)
    {
        if (key != KV_IBOARD_ENUM::ElementX && key != KV_IBOARD_ENUM::ElementY)
            return false;
        QGraphicsItem *item = graphicsItem();
        const QTransform matrix = item->transform();
        const double offset = key == KV_IBOARD_ENUM::ElementX ? matrix.dx() : matrix.dy();
        const double to = value.toReal();
        if (matrix.dx() == 0 && qAbs(to - offset) > 1.0)
            IElementImpl<T>::setProperty(key, value);
        return true;
    }

    QGraphicsItem *graphicsItem() { return static_cast<T *>(this); }
    const QGraphicsItem *graphicsItem() const { return static_cast<const T *>(this); }

    // What every element copies: z-order, lock, position, transformation,
    // resource path and user data. Id, parent, scene, selection and
    // visibility stay the target's own.
    void copyCommon(IElement *target) const
    {
        T *to = dynamic_cast<T *>(target);
        if (!to)
            return;
        const T *from = static_cast<const T *>(this);
        IElement *element = to;
        element->setZOrder(zOrder());
        element->setLocked(isLocked());
        to->setPos(from->pos());
        to->setTransform(from->transform());
        element->setResourcePath(resourcePath());
        element->setUserData(userType(), userValue());
    }
};

// The storage of the leaf element classes (pictures, texts, ink strokes,
// figures) over their adapter: id under item data key 0, z-order under key 1
// and also as the item's z value, lock flag under key 3.
template <class Adapter>
class ILeafElement : public Adapter
{
public:
    enum LeafDataKey { LeafIdKey = 0, LeafZOrderKey = 1, LeafLockedKey = 3 };

    using Adapter::Adapter;

    void setId(const QString &id) override
    {
        IElement::setId(id);
        this->setData(LeafIdKey, id);
    }
    QString id() const override { return this->data(LeafIdKey).toString(); }
    void setZOrder(double z) override
    {
        this->setData(LeafZOrderKey, z);
        this->setZValue(z);
    }
    double zOrder() const override { return this->data(LeafZOrderKey).toDouble(); }
    void setLocked(bool locked) override { this->setData(LeafLockedKey, locked); }
    bool isLocked() const override { return this->data(LeafLockedKey).toBool(); }
};

#endif // IELEMENTIMPL_H
