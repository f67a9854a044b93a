#ifndef ICAMERAPROPERTY_H
#define ICAMERAPROPERTY_H

#include <QVariant>

// A picture property as the driver reports it. The driver gives ints; the
// default block holds 0.0 so an unread property is recognisable as such.
struct ICameraProperty
{
    QVariant minimum = 0.0;
    QVariant maximum = 0.0;
    QVariant defaultValue = 0.0;
    QVariant current = 0.0;
    bool automatic = false;
};

#endif // ICAMERAPROPERTY_H
