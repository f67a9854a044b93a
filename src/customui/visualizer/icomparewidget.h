#ifndef ICOMPAREWIDGET_H
#define ICOMPAREWIDGET_H

#include <QGraphicsView>
#include <QPoint>

class IApplication;
class ImageItem;
class QGestureEvent;

// The still picture beside the live one: opens on the newest picture of the
// screen's strip (or invites an import), zooms by wheel or pinch within
// 0.05 to 30 times, pans by dragging and resets on a double click.
class ICompareWidget : public QGraphicsView
{
    Q_OBJECT
public:
    ICompareWidget(IApplication *app, QWidget *parent);

    void showCompare(const bool &show);
    // Zoom by f about the cursor when it is over the picture, else about
    // the picture's centre; the result stays within the limits.
    void zoomBy(double factor, const QPoint &cursor);
    double scaleFactor() const;
    ImageItem *imageItem() const { return m_item; }

    static constexpr double kMinimumScale = 0.05;
    static constexpr double kMaximumScale = 30.0;

protected:
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isOverPicture(const QPoint &viewPos) const;
    void resetView();
    void importPicture();

    IApplication *m_app;
    ImageItem *m_item;
    bool m_dragging = false;
    bool m_pressedElsewhere = false;
    QPoint m_lastPos;
};

#endif // ICOMPAREWIDGET_H
