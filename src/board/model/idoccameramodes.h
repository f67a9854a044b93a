#ifndef IDOCCAMERAMODES_H
#define IDOCCAMERAMODES_H

#include "board/model/imode.h"

class IDoccameraItem;
class QGraphicsItem;

// The start mode of the document-camera board: owns the overlay item and
// hands it the pointer; a press on the picture-in-picture element frames it,
// a press on the text frame drags that frame.
class IDoccameraModes : public IMode
{
public:
    explicit IDoccameraModes(IBoard *board) : IMode(board) {}

    void deviceDown(IDeviceEventArgs *args) override;
    void deviceMove(IDeviceEventArgs *args) override;
    void deviceUp(IDeviceEventArgs *args) override;
    void activate() override;
    void deactivate() override;
    void forgetItems(const QSet<QGraphicsItem *> &items) override;

    IDoccameraItem *item() const { return m_item; }

private:
    IDoccameraItem *m_item = nullptr;
    QGraphicsItem *m_hitItem = nullptr;
    bool m_textFramePress = false;
    // The hit item counts at a release only after a press of this mode; it
    // may be gone since an earlier press.
    bool m_sawPress = false;
};

#endif // IDOCCAMERAMODES_H
