/*
 * Dresses the inherited frame with pictures, which the constructor loads first because the outer
 * spaces are measured from them. Locking and unlocking go through the base class and are then
 * reported item by item if the caller asks for it. Painting follows the lock state: a locked frame
 * shows the lock icon alone, an unlocked one the handles its permissions allow.
 */
#include "board/item/icommonelementframe.h"

#include <QGraphicsItem>
#include <QIcon>
#include <QPainter>

#include "board/item/ielement.h"

ICommonElementFrame::ICommonElementFrame(QWidget *parent) : IElementFrame(parent)
{
    setAcceptDrops(true);
    setAttribute(Qt::WA_TranslucentBackground);
    m_lockIcon = loadIcon(QStringLiteral(":/itemframe/lock.svg"));
    m_rotateIcon = loadIcon(QStringLiteral(":/itemframe/rotate.svg"));
    for (QPixmap &icon : m_resizeIcons)
        icon = loadIcon(QStringLiteral(":/itemframe/resize.svg"));
    setOuterSpaces(2 * m_resizeIcons[0].height(), m_lockIcon.width() + 4, leftSpace(), m_lockIcon.height());
    setHandleSize(handleSize());
}

QPixmap ICommonElementFrame::loadIcon(const QString &path)
{
    QPixmap icon(path);
    if (icon.isNull())
        return QPixmap();
    const float scale = float(g_scale);
    if (scale != 1.0f) {
        const QSize size(int(icon.width() * scale), int(icon.height() * scale));
        // QIcon renders the file again at the target size, so an SVG stays sharp. A 20 pixel icon
        // at scale 1.5 becomes 30 pixels.
        icon = QIcon(path).pixmap(size, QIcon::Normal, QIcon::Off);
    }
    return icon;
}

void ICommonElementFrame::setFrameSize(double width, double height)
{
    IElementFrame::setFrameSize(width, height);
}

int ICommonElementFrame::hitTest(const QPoint &pos)
{
    return IElementFrame::hitTest(pos);
}

QRectF ICommonElementFrame::buttonRect()
{
    const QRectF bottom = bottomHandleRect();
    QRectF r(QPointF(0, 0), QSizeF(m_lockIcon.size()));
    r.moveCenter(QPointF(bottom.center().x(), 0));
    // moveCenter() has also set the vertical place; moveTop() replaces it and keeps both the size
    // and the horizontal centring.
    r.moveTop(bottom.top() + int(10 * g_scale));
    return r;
}

void ICommonElementFrame::setFrameVisible(bool visible)
{
    if (visible)
        return;
    hide();
    update();
}

void ICommonElementFrame::reportLockChange(bool notify)
{
    if (!notify || !parentWidget())
        return;
    for (QGraphicsItem *item : items())
        emit sgItemPropertyChanged(dynamic_cast<IElement *>(item));
}

void ICommonElementFrame::lock(bool notify)
{
    IElementFrame::lock(notify);
    reportLockChange(notify);
}

void ICommonElementFrame::unlock(bool notify)
{
    IElementFrame::unlock(notify);
    reportLockChange(notify);
}

void ICommonElementFrame::paintHandles(QPainter *painter)
{
    if (isLocked()) {
        painter->drawPixmap(buttonRect().toRect(), m_lockIcon);
        return;
    }
    const Permissions allowed = permissions();
    if (allowed.rotate)
        painter->drawPixmap(rotateHandleRect().toRect(), m_rotateIcon);
    const struct
    {
        QRectF rect;
        bool allowed;
    } corners[] = {{topLeftHandleRect(), allowed.topLeft},
                   {topRightHandleRect(), allowed.topRight},
                   {bottomRightHandleRect(), allowed.bottomRight},
                   {bottomLeftHandleRect(), allowed.bottomLeft}};
    // The order of corners must match m_resizeIcons: the index picks both the rectangle and its
    // picture.
    for (int i = 0; i < 4; ++i) {
        if (corners[i].allowed)
            painter->drawPixmap(corners[i].rect.toRect(), m_resizeIcons[i]);
    }
}
