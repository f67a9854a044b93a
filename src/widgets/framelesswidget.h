#ifndef FRAMELESSWIDGET_H
#define FRAMELESSWIDGET_H

#include <QObject>
#include <QPoint>
#include <QRect>

class QMouseEvent;
class QWidget;

// Gives a frameless window its resize borders back: a band of padding pixels
// along each edge and corner shows the resize cursor and resizes the window
// while a press that began there moves. Moving by a press elsewhere is off
// by default (the title bar moves the main window itself).
class FramelessWidget : public QObject
{
    Q_OBJECT
public:
    explicit FramelessWidget(QObject *parent = nullptr);

    static FramelessWidget *instance();

signals:
    void sgAdjustSize();

public slots:
    void setPadding(int padding);
    void setMoveEnable(bool moveEnable);
    void setResizeEnable(bool resizeEnable);
    bool hasMoveEnable();
    bool hasResizeEnable();
    void setWidget(QWidget *widget, bool mouseTracking);
    void setWidget(QWidget *widget);
    void addMouseMove(QMouseEvent *event);
    void addMousePress(QMouseEvent *event);
    void addMouseRelease(QMouseEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Band { Left, Right, Top, Bottom, LeftTop, RightTop, LeftBottom, RightBottom, BandCount };

    void updateBands();
    int bandAt(const QPoint &pos) const;

    int m_padding;
    bool m_moveEnable = false;
    bool m_resizeEnable = true;
    QWidget *m_widget = nullptr;
    bool m_mouseTracking = true;

    bool m_pressedMove = false;
    bool m_pressed[BandCount] = {};

    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    QPoint m_pressPos;

    QRect m_bands[BandCount];
};

#endif // FRAMELESSWIDGET_H
