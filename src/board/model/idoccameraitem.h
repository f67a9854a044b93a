#ifndef IDOCCAMERAITEM_H
#define IDOCCAMERAITEM_H

#include <QGraphicsItem>
#include <QRect>

class IBoard;
class IDeviceEventArgs;

// The overlay of the document-camera board: the scanning area with its
// handles and dimming, the portrait guide, or the ID-card prompts.
class IDoccameraItem : public QGraphicsItem
{
public:
    IDoccameraItem(IBoard *board, const QSize &size, QGraphicsItem *parent = nullptr);
    ~IDoccameraItem() override;

    void pressAt(IDeviceEventArgs *args);
    void moveTo(IDeviceEventArgs *args);
    void releaseAt(IDeviceEventArgs *args);

    void setMode(int state);
    int mode() const { return m_state; }
    void setArea(const QRect &area);
    QRect area() const { return m_area; }
    void setTip(int tip);
    int tip() const { return m_tip; }
    void setSize(const QSize &size);
    QSize size() const { return m_size; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QSize m_size;
    IBoard *m_board;
    QRect m_area{0, 0, 0, 0};
    int m_state = 1;
    int m_tip = 0;
};

#endif // IDOCCAMERAITEM_H
