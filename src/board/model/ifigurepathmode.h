#ifndef IFIGUREPATHMODE_H
#define IFIGUREPATHMODE_H

#include "board/iboardenum.h"
#include "board/model/imode.h"

// Draws lines, arrows, circles, ellipses, rectangles and triangles as path
// elements by dragging.
class IFigurePathMode : public IMode
{
public:
    explicit IFigurePathMode(IBoard *board) : IMode(board) {}

    void setFigureType(int type) { m_figureType = type; }
    int figureType() const { return m_figureType; }

private:
    int m_figureType = KV_IBOARD_ENUM::FigureLine;
};

#endif // IFIGUREPATHMODE_H
