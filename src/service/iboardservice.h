#ifndef IBOARDSERVICE_H
#define IBOARDSERVICE_H

#include <QColor>
#include <QSet>

#include "service/iboardsettings.h"
#include "service/iservice.h"

class ISlide;
class QGraphicsItem;

// Drives the drawing tools of the visualizer screen's board: pen, eraser,
// input mode, the fading pen and the clear commands. Without a board every
// command does nothing but the fading-pen flag.
class IBoardService : public IService, public IBoardSettings
{
    Q_OBJECT
public:
    static IBoardService *instance();
    // A percentage as the board state's 0-255 opacity, truncated.
    static int opacityFromPercent(double percent);

    // Hide the selection frames, then remove every unlocked element, only
    // the ink, figure and path ones, or only the path and text ones.
    virtual void clearElements();
    virtual void clearDrawings();
    virtual void clearPathsAndTexts();
    void setPenColor(const QColor &color) override;
    void setPenWidth(const int &width) override;
    // A percentage of full opacity.
    void setPenOpacity(const int &percent) override;
    void setPenStyle(const int &style) override;
    // The opacity is passed on unchanged.
    virtual void setPen(const QColor &color, const int &thickness, const int &opacity, const int &style);
    void setEraserSize(const int &size) override;
    virtual void setSelectMode(bool);
    virtual void setTextMode(bool);
    virtual void setEraseMode(int size, bool);
    // Ends the fading pen, with or without a board.
    virtual void setPenMode(const QColor &color, double thickness, double percent, bool);
    // On: the configured pen when another mode is current, then fading.
    virtual void setFadingPen(const bool &on);
    virtual void setLineMode(bool);
    virtual void setArrowLineMode(bool);
    virtual void setCircleMode(bool);
    virtual void setEllipseMode(bool);
    virtual void setTriangleMode(bool);
    virtual void setPolygonMode(bool);
    virtual void setRectangleMode(bool);
    void setLogicalSize(const QSizeF &size) override;

private:
    IBoardService();
    // The slide to clear once the frames are hidden; null without one.
    ISlide *prepareClear();
    // Clears the slide with one of its clear functions and frees what it removed.
    void clear(QSet<QGraphicsItem *> (ISlide::*take)());
    void setMode(int id);
};

#endif // IBOARDSERVICE_H
