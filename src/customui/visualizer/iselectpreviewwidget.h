#ifndef ISELECTPREVIEWWIDGET_H
#define ISELECTPREVIEWWIDGET_H

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

class IApplication;
class IVisualizer;

// The area preview: the user draws a box over the live picture, and from
// then on every frame is cut to that box before the board shows it, until a
// click over the preview clears the box again.
class ISelectPreviewWidget : public QWidget
{
    Q_OBJECT
public:
    ISelectPreviewWidget(IApplication *app, QWidget *parent);

    void showSelection(const bool &show);
    QImage previewImage(QImage frame);

    bool isPreviewing() const { return m_previewing; }
    QRect selection() const { return m_selection; }
    // The selection in frame pixels for a frame shown at viewSize, before
    // any turn: normalised, scaled, and cut to the frame.
    static QRect imageRect(const QRect &selection, const QSize &resolution, const QSizeF &viewSize);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    IVisualizer *visualizer() const;

    IApplication *m_app;
    QRect m_selection;
    bool m_dragging = false;
    QPoint m_pressPoint;
    bool m_previewing = false;
};

#endif // ISELECTPREVIEWWIDGET_H
