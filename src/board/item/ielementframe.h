#ifndef IELEMENTFRAME_H
#define IELEMENTFRAME_H

#include <QHash>
#include <QSet>
#include <QTransform>
#include <QWidget>

#include "board/item/iabstractframe.h"

class FrameInternalItemGroup;
class IBoard;
class QGraphicsScene;
class QGraphicsView;

// The board's selection frame of elements: a frameless child widget laid over
// the view. While it holds a selection the selected items sit in one
// invisible group item of the view's scene; moves, turns and resizes by
// mouse, touch and pinch transform that group.
class IElementFrame : public QWidget, public IAbstractFrame
{
    Q_OBJECT
    Q_PROPERTY(bool IsScaleHandleEnabled MEMBER m_scaleEnabled)
    Q_PROPERTY(bool IsRotationHandleEnabled MEMBER m_rotationEnabled)
    Q_PROPERTY(bool IsTranslationHandleEnabled MEMBER m_translationEnabled)
public:
    enum HandleCode {
        NoHandle = 0,
        ButtonHandle = 1,
        RotateHandle = 2,
        TopLeftHandle = 3,
        TopHandle = 4,
        TopRightHandle = 5,
        RightHandle = 6,
        BottomRightHandle = 7,
        BottomHandle = 8,
        BottomLeftHandle = 9,
        LeftHandle = 10,
    };

    // The parent is the board view; the board hides the frame at once.
    explicit IElementFrame(QWidget *parent);

    void updateFrame() override;
    void setFrameGeometry(const QPointF &pos, QSizeF size) override;
    QSizeF frameSize() const override { return m_frameSize; }
    QPointF framePos() const override { return m_framePos; }
    void setFramePos(const QPointF &pos) override;
    void setFrameSize(double width, double height) override;
    void paintFrame(QPainter *painter) override;
    void setFrameVisible(bool visible) override;
    void setItems(QList<QGraphicsItem *> items, bool selected) override;
    void attachItems(QList<QGraphicsItem *> items) override;
    QList<QGraphicsItem *> items() const override { return m_items; }
    void setItemsGrouped(bool grouped) override;
    bool isFrameGroup(QGraphicsItem *item) const override;
    void inputMousePress(const QPointF &pos, Qt::KeyboardModifiers modifiers) override;
    void inputMouseMove(const QPointF &pos, Qt::KeyboardModifiers modifiers) override;
    void inputMouseRelease(const QPointF &pos, Qt::KeyboardModifiers modifiers) override;
    QWidget *widget() override { return this; }
    int hitTest(const QPoint &pos) override;
    void setHandleSize(const QSize &size) override;
    const IFrameHandles &handles() const override { return m_handles; }
    void setSelected(bool selected) override;
    // A locked frame ignores the gesture.
    void inputGesture(QGestureEvent *event) override;
    bool isRotateLineVisible() const override { return m_rotateLineVisible; }
    void setRotateLineVisible(bool visible, bool update) override;

    // A rectangle with its top-left in view coordinates and its size in
    // scene units, as the view shows it (zoom and quarter turns).
    virtual QRectF mapToViewRect(const QRectF &rect);
    virtual void lock(bool notify);
    virtual void unlock(bool notify);
    virtual QRectF buttonRect() { return m_handles.rect(IFrameHandles::Button); }
    virtual QRectF rotateHandleRect() { return m_rotateRect; }
    virtual QCursor cursorAt(const QPoint &pos);

    bool isSelected() const { return m_selected; }
    bool isLocked() const { return m_locked; }
    bool isRotating() const { return m_rotating; }
    bool isResizing() const { return m_resizing; }
    bool isMoving() const { return m_moving; }
    QPointF logicalPos() const { return m_logicalPos; }
    QSizeF logicalSize() const { return m_logicalSize; }
    double topSpace() const { return m_topSpace; }
    double rightSpace() const { return m_rightSpace; }
    double leftSpace() const { return m_leftSpace; }
    double bottomSpace() const { return m_bottomSpace; }
    // The group of the view's scene, made on first use; null without a view.
    FrameInternalItemGroup *frameGroup();

signals:
    void selectionChanged(bool isSelected);
    void transformBeforeChanged();
    void transformChanging();
    void transformAfterChanged(QSet<QGraphicsItem *> items);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    void setOuterSpaces(double top, double right, double left, double bottom);
    IBoard *board() const;
    // The permissions of the selection: those of a single element, else
    // rotation and corners.
    struct Permissions
    {
        bool rotate = true;
        bool topLeft = true, top = false, topRight = true, right = false;
        bool bottomRight = true, bottom = false, bottomLeft = true, left = false;
    };
    Permissions permissions() const;

private:
    QGraphicsView *view() const;
    void layoutHandles();
    // Drops listed items that are no longer in the view's scene (removed, or
    // deleted by their remover).
    void dropRemovedItems();
    void bakeGroupTransform();
    // The group's scene rectangle in view pixels, with the slide's factors.
    QRectF groupViewRect();
    void fitToGroupRect();
    void updateFrameOnMouseRelease();
    void beginTransform();
    void endTransform();
    bool ungroupTextItems();
    void regroupTextItems();
    void resizeStep(const QPoint &delta);
    void gestureEvent(QGestureEvent *event);
    QSet<QGraphicsItem *> itemSet() const;

    QPointF m_logicalPos{0, 0};
    QSizeF m_logicalSize{0, 0};
    QPointF m_framePos;
    QSizeF m_frameSize;
    IFrameHandles m_handles;
    QRectF m_rotateRect;
    double m_topSpace = 0, m_rightSpace = 0, m_leftSpace = 0, m_bottomSpace = 0;
    QList<QGraphicsItem *> m_items;
    QHash<QGraphicsScene *, FrameInternalItemGroup *> m_groups;
    bool m_rotating = false;
    bool m_resizing = false;
    bool m_moving = false;
    bool m_pressed = false;
    int m_pressCode = NoHandle;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    bool m_selected = false;
    bool m_locked = false;
    bool m_rotateLineVisible = true;
    bool m_gestureActive = false;
    bool m_transformPending = false;
    bool m_transformRunning = false;
    QList<int> m_touchIds;
    int m_touchCount = 0;
    bool m_multiTouch = false;
    bool m_scaleEnabled = true;
    bool m_rotationEnabled = true;
    bool m_translationEnabled = true;
};

// The program's current element frame; the board records it whenever its
// element frame changes.
void setCurrentElementFrame(IAbstractFrame *frame);
IAbstractFrame *currentElementFrame();

#endif // IELEMENTFRAME_H
