#ifndef IFREEZONEWIDGET_H
#define IFREEZONEWIDGET_H

#include <QWidget>

// A transparent overlay in which the user marks a zone: outside dimmed, a red
// outline with eight round handles, moved by its inside and resized by a
// handle, never below 200 x g_scale or beyond the overlay. Paints nothing and
// passes the mouse on until editing is on.
class IFreeZoneWidget : public QWidget
{
    Q_OBJECT
public:
    enum Handle {
        TopLeft = 0,
        Top = 1,
        TopRight = 2,
        BottomLeft = 3,
        Bottom = 4,
        BottomRight = 5,
        Left = 6,
        Right = 7,
        Inside = 8,
        NoHandle = 9
    };

    explicit IFreeZoneWidget(QWidget *parent = nullptr);

    virtual void showFrame(const bool &show);
    virtual void maximizeZone();
    virtual void centerZone(const QSize &size);
    // A rectangle outside the widget gives the centred default zone instead.
    virtual void setZone(const QRect &rect);
    virtual QRect getZone() const;
    virtual QRect globalZone() const;
    virtual int currentHandle() const;
    virtual void setEditable(const bool &editable);
    virtual bool isEditable() const;
    virtual void setArea(const int &x, const int &y, const int &width, const int &height);
    virtual void setArea(const QRect &rect);
    // Over the parent, or the available area of the screen under the cursor.
    virtual void initArea();
    virtual QRect zoneRect() const;
    virtual QRect topLeftHandle() const;
    virtual QRect topHandle() const;
    virtual QRect topRightHandle() const;
    virtual QRect bottomLeftHandle() const;
    virtual QRect bottomHandle() const;
    virtual QRect bottomRightHandle() const;
    virtual QRect leftHandle() const;
    virtual QRect rightHandle() const;
    virtual void moveTopLeft(const QPoint &delta);
    virtual void moveBottomRight(const QPoint &delta);
    virtual void hitTest(const QPoint &pos);
    virtual void updateCursor(const QPoint &pos);
    virtual void moveZone(const QPoint &delta);
    virtual void drawHandles(QPainter *painter);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect handleAt(const QPoint &centre) const;
    QList<QRect> handles() const;
    int minimumSide() const;

    QSize m_areaSize;
    QPoint m_lastPos;
    bool m_pressed = false;
    int m_handle = NoHandle;
    QPoint m_topLeft;
    QPoint m_bottomRight;
    bool m_editable = false;
};

#endif // IFREEZONEWIDGET_H
