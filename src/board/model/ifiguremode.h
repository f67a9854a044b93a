#ifndef IFIGUREMODE_H
#define IFIGUREMODE_H

#include "board/iboardenum.h"
#include "board/model/imode.h"

// Draws the figure elements by dragging (modes 13 to 41 of the figure table).
class IFigureMode : public IMode
{
public:
    explicit IFigureMode(IBoard *board) : IMode(board) {}

    void setFigureType(int type) { m_figureType = type; }
    int figureType() const { return m_figureType; }

private:
    int m_figureType = KV_IBOARD_ENUM::FigureNone;
};

#endif // IFIGUREMODE_H
