#ifndef ISPOTLIGHTWIDGET_H
#define ISPOTLIGHTWIDGET_H

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QGestureEvent;
class QToolButton;

enum MASK_TYPE : int { MASK_ELLIPSE = 0, MASK_RECT = 1, MASK_LR = 2, MASK_TM = 3 };

// Darkens the screen except one area: a round or square hole that is moved
// by dragging the dark part and resized by its ring, frame or a pinch, or a
// curtain drawn in from the left or from the top. A small panel beside the
// hole changes the shape and closes the spotlight.
class ISpotlightWidget : public QWidget
{
    Q_OBJECT
public:
    // Square-hole handles, in the order they are tested.
    enum Handle {
        NoHandle = 0,
        LeftSide,
        TopSide,
        RightSide,
        BottomSide,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight
    };

    explicit ISpotlightWidget(QWidget *parent);

    void reset();
    void parentResized();

    MASK_TYPE shape() const { return m_shape; }
    QRect holeRect() const { return m_holeRect; }
    QRect frameRect() const { return m_frameRect; }
    int curtainX() const { return m_curtainX; }
    int curtainY() const { return m_curtainY; }
    int largestSide() const { return m_largestSide; }
    int activeHandle() const { return m_handle; }
    QWidget *buttonPanel() const { return m_panel; }
    QToolButton *shapeButton() const { return m_shapeButton; }
    QToolButton *closeButton() const { return m_closeButton; }

signals:
    void raised();
    void closed();
    void changeShape(MASK_TYPE shape);
    void updated();

public slots:
    void onDelayUpdateHole();
    void onDelayRaise();
    void onClose();
    void onChangeShape();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void updateGeometryOfHole();
    void placeButtons();
    void replacePanelLayout(bool horizontal);
    void setShapeIcon();
    void pinch(QGestureEvent *event);
    // Applies a step of d to both sides about the hole's centre; false when
    // the new side would leave the allowed range.
    bool resizeHole(int delta);
    int minimumSide() const;
    int handleWidth() const;
    void updateCursor(const QPoint &pos);
    void moveHole(const QPoint &pos);
    void resizeSquare(const QPoint &pos);

    QPoint m_topLeft;
    QSize m_holeSize;
    QSize m_pressSize;
    QRect m_holeRect;
    QRect m_frameRect;
    QRect m_handles[9];
    int m_curtainX = 0;
    int m_curtainY = 0;
    bool m_pressed = false;
    bool m_moving = false;
    bool m_resizing = false;
    int m_handle = NoHandle;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    QWidget *m_panel = nullptr;
    QToolButton *m_shapeButton = nullptr;
    QToolButton *m_closeButton = nullptr;
    QColor m_shade{0, 0, 0, 245};
    MASK_TYPE m_shape = MASK_ELLIPSE;
    bool m_pinching = false;
    int m_largestSide = 0;
};

#endif // ISPOTLIGHTWIDGET_H
