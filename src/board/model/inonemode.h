#ifndef INONEMODE_H
#define INONEMODE_H

#include "board/model/imode.h"

// The mode that does nothing but keep its device list.
class INoneMode : public IMode
{
public:
    INoneMode() : IMode(nullptr) {}
};

#endif // INONEMODE_H
