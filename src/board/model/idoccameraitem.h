#ifndef IDOCCAMERAITEM_H
#define IDOCCAMERAITEM_H

#include <QGraphicsItem>
#include <QRect>

class IBoard;
class IDeviceEventArgs;

// The overlay of the document-camera board: the scanning area with eight
// handles and the outside dimmed (state 2), the portrait guide (3) or the
// ID-card prompts (4); state 1 shows nothing.
class IDoccameraItem : public QGraphicsItem
{
public:
    // What a drag does to the area.
    enum DragKind {
        DragNone = 0,
        DragNew = 1,
        DragMove = 2,
        DragTop = 3,
        DragBottom = 4,
        DragLeft = 5,
        DragRight = 6,
        DragTopLeft = 7,
        DragTopRight = 8,
        DragBottomLeft = 9,
        DragBottomRight = 10
    };

    IDoccameraItem(IBoard *board, const QSize &size, QGraphicsItem *parent = nullptr);
    ~IDoccameraItem() override;

    void pressAt(IDeviceEventArgs *args);
    void moveTo(IDeviceEventArgs *args);
    // Ends a drag: the area gets positive sides about the same centre.
    void finishDrag();

    void setMode(int state);
    int mode() const { return m_state; }
    void setArea(const QRect &area);
    QRect area() const { return m_area; }
    void setTip(int tip);
    int tip() const { return m_tip; }
    void setSize(const QSize &size);
    QSize size() const { return m_size; }
    int dragKind() const { return m_dragKind; }
    // Where the portrait guide is drawn: centred at the bottom.
    QRect portraitGuideRect() const;
    // Sets the drag kind and the cursor for the handle under p.
    void updateHandle(const QPoint &p);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPoint scenePoint(IDeviceEventArgs *args) const;
    // Moved back inside the video, size unchanged.
    QRect clampToVideo(QRect r) const;
    static QRect normalised(const QRect &r);

    QSize m_size;
    IBoard *m_board;
    QRect m_area{0, 0, 0, 0};
    int m_state = 1;
    int m_tip = 0;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    bool m_pressed = false;
    int m_dragKind = DragNone;
};

#endif // IDOCCAMERAITEM_H
