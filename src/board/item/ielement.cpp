/*
 * Holds what an element carries besides its graphics: an id, a user type and value, and a resource
 * path and name, plus the text form of a transform. The keyed property calls go through the named
 * setters and getters, so an override of one of those also takes effect for keyed access. Path and
 * name are linked: setting the path replaces the name.
 */
#include "board/item/ielement.h"

#include <QFileInfo>
#include <QStringList>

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

// An unknown key is ignored. A caller that restores both path and name must set the path first,
// since setResourcePath overwrites the name.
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
    // The file's last suffix is kept, so "a.tar.gz" gives a new id followed by ".gz".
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

QString IElement::matrixToString(const QTransform &matrix)
{
    // QString::number writes a dot as the decimal sign in every locale, so the comma can separate
    // the values.
    auto number = [](double value) { return QString::number(value, 'g', 16); };
    return QStringLiteral("matrix(%1, %2, %3, %4, %5, %6)")
        .arg(number(matrix.m11()), number(matrix.m12()), number(matrix.m21()), number(matrix.m22()),
             number(matrix.dx()), number(matrix.dy()));
}

// Reads what matrixToString writes: "matrix(1, 0, 0, 1, 10, 5)" becomes a move by (10, 5). Parts
// after the sixth are ignored, and a part that is no number counts as 0.
QTransform IElement::matrixFromString(const QString &text)
{
    QString body = text;
    body.remove(QStringLiteral("matrix(")).remove(QLatin1Char(')'));
    const QStringList parts = body.split(QLatin1Char(','));
    if (parts.size() < 6)
        return QTransform();
    double values[6];
    for (int i = 0; i < 6; ++i)
        values[i] = parts.at(i).trimmed().toDouble();
    return QTransform(values[0], values[1], values[2], values[3], values[4], values[5]);
}
