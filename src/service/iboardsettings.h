#ifndef IBOARDSETTINGS_H
#define IBOARDSETTINGS_H

#include "icurrentinstance.h"

class QColor;
class QSizeF;

// What the configuration service passes on to the drawing board when a pen,
// eraser or resolution setting changes. The board service implements it and
// registers itself when it is made; until then nothing is passed on.
class IBoardSettings : public ICurrentInstance<IBoardSettings>
{
public:
    virtual void setPenColor(const QColor &color) = 0;
    virtual void setPenWidth(const int &width) = 0;
    // A percentage of full opacity.
    virtual void setPenOpacity(const int &percent) = 0;
    virtual void setPenStyle(const int &style) = 0;
    virtual void setEraserSize(const int &size) = 0;
    // The board's logical size: the camera resolution in use.
    virtual void setLogicalSize(const QSizeF &size) = 0;

protected:
    virtual ~IBoardSettings() = default;
};

#endif // IBOARDSETTINGS_H
