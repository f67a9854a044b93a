#ifndef IDOCUMENTITEM_H
#define IDOCUMENTITEM_H

#include "iimagetansformthread.h"

#include <QGraphicsPixmapItem>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QStringList>

class IDocumentBoard;

// The one item of the document board: draws the current entry's one or two
// pages as they are, with a preview of the open tool page, the unified page
// format or the crop lines, and is dragged by its crop lines and flags.
class IDocumentItem : public QGraphicsPixmapItem
{
public:
    // Drawing modes.
    enum Mode { PagesMode = 0, UnifiedMode = 1, CropMode = 2, WatermarkMode = 4 };
    // Crop targets: lines 1-4 and flags 5-8 of the left page (top, bottom,
    // left, right), 9-16 the same of the right page.
    enum { NoTarget = 0 };

    IDocumentItem(const QSize &size, IDocumentBoard *board);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    virtual void paintUnifiedPage(QPainter *painter, const QRect &area, const QRect &paper,
                                  const QImage &picture);
    // Where the picture of that size lies on the paper; empty for no picture.
    virtual QRect unifiedImageRect(const QRect &paper, const QSize &picture) const;

    // The pages as they are: two pages each fill their half, one page fits
    // the item.
    void setImages(const QString &path, const QString &path2);
    // Pictures made by a preview; the right one takes the left one's size.
    void setPreviewImages(const QImage &left, const QImage &right);
    // The pages at full size, for the watermark preview.
    void loadFullImages(const QString &path, const QString &path2);
    void setWatermark(const WatermarkData &watermark);
    void setUnifiedFormat(const QStringList &values, const QString &path, const QString &path2);
    void setCropImages(const QString &path, const QString &path2);
    // Margins in picture pixels (x left, y top, width right, height bottom).
    void setBaselines(const QRect &left, const QRect &right, const QRect &leftFlags, const QRect &rightFlags);
    void resizeTo(const QSize &size);

    // A dragged crop line or flag, as a whole number of picture pixels.
    void reportBaseline(int target, double margin, bool leftPage, bool flag);

    // Crop input from the board, in item coordinates.
    int targetAt(const QPointF &pos) const;
    void hoverAt(const QPointF &pos);
    bool beginDrag(const QPointF &pos);
    void dragTo(const QPointF &pos);
    void endDrag();
    bool isDragging() const { return m_dragging; }

    int mode() const { return m_mode; }
    QSize itemSize() const { return m_size; }
    QImage leftImage() const { return m_left; }
    QImage rightImage() const { return m_right; }
    bool hasFullImages() const { return !m_leftFull.isNull(); }
    // The unified layout: page areas, papers, picture rectangles.
    QRect leftArea() const { return m_leftArea; }
    QRect leftPaper() const { return m_leftPaper; }
    QRect rightArea() const { return m_rightArea; }
    QRect rightPaper() const { return m_rightPaper; }
    // Crop layout: the drawn picture and the four lines and flags (top,
    // bottom, left, right) of a page.
    QRect cropPictureRect(bool leftPage) const { return leftPage ? m_leftPictureRect : m_rightPictureRect; }
    QRect cropArea(bool leftPage) const { return leftPage ? m_leftCropArea : m_rightCropArea; }
    const int *cropLines(bool leftPage) const { return leftPage ? m_leftLines : m_rightLines; }
    const int *cropFlags(bool leftPage) const { return leftPage ? m_leftFlags : m_rightFlags; }
    QRect flagRect(int target) const;

private:
    void layoutUnified();
    void layoutCrop();
    void renderWatermark();
    void paintPages(QPainter *painter);
    void paintCropPage(QPainter *painter, bool leftPage);
    QRect halfRect(bool leftPage) const;
    static void placeLines(int *lines, const QRect &picture, const QSize &full, const QRect &margins);
    int marginOf(int target) const;

    QImage m_left;
    QImage m_right;
    QSize m_size;
    double m_gap;
    IDocumentBoard *m_board;
    int m_mode = PagesMode;
    QStringList m_unifiedValues;
    QString m_unifiedLeftPath;
    QString m_unifiedRightPath;
    QRect m_leftArea;
    QRect m_leftPaper;
    QRect m_rightArea;
    QRect m_rightPaper;
    bool m_dragging = false;
    int m_lastDragX = 0;
    int m_lastDragY = 0;
    int m_target = NoTarget;
    QSizeF m_flagSize;
    WatermarkData m_watermark;
    QImage m_leftFull;
    QImage m_rightFull;
    QSize m_leftFullSize;
    QString m_cropLeftPath;
    QRect m_leftCropArea;
    QRect m_leftPictureRect;
    int m_leftLines[4] = {0, 0, 0, 0};
    int m_leftFlags[4] = {0, 0, 0, 0};
    QSize m_rightFullSize;
    QString m_cropRightPath;
    QRect m_rightCropArea;
    QRect m_rightPictureRect;
    int m_rightLines[4] = {0, 0, 0, 0};
    int m_rightFlags[4] = {0, 0, 0, 0};
};

#endif // IDOCUMENTITEM_H
