#ifndef ITEXTELEMENTFRAME_H
#define ITEXTELEMENTFRAME_H

#include <QCursor>
#include <QFont>
#include <QGraphicsRectItem>
#include <QObject>
#include <QSet>

#include "board/item/isceneelementframe.h"

class ITextFrameButton;
class QGraphicsSceneMouseEvent;

// The frame around one text element, itself an item of the scene: picture
// buttons at its corners and edges move it, scale it from three corners and
// change its width; a click on the text enters editing; pinches scale it.
class ITextElementFrame : public QObject, public QGraphicsRectItem, public ISceneElementFrame
{
    Q_OBJECT
    Q_PROPERTY(bool IsScaleHandleEnabled MEMBER m_scaleEnabled)
    Q_PROPERTY(bool IsRotationHandleEnabled MEMBER m_rotationEnabled)
    Q_PROPERTY(bool IsTranslationHandleEnabled MEMBER m_translationEnabled)
public:
    static constexpr int Type = static_cast<int>(0x80010000u);
    enum Button {
        MoveButton,
        TopRightScale,
        BottomLeftScale,
        BottomRightScale,
        LeftWidth,
        RightWidth,
        LockButton
    };

    explicit ITextElementFrame(QGraphicsItem *parent);
    ~ITextElementFrame() override;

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
    void setItemsGrouped(bool) override {}
    bool isFrameGroup(QGraphicsItem *item) const override;
    // Positions are board view positions when the frame has a board, else
    // scene positions.
    void inputMousePress(const QPointF &pos, Qt::KeyboardModifiers modifiers) override;
    void inputMouseMove(const QPointF &pos, Qt::KeyboardModifiers modifiers) override;
    void inputMouseRelease(const QPointF &pos, Qt::KeyboardModifiers modifiers) override;
    QWidget *widget() override { return nullptr; }
    int hitTest(const QPoint &) override { return 0; }
    void setHandleSize(const QSize &size) override;
    const IFrameHandles &handles() const override { return m_handles; }
    void setSelected(bool selected) override;
    // A locked frame ignores pinches.
    void inputGesture(QGestureEvent *event) override;

    void attachItem(QGraphicsItem *item) override;
    QGraphicsItem *item() const override { return m_item; }
    bool isFrameVisible() const override { return isVisible(); }
    void beginTextEditing() override;
    void endTextEditing() override;
    bool isTextEditing() const override;
    void setCursorRefreshPending(bool pending) override { m_cursorRefreshPending = pending; }

    virtual QRectF buttonRect() const { return m_handles.rect(IFrameHandles::Button); }
    // Locked: the frame's handles hide and only its lock button shows.
    virtual void lock(bool notify);
    virtual void unlock(bool notify);

    // An outer space above 0 becomes size + gap; apply refits the frame.
    void setTopSpace(double size, double gap, bool apply);
    void setRightSpace(double size, double gap, bool apply);
    void setLeftSpace(double size, double gap, bool apply);
    void setBottomSpace(double size, double gap, bool apply);

    bool isLocked() const { return m_locked; }
    bool isSelected() const { return m_selected; }
    bool isMoving() const { return m_moving; }
    bool isScaling() const { return m_scaling; }
    bool isRotating() const { return m_rotating; }
    QPointF logicalPos() const { return m_logicalPos; }
    QSize logicalSize() const { return QSize(m_logicalWidth, m_logicalHeight); }
    double topSpace() const { return m_topSpace; }
    double rightSpace() const { return m_rightSpace; }
    double leftSpace() const { return m_leftSpace; }
    double bottomSpace() const { return m_bottomSpace; }
    ITextFrameButton *button(Button which) const { return m_buttons[which]; }
    QList<ITextFrameButton *> buttons() const;

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void sgSelectionChanged(bool isSelected);
    void sgTransformBeforeChanged();
    void sgTransformChanging();
    void sgTransformAfterChanged(const QSet<QGraphicsItem *> &items);
    void sgEnterTextEditor();
    void sgLeaveTextEditor();
    void sgFontChanged(QFont font);
    void sgForegoundChanged(QColor color);
    void sgBackgroundChanged(QColor color);
    void sgAlignmentChanged(Qt::Alignment alignment);

public slots:
    void inputMousePressEvent(QGraphicsSceneMouseEvent *event);
    void inputMouseMoveEvent(QGraphicsSceneMouseEvent *event);
    void inputMouseReleaseEvent(QGraphicsSceneMouseEvent *event);
    void onDocumentSizeChanged();
    void onCursorPositionChanged();

protected:
    // The slide's scale factor times its matrix, per axis; 1 where the
    // product is zero or not finite.
    QPointF slideFactors() const;
    // View positions of the board (when there is one) in the scene.
    virtual QPointF toScene(const QPointF &pos) const;
    // Lets go of the attached item: editing ended, connections dropped,
    // frame hidden, lists cleared.
    void releaseItem();
    void setButtonOpacity(double opacity);
    void enterEditingAfterDrag();
    // The frame's own cursor, also given back to a text that stops editing.
    static QCursor moveCursor();
    // Buttons all but vanish while a drag or pinch transforms the text.
    static constexpr double kHiddenOpacity = 0.0001;

    bool m_moving = false;
    bool m_rotating = false;
    bool m_scaling = false;

private:
    void layoutHandles();
    void placeButtons();
    void beginTransform();
    void endTransform();
    void detachText(QGraphicsItem *previous);
    Button senderButton() const;
    void dragCorner(Button which, double dx, double dy);

    QPointF m_logicalPos;
    int m_logicalWidth = 0;
    int m_logicalHeight = 0;
    QPointF m_framePos;
    QSizeF m_frameSize;
    IFrameHandles m_handles;
    double m_topSpace = 0, m_rightSpace = 0, m_leftSpace = 0, m_bottomSpace = 0;
    QList<QGraphicsItem *> m_items;
    QGraphicsItem *m_item = nullptr;
    ITextFrameButton *m_buttons[7] = {};
    bool m_selected = false;
    bool m_locked = false;
    bool m_transformPending = false;
    bool m_transformBegun = false;
    bool m_suppressRefit = false;
    bool m_cursorRefreshPending = false;
    bool m_scaleEnabled = true;
    bool m_rotationEnabled = true;
    bool m_translationEnabled = true;
    bool m_leftWidthEnabled = true;
    bool m_rightWidthEnabled = true;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    QCursor m_itemCursor;
};

#endif // ITEXTELEMENTFRAME_H
