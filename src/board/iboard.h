#ifndef IBOARD_H
#define IBOARD_H

#include <QGraphicsView>
#include <QList>
#include <QPolygonF>
#include <QRect>
#include <QSet>

#include "board/iboardstate.h"

class IElementFrame;
class IModeManager;
class IPictureElemnt;
class ISceneElementFrame;
class ISlide;
class ITimeMsgBox;
class QGestureEvent;

// The live view of a camera screen: shows its current slide with the camera
// frame at the bottom and the annotations above, zooms, turns and pans, and
// hands mouse input to the current input mode.
class IBoard : public QGraphicsView
{
    Q_OBJECT
public:
    enum Kind {
        BoardKindScanner = 2,
        BoardKindVisualizer = 3,
        BoardKindDoccamera = 4,
    };

    IBoard(int kind, QWidget *parent = nullptr);
    ~IBoard() override;

    int kind() const { return m_kind; }
    IBoardState *boardState() const { return m_boardState; }
    IModeManager *modeManager() const { return m_modeManager; }

    // Slides are the screen's: the board never deletes them.
    void insertSlide(ISlide *slide, bool makeCurrent);
    void setCurrentSlide(ISlide *slide);
    ISlide *currentSlide() const { return m_currentSlide; }
    QList<ISlide *> slides() const { return m_slides; }
    ISceneElementFrame *textElementFrame();

    // The item of each role; the previous one leaves the current scene.
    void setVideoItem(QGraphicsItem *item);
    void setScannerItem(QGraphicsItem *item);
    void setDoccameraItem(QGraphicsItem *item);
    QGraphicsItem *videoItem() const { return m_videoItem; }
    QGraphicsItem *scannerItem() const { return m_scannerItem; }
    QGraphicsItem *doccameraItem() const { return m_doccameraItem; }

    // One camera frame, turned by the image angle.
    void setVideoFrame(QImage frame);
    void clearVideoFrame();
    QSizeF videoFrameSize() const { return m_lastFrameSize; }
    // The video item's rectangle in the scene; empty without one.
    QRectF videoRect() const;
    // The video item as shown, in global screen coordinates.
    QRectF videoScreenRect() const;
    // Shows, updates or removes the second camera's picture.
    void setPictureImage(bool show, QImage image);
    IPictureElemnt *pictureElement() const { return m_pictureElement; }
    // The annotations over the video rectangle, scaled by (sx, sy), on a
    // transparent image without the camera picture.
    QImage renderElementsImage(double sx, double sy);

    // Zoom is kept within 1.0 ... 10.0.
    void zoom(double factor, bool centreOnVideo);
    void resetZoom();
    void rotateView(double degrees);
    void resetRotation();
    // Turns every incoming frame from the next one on.
    void rotateImage(double degrees);
    void resetView();
    // Angles in 0 ... 359.
    int rotation() const;
    int imageRotation() const;
    void hideElementFrames();

    void setLogicalSize(const QSizeF &size) { m_logicalSize = size; }
    QSizeF logicalSize() const { return m_logicalSize; }
    void setMargins(int left, int top, int right, int bottom, int spacing);
    // The board's own size as its resize handler last saw it.
    QSizeF viewSize() const { return m_viewSize; }

    void setMode(int id);
    int mode() const;

    // Created, hidden, on first use.
    IElementFrame *elementFrame();
    void setElementFrame(IElementFrame *frame);
    void attachFrame(QGraphicsItem *item, bool show);
    // Deletes items a slide has given up, with their children, once the
    // frames and modes have let go of them.
    void deleteRemovedItems(const QSet<QGraphicsItem *> &items);

    QGraphicsItem *itemAt(QPointF viewPos) const;
    QPointF viewToScene(QPointF viewPos) const;
    static bool isBoardElement(const QGraphicsItem *item);
    void setViewCursor(const QCursor &cursor);
    void setViewCursorImage(const QString &file);
    // The pen cursor in the given ink colour.
    static QCursor penCursor(const QColor &color);

    // The overlay items; each does nothing without its item.
    QList<QRect> scannerAreas() const;
    void setScannerItemMode(int mode);
    QPolygonF doccameraArea() const;
    void setDoccameraArea(const QRect &area);
    void setDoccameraItemMode(int mode);
    void setItemTip(int tip);

    ITimeMsgBox *zoomToast() const { return m_zoomToast; }
    bool isFullScreen() const { return m_fullScreen; }

signals:
    void sgBeforeSlideChanged();
    void sgAfterSlideChanged();
    void sgBeforeModeChanged();
    void sgAfterModeChanged();
    void sgBeforeSlideInsert(int current, int count);
    void sgAfterSlideInsert(int current, int count);
    void sgClickOnBoard();
    void sgDropEvent(QDropEvent *event);
    void sgIsFullScreen(bool full);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    virtual void init();

private:
    enum class Phase { Down, Move, Up };

    void replaceItem(QGraphicsItem **role, QGraphicsItem *item);
    void centreOnVideo();
    // Sizes the picture and its overlays to the board as the view turns it.
    void fitVideoToView();
    void resizeOverlays();
    double currentScale() const;
    void showZoom();
    static int wrapAngle(int angle);
    bool isNavigationMode() const;
    // Hands the event to the modes by the board kind's rule; true when the
    // modes received it.
    bool forward(Phase phase, QMouseEvent *event);
    void deliver(Phase phase, const QPointF &pos, QEvent *event, int deviceId);
    void handleGesture(QGestureEvent *event);
    void onStateChanged(IBoardState::NotifyStatePropertyType type, const QVariant &value);

    IBoardState *m_boardState = nullptr;
    QList<ISlide *> m_slides;
    ISlide *m_currentSlide = nullptr;
    IModeManager *m_modeManager = nullptr;
    int m_kind;
    IElementFrame *m_elementFrame = nullptr;
    IPictureElemnt *m_pictureElement = nullptr;
    QGraphicsItem *m_videoItem = nullptr;
    QGraphicsItem *m_scannerItem = nullptr;
    QGraphicsItem *m_doccameraItem = nullptr;
    bool m_pressOnElement = false;
    bool m_panArmed = false;
    QPoint m_lastPanPos;
    QSizeF m_lastFrameSize{0, 0};
    bool m_pressedInside = false;
    // Of the last press or move handed to the modes.
    QPointF m_lastDevicePos;
    int m_lastDeviceId = 0;
    int m_viewAngle = 0;
    int m_imageAngle = 0;
    ITimeMsgBox *m_zoomToast = nullptr;
    int m_margins[5] = {0, 0, 0, 0, 0};
    QSizeF m_logicalSize{1920, 1080};
    QSizeF m_viewSize;
    bool m_pinchFinished = false;
    bool m_fullScreen = false;
};

#endif // IBOARD_H
