#ifndef IOBJECTERASEMODE_H
#define IOBJECTERASEMODE_H

#include "board/model/imode.h"

// Removes whole ink strokes under the pointer.
class IObjectEraseMode : public IMode
{
public:
    explicit IObjectEraseMode(IBoard *board) : IMode(board) {}
};

#endif // IOBJECTERASEMODE_H
