#ifndef ISCANNERMODES_H
#define ISCANNERMODES_H

#include "board/model/imode.h"

class IScannerItem;

// The start mode of the scanner boards: owns the overlay item, shows it while
// current and hands it the pointer.
class IScannerModes : public IMode
{
public:
    explicit IScannerModes(IBoard *board) : IMode(board) {}

    void deviceDown(IDeviceEventArgs *args) override;
    void deviceMove(IDeviceEventArgs *args) override;
    void deviceUp(IDeviceEventArgs *args) override;
    void activate() override;
    void deactivate() override;

    IScannerItem *item() const { return m_item; }

private:
    IScannerItem *m_item = nullptr;
};

#endif // ISCANNERMODES_H
