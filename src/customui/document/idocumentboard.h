#ifndef IDOCUMENTBOARD_H
#define IDOCUMENTBOARD_H

#include "iimagetansformthread.h"

#include <QGraphicsView>
#include <QList>
#include <QPoint>
#include <QRect>

class IApplication;
class IDocumentItem;
class QGestureEvent;

// The view in the middle of the document workspace: the current entry's one
// or two pages with the preview of the open tool page, zoomed by wheel,
// pinch and double click, and panned by dragging the page.
class IDocumentBoard : public QGraphicsView
{
    Q_OBJECT
public:
    IDocumentBoard(IApplication *app, QWidget *parent);

    // The current entry, previewed for the open tool page.
    void showImages(const QString &path, const QString &path2);
    // The same with the list's current entry.
    void showCurrent();
    // Shows no page.
    void clear();
    // Rotation 0, no transformation, the page fitted to the view and centred.
    void resetView();
    virtual void setBoardVisible(bool visible);

    void previewFilter(int filterId, const QString &path, const QString &path2);
    // values: exposure, hue, saturation, contrast, sharpness.
    void previewParameters(const QList<int> &values, const QString &path, const QString &path2);
    // Without paths the pages already shown at full size are kept.
    void previewWatermark(const WatermarkData &watermark, const QString &path = QString(),
                          const QString &path2 = QString());
    void previewRotation(int direction, int fineAngle, const QString &path, const QString &path2);
    void previewUnifiedFormat(const QStringList &values, const QString &path, const QString &path2);
    // Margins per page in picture pixels (x left, y top, width right, height
    // bottom): the first entry the left page's lines, the last the right's.
    void showCropBaselines(const QList<QRect> &baselines, const QRect &leftFlags, const QRect &rightFlags,
                           const QString &path, const QString &path2);
    // A crop line or flag dragged on the page, for the crop page.
    void reportBaseline(int target, double margin, bool leftPage, bool flag);

    // Current zoom: the scale of the view's transformation.
    double zoom() const;
    void zoomBy(double factor);
    double rotation() const { return m_rotation; }
    IDocumentItem *pageItem() const { return m_item; }

signals:
    void sgClickOnBoard();
    // A crop line (flag false) or flag dragged to margin picture pixels;
    // targets 1-4 top, bottom, left, right line, 5-8 their flags, 9-16 the
    // same on the right page.
    void sgBaselineMoved(int target, double margin, bool leftPage, bool flag);

protected:
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void gestureEvent(QGestureEvent *event);
    void centreOnPage();
    // Pictures of the current entry read for a preview; false when the
    // left one cannot be read.
    bool readPages(const QString &path, const QString &path2, cv::Mat &left, cv::Mat &right) const;
    void showMats(const cv::Mat &left, const cv::Mat &right);

    IDocumentItem *m_item = nullptr;
    bool m_panning = false;
    bool m_pressed = false;
    QPoint m_lastPos;
    double m_rotation = 0;
    IApplication *m_app;
};

#endif // IDOCUMENTBOARD_H
