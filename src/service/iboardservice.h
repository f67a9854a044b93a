#ifndef IBOARDSERVICE_H
#define IBOARDSERVICE_H

#include <QColor>

#include "service/iservice.h"

// Drives the drawing tools of the visualizer screen's board. Without a board
// every command does nothing.
class IBoardService : public IService
{
    Q_OBJECT
public:
    static IBoardService *instance();

    virtual void setPenColor(const QColor &color);
    virtual void setPenWidth(const int &width);
    virtual void setPenOpacity(const int &percent);
    virtual void setPenStyle(const int &style);
    virtual void setEraserSize(const int &size);

private:
    IBoardService();
};

#endif // IBOARDSERVICE_H
