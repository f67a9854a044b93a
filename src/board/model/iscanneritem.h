#ifndef ISCANNERITEM_H
#define ISCANNERITEM_H

#include <memory>
#include <tuple>

#include <QGraphicsItem>
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QRect>

class IBoard;
class IDeviceEventArgs;
class QObject;

// The overlay of the scanner boards over the live picture: the book guide,
// the ID-card prompts, or (scan mode 6) areas boxed by hand, each with a
// close button on its top right corner.
class IScannerItem : public QGraphicsItem
{
public:
    IScannerItem(IBoard *board, const QSize &size, QGraphicsItem *parent = nullptr);
    ~IScannerItem() override;

    void pressAt(IDeviceEventArgs *args);
    void moveTo(IDeviceEventArgs *args);
    void releaseAt(IDeviceEventArgs *args);

    // The state follows 100 ms later; state 6 clears the areas at once.
    void setMode(int state);
    int mode() const { return m_state; }
    void setTip(int tip);
    int tip() const { return m_tip; }
    void setSize(const QSize &size);
    QSize size() const { return m_size; }
    // Ordered by their close buttons: x, then y.
    QList<QRect> areas() const;
    void addArea(const QRect &box);
    void clearAreas();
    void clearCurrentBox();
    QRect currentBox() const { return m_currentBox; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    using ButtonKey = std::tuple<int, int, int, int>;
    QPoint scenePoint(IDeviceEventArgs *args) const;
    static QRect boxBetween(const QPoint &a, const QPoint &b);

    QSize m_size;
    IBoard *m_board;
    QRect m_currentBox{0, 0, 0, 0};
    int m_state = 4;
    int m_tip = 0;
    bool m_pressed = false;
    QPoint m_pressPoint;
    bool m_moved = false;
    QMap<ButtonKey, QRect> m_boxes;
    QMap<ButtonKey, QPainterPath> m_outlines;
    // Context of the delayed state change, gone with the item.
    std::unique_ptr<QObject> m_timers;
};

#endif // ISCANNERITEM_H
