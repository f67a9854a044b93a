#ifndef IELEMENT_H
#define IELEMENT_H

#include <QString>
#include <QTransform>
#include <QVariant>

// What every item a user places on a board offers besides being a
// QGraphicsItem (reached from here by a dynamic cast). Owners of a removed
// or cloned element may delete it through this interface.
class IElement
{
public:
    virtual ~IElement() = default;

    virtual void setId(const QString &id);
    virtual QString id() const;
    virtual void setZOrder(double z) = 0;
    virtual double zOrder() const = 0;
    virtual void setLocked(bool locked) = 0;
    virtual bool isLocked() const = 0;
    // Keys 33 to 36 (resource path and name, user type and value).
    virtual void setProperty(int key, const QVariant &value);
    virtual QVariant property(int key) const;
    virtual void setUserData(int type, const QVariant &value);
    virtual void setUserType(int type);
    virtual void setUserValue(const QVariant &value);
    virtual int userType() const;
    virtual QVariant userValue() const;
    // Also gives the element a new resource name: a new id and the suffix.
    virtual void setResourcePath(const QString &path);
    virtual void setResourceName(const QString &name);
    virtual QString resourcePath() const;
    virtual QString resourceName() const;
    // A new element of the same class without parent or scene.
    virtual IElement *clone() const = 0;
    // Into an element of the same class only; anything else is left alone.
    virtual void copyTo(IElement *target) const = 0;

    // Which frame handles the element accepts when it is selected alone.
    virtual bool canResizeLeft() const { return false; }
    virtual bool canResizeRight() const { return false; }
    virtual bool canResizeTop() const { return false; }
    virtual bool canResizeBottom() const { return false; }
    virtual bool canRotate() const { return true; }
    virtual bool canResizeTopLeft() const { return true; }
    virtual bool canResizeTopRight() const { return true; }
    virtual bool canResizeBottomRight() const { return true; }
    virtual bool canResizeBottomLeft() const { return true; }

    // "matrix(m11, m12, m21, m22, dx, dy)" of the affine part, 16 significant
    // digits each; the parser gives the identity for fewer than six numbers.
    static QString matrixToString(const QTransform &matrix);
    static QTransform matrixFromString(const QString &text);

protected:
    IElement() = default;
    IElement(const IElement &) = default;
    IElement &operator=(const IElement &) = default;

private:
    QString m_id;
    int m_userType = 0;
    QVariant m_userValue;
    QString m_resourcePath;
    QString m_resourceName;
};

#endif // IELEMENT_H
