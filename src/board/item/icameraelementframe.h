#ifndef ICAMERAELEMENTFRAME_H
#define ICAMERAELEMENTFRAME_H

#include <QPointF>
#include <QSet>

#include "board/item/icommonelementframe.h"

class IBoard;
class QGraphicsItem;

// The element frame of the visualizer and document-camera screens: a Lock
// and Delete bar at the frame's top-right corner, and a dragged selection
// kept inside the live picture. Delete asks the screen to take the picture
// off the board.
class ICameraElementFrame : public ICommonElementFrame
{
    Q_OBJECT
public:
    explicit ICameraElementFrame(QWidget *parent);

    void setFrameVisible(bool visible) override;
    void unlock(bool notify) override;

    QWidget *bar() const { return m_bar; }

signals:
    void sgDelete();

public slots:
    void onLock();
    void onDelete();
    void onTransformBeforeChanged();
    void onTransformAfterChanged(QSet<QGraphicsItem *> items);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateBarPosition();

    IBoard *m_board;
    QWidget *m_bar = nullptr;
    bool m_leftPressed = false;
    QPointF m_pressPos;
    bool m_barHiddenByTransform = false;
};

#endif // ICAMERAELEMENTFRAME_H
