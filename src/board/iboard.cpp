#include "board/iboard.h"

IBoard::IBoard(int kind, QWidget *parent)
    : QGraphicsView(parent)
    , m_kind(kind)
{
}
