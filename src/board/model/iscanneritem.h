#ifndef ISCANNERITEM_H
#define ISCANNERITEM_H

#include <QGraphicsItem>
#include <QList>
#include <QRect>

class IBoard;
class IDeviceEventArgs;

// The overlay of the scanner boards over the live picture: the guide of the
// current scan mode, the ID-card prompts, or areas boxed by hand.
class IScannerItem : public QGraphicsItem
{
public:
    IScannerItem(IBoard *board, const QSize &size, QGraphicsItem *parent = nullptr);
    ~IScannerItem() override;

    void pressAt(IDeviceEventArgs *args);
    void moveTo(IDeviceEventArgs *args);
    void releaseAt(IDeviceEventArgs *args);

    void setMode(int state);
    int mode() const { return m_state; }
    void setTip(int tip);
    int tip() const { return m_tip; }
    void setSize(const QSize &size);
    QSize size() const { return m_size; }
    QList<QRect> areas() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QSize m_size;
    IBoard *m_board;
    int m_state = 4;
    int m_tip = 0;
};

#endif // ISCANNERITEM_H
