#ifndef ITEXTFRAMEBUTTON_H
#define ITEXTFRAMEBUTTON_H

#include <QGraphicsPixmapItem>
#include <QObject>

// A picture button of the text frame, a child item of it. It grabs the mouse
// while pressed and reports press, move and release.
class ITextFrameButton : public QObject, public QGraphicsPixmapItem
{
    Q_OBJECT
public:
    static constexpr int Type = static_cast<int>(0x80010001u);

    ITextFrameButton(bool clickOnPress, QGraphicsItem *parent);

    // The picture at the path, rendered again at the scale when it is not 1.
    void setIcon(const QString &path, double scale);
    bool isPressed() const { return m_pressed; }

    int type() const override { return Type; }

signals:
    void clicked(bool checked);
    void clicked();
    void mousePress(QGraphicsSceneMouseEvent *event);
    void mouseMove(QGraphicsSceneMouseEvent *event);
    void mouseRelease(QGraphicsSceneMouseEvent *event);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool m_pressed = false;
    bool m_clickOnPress;
};

#endif // ITEXTFRAMEBUTTON_H
