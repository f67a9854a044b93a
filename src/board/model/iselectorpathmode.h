#ifndef ISELECTORPATHMODE_H
#define ISELECTORPATHMODE_H

#include "board/model/imode.h"

class QGraphicsItem;

// The select mode: a press on a text element puts the slide's text frame on
// it, a press on the text frame drags the frame, a release on the picture
// puts the element frame on it, a press on empty board hides both frames.
class ISelectorPathMode : public IMode
{
public:
    explicit ISelectorPathMode(IBoard *board) : IMode(board) {}
    ~ISelectorPathMode() override = default;

    void deviceDown(IDeviceEventArgs *args) override;
    void deviceMove(IDeviceEventArgs *args) override;
    void deviceUp(IDeviceEventArgs *args) override;
    QCursor cursor() const override { return QCursor(Qt::ArrowCursor); }
    void activate() override;
    // Hides both frames and deselects the text frame.
    void deactivate() override;
    void forgetItems(const QSet<QGraphicsItem *> &items) override;
    virtual bool isSelectorMode() const { return true; }

private:
    void hideFrames();

    QGraphicsItem *m_pressedItem = nullptr;
    bool m_pressed = false;
    bool m_framePressed = false;
    // A release acts on the pressed item only after a press of this mode:
    // the item may be gone since an earlier press.
    bool m_sawPress = false;
};

#endif // ISELECTORPATHMODE_H
