#ifndef ISELECTORPATHMODE_H
#define ISELECTORPATHMODE_H

#include "board/model/imode.h"

// The select mode: drives the board's selection frames.
class ISelectorPathMode : public IMode
{
public:
    explicit ISelectorPathMode(IBoard *board) : IMode(board) {}

    QCursor cursor() const override { return QCursor(Qt::ArrowCursor); }
    void activate() override;
};

#endif // ISELECTORPATHMODE_H
