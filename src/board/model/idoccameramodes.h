#ifndef IDOCCAMERAMODES_H
#define IDOCCAMERAMODES_H

#include "board/model/imode.h"

class IDoccameraItem;

// The start mode of the document-camera board: owns the overlay item and
// hands it the pointer.
class IDoccameraModes : public IMode
{
public:
    explicit IDoccameraModes(IBoard *board) : IMode(board) {}

    void deviceDown(IDeviceEventArgs *args) override;
    void deviceMove(IDeviceEventArgs *args) override;
    void deviceUp(IDeviceEventArgs *args) override;
    void activate() override;
    void deactivate() override;

    IDoccameraItem *item() const { return m_item; }

private:
    IDoccameraItem *m_item = nullptr;
};

#endif // IDOCCAMERAMODES_H
