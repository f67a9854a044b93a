#include "board/item/ielement.h"

#include <QFileInfo>

#include "board/iboardenum.h"
#include "board/islide.h"

void IElement::setId(const QString &id)
{
    m_id = id;
}

QString IElement::id() const
{
    return m_id;
}

void IElement::setProperty(int key, const QVariant &value)
{
    switch (key) {
    case KV_IBOARD_ENUM::ResourcePath:
        setResourcePath(value.toString());
        break;
    case KV_IBOARD_ENUM::ResourceName:
        setResourceName(value.toString());
        break;
    case KV_IBOARD_ENUM::UserType:
        setUserType(value.toInt());
        break;
    case KV_IBOARD_ENUM::UserValue:
        setUserValue(value);
        break;
    default:
        break;
    }
}

QVariant IElement::property(int key) const
{
    switch (key) {
    case KV_IBOARD_ENUM::ResourcePath:
        return resourcePath();
    case KV_IBOARD_ENUM::ResourceName:
        return resourceName();
    case KV_IBOARD_ENUM::UserType:
        return userType();
    case KV_IBOARD_ENUM::UserValue:
        return userValue();
    default:
        return QVariant();
    }
}

void IElement::setUserData(int type, const QVariant &value)
{
    m_userType = type;
    m_userValue = value;
}

void IElement::setUserType(int type)
{
    m_userType = type;
}

void IElement::setUserValue(const QVariant &value)
{
    m_userValue = value;
}

int IElement::userType() const
{
    return m_userType;
}

QVariant IElement::userValue() const
{
    return m_userValue;
}

void IElement::setResourcePath(const QString &path)
{
    m_resourcePath = path;
    m_resourceName = createUuidString() + "." + QFileInfo(path).suffix();
}

void IElement::setResourceName(const QString &name)
{
    m_resourceName = name;
}

QString IElement::resourcePath() const
{
    return m_resourcePath;
}

QString IElement::resourceName() const
{
    return m_resourceName;
}
