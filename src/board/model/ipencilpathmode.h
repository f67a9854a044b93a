#ifndef IPENCILPATHMODE_H
#define IPENCILPATHMODE_H

#include "board/model/imode.h"

// The board's pen: strokes become path elements.
class IPencilPathMode : public IMode
{
public:
    explicit IPencilPathMode(IBoard *board) : IMode(board) {}
};

#endif // IPENCILPATHMODE_H
