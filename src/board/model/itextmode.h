#ifndef ITEXTMODE_H
#define ITEXTMODE_H

#include "board/model/imode.h"

// Places a new text element, in editing, where a press is released.
class ITextMode : public IMode
{
public:
    explicit ITextMode(IBoard *board) : IMode(board) {}

    void deviceDown(IDeviceEventArgs *args) override;
    void deviceMove(IDeviceEventArgs *) override {}
    void deviceUp(IDeviceEventArgs *args) override;
    void activate() override;
    void deactivate() override;

private:
    bool m_pressedSeen = false;
    QCursor m_savedCursor;
};

#endif // ITEXTMODE_H
