#ifndef ICOMMONELEMENTFRAME_H
#define ICOMMONELEMENTFRAME_H

#include <QPixmap>

#include "board/item/ielementframe.h"

class IElement;

// The element frame of the scanner and document-scan screens: a rotate icon,
// resize icons on the corners and, while locked, a lock icon under the frame
// whose press unlocks. Lock changes made by the user are reported per
// element.
class ICommonElementFrame : public IElementFrame
{
    Q_OBJECT
public:
    explicit ICommonElementFrame(QWidget *parent);

    void setFrameSize(double width, double height) override;
    void paintHandles(QPainter *painter) override;
    // Only hides: the frame shows through setItems.
    void setFrameVisible(bool visible) override;
    int hitTest(const QPoint &pos) override;
    void lock(bool notify) override;
    void unlock(bool notify) override;
    QRectF buttonRect() override;

    QPixmap lockIcon() const { return m_lockIcon; }

signals:
    void sgItemPropertyChanged(IElement *elem);

protected:
    // The picture at the path, rendered again at the UI scale.
    static QPixmap loadIcon(const QString &path);
    void setLockIcon(const QPixmap &icon) { m_lockIcon = icon; }

private:
    void reportLockChange(bool notify);

    QPixmap m_lockIcon;
    QPixmap m_rotateIcon;
    QPixmap m_resizeIcons[4];
};

#endif // ICOMMONELEMENTFRAME_H
