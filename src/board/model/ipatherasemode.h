#ifndef IPATHERASEMODE_H
#define IPATHERASEMODE_H

#include <QObject>

#include "board/model/imode.h"

// Rubs out path elements along the pointer's track.
class IPathEraseMode : public QObject, public IMode
{
    Q_OBJECT
public:
    explicit IPathEraseMode(IBoard *board) : QObject(nullptr), IMode(board) {}
};

#endif // IPATHERASEMODE_H
