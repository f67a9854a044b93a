/*
 * Draws one or two pages as a single graphics item in one of four modes: plain pages, pages with a
 * watermark, pages on a common paper format, and pages with movable crop lines. Each setter stores
 * its input, switches m_mode and prepares scaled pictures in m_left and m_right, so that painting
 * needs no file access. resizeTo repeats the layout from the stored input where the mode has one.
 * Crop lines and flags are kept in item coordinates and converted to and from picture pixels by
 * placeLines and marginOf. A drag runs through beginDrag, dragTo and endDrag, and each move that
 * changes a target is reported to the board.
 */
#include "customui/document/idocumentitem.h"

#include "customui/document/idocumentboard.h"
#include "iglobals.h"
#include "picturescale.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cmath>

namespace {

// A line never comes closer than this to its opposite line.
constexpr int kMinCropSpan = 60;
// Half the height of the band in which a line can be grabbed.
constexpr int kLineGrab = 4;
const QColor kLineColour(255, 52, 56);
const char *const kFlagIcon = ":/document2/document2/baseline3.svg";

// The values index the line and flag arrays and equal (target - 1) % 4, so their order is fixed by
// the target numbers: target 7 gives 2, the left side.
enum Side { Top = 0, Bottom = 1, Left = 2, Right = 3 };

// A size larger than the area gets a negative offset and overhangs equally on both sides.
QRect centredIn(const QRect &area, const QSize &size)
{
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

} // namespace

IDocumentItem::IDocumentItem(const QSize &size, IDocumentBoard *board)
    : m_size(size), m_gap(10 * g_scale), m_board(board), m_flagSize(16 * g_scale, 16 * g_scale)
{
    setAcceptHoverEvents(true);
}

// The result depends on m_mode and the laid-out areas, so prepareGeometryChange has to come before
// either changes, or the scene keeps working with old bounds.
QRectF IDocumentItem::boundingRect() const
{
    if (m_mode == UnifiedMode) {
        // Two pages end at the right square, a single one at the left square, so the item can be
        // smaller than m_size here.
        const QRect last = m_rightArea.isValid() ? m_rightArea : m_leftArea;
        return QRectF(0, 0, last.x() + last.width(), last.y() + last.height());
    }
    return QRectF(QPointF(0, 0), QSizeF(m_size));
}

// The whole rectangle counts as the page, also the empty parts beside a picture; the board's
// itemAt tests for panning and zooming rely on it.
QPainterPath IDocumentItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

QRect IDocumentItem::halfRect(bool leftPage) const
{
    // A width of 1010 with a gap of 10 gives halves of 500, the right one starting at 510.
    const int half = int((m_size.width() - m_gap) / 2);
    return leftPage ? QRect(0, 0, half, m_size.height()) : QRect(int(half + m_gap), 0, half, m_size.height());
}

// ---- pages ---------------------------------------------------------------------

void IDocumentItem::setImages(const QString &path, const QString &path2)
{
    prepareGeometryChange();
    m_mode = PagesMode;
    // The full-size pictures are given up here, so a watermark preview after this has to load them
    // again.
    m_leftFull = QImage();
    m_rightFull = QImage();
    // A file that cannot be read shows the list's tile, with the reason.
    const auto load = [](const QString &file, const QSize &box, Qt::AspectRatioMode mode) {
        if (file.isEmpty())
            return QImage();
        QString failure;
        const QImage picture = loadLocalImage(file, box, mode, &failure);
        if (!picture.isNull())
            return picture;
        // The tile fills the box of a stretched page; otherwise it is upright at 3:4. A box of
        // 1200x800 gives min(1200, 600) by 800, that is 600x800.
        return unreadablePicture(mode == Qt::IgnoreAspectRatio
                                     ? box
                                     : QSize(qMin(box.width(), box.height() * 3 / 4), box.height()),
                                 failure, true);
    };
    // With two pages each one is asked for at exactly half the item, without keeping its
    // proportions; a single page keeps them.
    if (!path2.isEmpty()) {
        const QSize half = halfRect(true).size();
        m_left = load(path, half, Qt::IgnoreAspectRatio);
        m_right = load(path2, half, Qt::IgnoreAspectRatio);
    } else {
        m_left = load(path, m_size, Qt::KeepAspectRatio);
        m_right = QImage();
    }
    update();
}

void IDocumentItem::setPreviewImages(const QImage &left, const QImage &right)
{
    prepareGeometryChange();
    m_mode = PagesMode;
    if (right.isNull()) {
        m_left = left.isNull() ? left : smoothScaled(left, m_size, Qt::KeepAspectRatio);
        m_right = QImage();
    } else {
        // Both pages at the left page's size.
        const QSize size =
            left.size().scaled(QSize(m_size.width() / 2, m_size.height()), Qt::KeepAspectRatio);
        // A left page of 2000x1000 in a 1000x800 item has a box of 500x800 and is shown at
        // 500x250.
        m_left = left.isNull() ? left : smoothScaled(left, size);
        m_right = smoothScaled(right, size.isEmpty() ? right.size() : size);
    }
    update();
}

void IDocumentItem::loadFullImages(const QString &path, const QString &path2)
{
    prepareGeometryChange();
    m_mode = PagesMode;
    m_leftFull = path.isEmpty() ? QImage() : loadLocalImage(path);
    m_rightFull = path2.isEmpty() ? QImage() : loadLocalImage(path2);
    // Until setWatermark follows, the unscaled pictures stand in for the pages and may be larger
    // than the item.
    m_left = m_leftFull;
    m_right = m_rightFull;
    update();
}

void IDocumentItem::setWatermark(const WatermarkData &watermark)
{
    m_watermark = watermark;
    m_mode = WatermarkMode;
    // Drawn anew from the full-size pictures each time, so a changed text replaces the earlier one
    // instead of being added to it.
    renderWatermark();
    update();
}

void IDocumentItem::renderWatermark()
{
    // Drawn into the full-size picture as the watermark job does, so the text
    // relates to the page as it will in the file.
    const bool two = !m_rightFull.isNull();
    const QSize box = two ? halfRect(true).size() : m_size;
    const auto render = [&](const QImage &full) {
        // A page that is absent or could not be read stays null and is skipped when painting.
        if (full.isNull())
            return QImage();
        return smoothScaled(IImageTansformThread::DrawWatermark(full, m_watermark, 1.0), box,
                            Qt::KeepAspectRatio);
    };
    m_left = render(m_leftFull);
    m_right = render(m_rightFull);
}

namespace {

// A page shows its transparent parts as its print and its exports do, on
// white paper.
void drawOnPaper(QPainter *painter, const QRect &target, const QImage &page)
{
    if (page.hasAlphaChannel())
        painter->fillRect(target, Qt::white);
    painter->drawImage(target, page);
}

} // namespace

void IDocumentItem::paintPages(QPainter *painter)
{
    // A null right picture means a single page, centred in the whole item. With a right picture
    // and no left one, the left half stays empty.
    if (m_right.isNull()) {
        if (!m_left.isNull())
            drawOnPaper(painter, centredIn(boundingRect().toRect(), m_left.size()), m_left);
        return;
    }
    if (!m_left.isNull())
        drawOnPaper(painter, centredIn(halfRect(true), m_left.size()), m_left);
    drawOnPaper(painter, centredIn(halfRect(false), m_right.size()), m_right);
}

void IDocumentItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    switch (m_mode) {
    case UnifiedMode:
        paintUnifiedPage(painter, m_leftArea, m_leftPaper, m_left);
        if (m_rightArea.isValid())
            paintUnifiedPage(painter, m_rightArea, m_rightPaper, m_right);
        break;
    case CropMode:
        // The united rectangle also covers the gap between two pages; with one page the right area
        // is null and adds nothing.
        painter->fillRect(m_leftCropArea.united(m_rightCropArea), QColor(Qt::gray));
        paintCropPage(painter, true);
        if (m_rightCropArea.isValid())
            paintCropPage(painter, false);
        break;
    // Serves the watermark mode too, because the text is already part of m_left and m_right.
    default:
        paintPages(painter);
        break;
    }
}

void IDocumentItem::resizeTo(const QSize &size)
{
    // Watermarked pages were scaled for the present size and keep it until another mode is set.
    if (size == m_size || m_mode == WatermarkMode)
        return;
    prepareGeometryChange();
    // Set before the layouts, which read it. Plain pages get the new frame here but keep their
    // scaled pictures until images are set again.
    m_size = size;
    if (m_mode == UnifiedMode)
        layoutUnified();
    else if (m_mode == CropMode)
        layoutCrop();
    update();
}

// ---- unified page format -----------------------------------------------------------

void IDocumentItem::setUnifiedFormat(const QStringList &values, const QString &path, const QString &path2)
{
    // Kept because resizeTo runs layoutUnified again without being given them.
    m_unifiedValues = values;
    m_unifiedLeftPath = path;
    m_unifiedRightPath = path2;
    prepareGeometryChange();
    m_mode = UnifiedMode;
    layoutUnified();
    update();
}

void IDocumentItem::layoutUnified()
{
    // Entries 0 and 1 are the paper's width and height in millimetres, entry 2 the resolution:
    // 210x297 at 300 gives 2480x3507 pixels. A missing or unreadable entry counts as 0 and leads
    // to no paper.
    const double dpi = m_unifiedValues.value(2).toDouble();
    const QSize paperPixels(int(m_unifiedValues.value(0).toDouble() * dpi / 25.4),
                            int(m_unifiedValues.value(1).toDouble() * dpi / 25.4));
    const bool two = !m_unifiedRightPath.isEmpty();
    const int gap = int(10 * g_scale);
    const int side =
        two ? qMin(m_size.height(), (m_size.width() - gap) / 2) : qMin(m_size.height(), m_size.width());
    // Each page gets a square, so that upright and wide paper both fit. Two pages in a 1000x600
    // item with a gap of 10 get min(600, 495) = 495, and the right square starts at 505.
    m_leftArea = QRect(0, 0, side, side);
    m_rightArea = two ? QRect(side + gap, 0, side, side) : QRect();
    const auto place = [&](const QRect &area, QRect &paper, const QString &path) {
        if (area.isNull() || paperPixels.isEmpty()) {
            paper = QRect();
            return QImage();
        }
        // Paper of 2480x3507 in a square of 495 becomes 350x495.
        paper = centredIn(area, paperPixels.scaled(area.size(), Qt::KeepAspectRatio));
        if (path.isEmpty() || paper.width() == 0)
            return QImage();
        // The picture keeps its true size relative to the paper.
        const double ratio = double(paperPixels.width()) / paper.width();
        const QImage full = loadLocalImage(path);
        if (full.isNull())
            return full;
        // With that paper the ratio is 2480 / 350, about 7.09, so a picture of 1000x1400 is shown
        // at 141x197.
        return smoothScaled(full, QSize(int(full.width() / ratio), int(full.height() / ratio)),
                            Qt::KeepAspectRatio);
    };
    m_left = place(m_leftArea, m_leftPaper, m_unifiedLeftPath);
    m_right = place(m_rightArea, m_rightPaper, m_unifiedRightPath);
}

QRect IDocumentItem::unifiedImageRect(const QRect &paper, const QSize &picture) const
{
    QSize size;
    // Entry 6 chooses the fit. For paper of 350x495 and a picture of 141x197, 0 keeps 141x197 and
    // would shrink only a picture too large for the paper, 1 enlarges it to 350x489, and 2
    // stretches it to 350x495. Another number gives a null rectangle, and no picture is drawn.
    switch (m_unifiedValues.value(6).toInt()) {
    case 0:
        size = picture.width() <= paper.width() && picture.height() <= paper.height()
                   ? picture
                   : picture.scaled(paper.size(), Qt::KeepAspectRatio);
        break;
    case 1:
        size = picture.scaled(paper.size(), Qt::KeepAspectRatio);
        break;
    case 2:
        size = paper.size();
        break;
    default:
        return QRect();
    }
    int x = paper.x();
    // Entry 5 places the picture across: 1 centres it, 2 puts it at the right edge, and the rest,
    // a missing entry included, at the left. A width of 141 on 350 is moved by 104, 209 or 0.
    switch (m_unifiedValues.value(5).toInt()) {
    case 1:
        x += (paper.width() - size.width()) / 2;
        break;
    case 2:
        x += paper.width() - size.width();
        break;
    default:
        break;
    }
    int y = paper.y();
    // Entry 4 does the same downwards: 1 for the middle, 2 for the bottom, otherwise the top.
    switch (m_unifiedValues.value(4).toInt()) {
    case 1:
        y += (paper.height() - size.height()) / 2;
        break;
    case 2:
        y += paper.height() - size.height();
        break;
    default:
        break;
    }
    return QRect(QPoint(x, y), size);
}

void IDocumentItem::paintUnifiedPage(QPainter *painter, const QRect &area, const QRect &paper,
                                     const QImage &picture)
{
    painter->fillRect(area, QColor(Qt::gray));
    painter->fillRect(paper, QColor(m_unifiedValues.value(3)));
    // The paper is already painted, so an unreadable picture still shows its size and colour.
    if (picture.isNull())
        return;
    const QRect target = unifiedImageRect(paper, picture.size());
    if (!target.isEmpty())
        painter->drawImage(target, picture);
}

// ---- crop lines ----------------------------------------------------------------------

void IDocumentItem::setCropImages(const QString &path, const QString &path2)
{
    // The paths are kept because layoutCrop also runs on a resize and reads the pictures again.
    m_cropLeftPath = path;
    m_cropRightPath = path2;
    prepareGeometryChange();
    m_mode = CropMode;
    layoutCrop();
    update();
}

void IDocumentItem::layoutCrop()
{
    // The border leaves room for the flags, which stand right of and below the crop area.
    const int margin = int(40 * g_scale);
    const QRect area = QRect(QPoint(0, 0), m_size).adjusted(margin, margin, -margin, -margin);
    const bool two = !m_cropRightPath.isEmpty();
    if (two) {
        // At scale 1 an item of 1000x600 has an area of 920x520 from (40, 40); each half is 440
        // wide and the right one starts at 520, leaving 40 between them.
        const int half = (area.width() - margin) / 2;
        m_leftCropArea = QRect(area.x(), area.y(), half, area.height());
        m_rightCropArea = QRect(area.x() + half + margin, area.y(), half, area.height());
    } else {
        m_leftCropArea = area;
        m_rightCropArea = QRect();
    }
    const auto place = [](const QString &path, const QRect &half, QSize &full, QRect &rect, int *lines,
                          int *flags) {
        const QImage picture = path.isEmpty() ? QImage() : loadLocalImage(path);
        full = picture.size();
        rect = picture.isNull() ? QRect() : centredIn(half, full.scaled(half.size(), Qt::KeepAspectRatio));
        // The layout puts lines and flags on the picture's edges. setBaselines has to follow it to
        // show stored margins.
        placeLines(lines, rect, full, QRect());
        placeLines(flags, rect, full, QRect());
        return picture.isNull() ? picture : smoothScaled(picture, rect.size());
    };
    m_left =
        place(m_cropLeftPath, m_leftCropArea, m_leftFullSize, m_leftPictureRect, m_leftLines, m_leftFlags);
    m_right = two ? place(m_cropRightPath, m_rightCropArea, m_rightFullSize, m_rightPictureRect, m_rightLines,
                          m_rightFlags)
                  : QImage();
    // place() is not called for a single page, so what an earlier pair left here is cleared.
    if (!two)
        m_rightPictureRect = QRect();
}

void IDocumentItem::placeLines(int *lines, const QRect &picture, const QSize &full, const QRect &margins)
{
    lines[Top] = picture.y();
    lines[Bottom] = picture.y() + picture.height();
    lines[Left] = picture.x();
    lines[Right] = picture.x() + picture.width();
    // An unreadable page keeps its lines on the edges.
    if (picture.width() <= 0 || full.width() <= 0)
        return;
    const double r = double(full.width()) / picture.width();
    lines[Top] = int(picture.y() + margins.y() / r);
    lines[Bottom] = int(picture.y() + picture.height() - margins.height() / r);
    lines[Left] = int(picture.x() + margins.x() / r);
    lines[Right] = int(picture.x() + picture.width() - margins.width() / r);
}

void IDocumentItem::setBaselines(const QRect &left, const QRect &right, const QRect &leftFlags,
                                 const QRect &rightFlags)
{
    // Needs the picture rectangles and full sizes from layoutCrop, so the crop images have to be
    // set first. Without a right picture its lines simply stay on the edges of the empty
    // rectangle.
    placeLines(m_leftLines, m_leftPictureRect, m_leftFullSize, left);
    placeLines(m_leftFlags, m_leftPictureRect, m_leftFullSize, leftFlags);
    placeLines(m_rightLines, m_rightPictureRect, m_rightFullSize, right);
    placeLines(m_rightFlags, m_rightPictureRect, m_rightFullSize, rightFlags);
    update();
}

QRect IDocumentItem::flagRect(int target) const
{
    const bool leftPage = target <= 8;
    const int side = (target - 1) % 4;
    const QRect area = cropArea(leftPage);
    const int *flags = cropFlags(leftPage);
    const int w = int(m_flagSize.width()), h = int(m_flagSize.height());
    // Top and bottom flags sit beside the area's right edge at the height of their value, the
    // other two below its bottom edge. Target 6 is (6 - 1) % 4 = 1, the bottom flag of the left
    // page.
    if (side == Top || side == Bottom)
        return QRect(area.x() + area.width(), flags[side] - h / 2, w, h);
    return QRect(flags[side] - w / 2, area.y() + area.height(), w, h);
}

void IDocumentItem::paintCropPage(QPainter *painter, bool leftPage)
{
    const QRect picture = cropPictureRect(leftPage);
    const QRect area = cropArea(leftPage);
    const QImage &image = leftPage ? m_left : m_right;
    const int *lines = cropLines(leftPage);
    if (!image.isNull())
        drawOnPaper(painter, picture, image);
    // Right and bottom lines lie one past the last kept pixel, while QRect takes its corner as
    // included: lines at 40 and 350 keep columns 40 to 349.
    const QRect kept(QPoint(lines[Left], lines[Top]), QPoint(lines[Right] - 1, lines[Bottom] - 1));
    // The region splits the cut-off part into rectangles that do not overlap; overlapping ones
    // would darken the corners twice.
    for (const QRect &outside : QRegion(picture).subtracted(QRegion(kept)))
        painter->fillRect(outside, QColor(0, 0, 0, 150));

    QPen pen(kLineColour, 2 * g_scale, leftPage ? Qt::DashLine : Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(pen);
    const int areaRight = area.x() + area.width(), areaBottom = area.y() + area.height();
    // The lines cross the whole crop area, not just the picture, so that they reach towards their
    // flags.
    painter->drawLine(area.x(), lines[Top], areaRight, lines[Top]);
    painter->drawLine(area.x(), lines[Bottom], areaRight, lines[Bottom]);
    painter->drawLine(lines[Left], area.y(), lines[Left], areaBottom);
    painter->drawLine(lines[Right], area.y(), lines[Right], areaBottom);

    // Static, so the icon is read once and not on every paint.
    static QSvgRenderer flag(QString::fromLatin1(kFlagIcon));
    const int first = leftPage ? 5 : 13;
    for (int target = first; target < first + 4; ++target) {
        const QRect r = flagRect(target);
        painter->save();
        // With the origin at the flag's centre, the quarter turn for top and bottom flags leaves
        // it in place.
        painter->translate(r.center());
        if ((target - 1) % 4 == Top || (target - 1) % 4 == Bottom)
            painter->rotate(-90);
        flag.render(painter, QRectF(-r.width() / 2.0, -r.height() / 2.0, r.width(), r.height()));
        painter->restore();
    }
}

int IDocumentItem::targetAt(const QPointF &pos) const
{
    if (m_mode != CropMode)
        return NoTarget;
    const QPoint p = pos.toPoint();
    for (int page = 0; page < 2; ++page) {
        const bool leftPage = page == 0;
        const QRect picture = cropPictureRect(leftPage);
        // Pages without a picture offer nothing to grab, which also keeps marginOf from dividing
        // by a zero width.
        if (picture.isEmpty())
            continue;
        const int *lines = cropLines(leftPage);
        const int base = leftPage ? 0 : 8;
        // Each band is 2 * 4 + 1 = 9 pixels thick and as long as the picture, though the painted
        // line goes on beyond it.
        const QRect bands[4] = {
            QRect(picture.x(), lines[Top] - kLineGrab, picture.width(), 2 * kLineGrab + 1),
            QRect(picture.x(), lines[Bottom] - kLineGrab, picture.width(), 2 * kLineGrab + 1),
            QRect(lines[Left] - kLineGrab, picture.y(), 2 * kLineGrab + 1, picture.height()),
            QRect(lines[Right] - kLineGrab, picture.y(), 2 * kLineGrab + 1, picture.height()),
        };
        // Lines are tried before flags and in the order of Side, so where the top and left line
        // cross, the top one is taken. The left line of the right page gives 8 + 1 + 2 = 11.
        for (int side = 0; side < 4; ++side) {
            if (bands[side].contains(p))
                return base + 1 + side;
        }
        for (int side = 0; side < 4; ++side) {
            if (flagRect(base + 5 + side).contains(p))
                return base + 5 + side;
        }
    }
    return NoTarget;
}

void IDocumentItem::hoverAt(const QPointF &pos)
{
    // The cursor chosen at the start stays during a drag, even when the mouse runs ahead of a line
    // held at its limit.
    if (m_dragging)
        return;
    const int target = targetAt(pos);
    if (target == NoTarget) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // 0 to 3 are lines and 4 to 7 flags on either page: target 14 gives 5, a flag, and target 11
    // gives 2, the left line.
    const int index = (target - 1) % 8;
    if (index >= 4)
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(index == Top || index == Bottom ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

bool IDocumentItem::beginDrag(const QPointF &pos)
{
    if (m_mode != CropMode)
        return false;
    m_target = targetAt(pos);
    // Set even when nothing was hit. The drag then moves nothing, and hovering rests until
    // endDrag.
    m_dragging = true;
    m_lastDragX = int(pos.x());
    m_lastDragY = int(pos.y());
    return m_target != NoTarget;
}

void IDocumentItem::dragTo(const QPointF &pos)
{
    if (!m_dragging)
        return;
    const int dx = int(pos.x()) - m_lastDragX, dy = int(pos.y()) - m_lastDragY;
    // The position advances even if the line is held at a limit, so the line moves back as soon as
    // the mouse turns round, not when the mouse reaches it again.
    m_lastDragX = int(pos.x());
    m_lastDragY = int(pos.y());
    if (m_target == NoTarget)
        return;
    const bool leftPage = m_target <= 8;
    const int index = (m_target - 1) % 8;
    const bool flag = index >= 4;
    const int side = index % 4;
    const QRect picture = cropPictureRect(leftPage);
    int *lines = leftPage ? m_leftLines : m_rightLines;
    int *values = flag ? (leftPage ? m_leftFlags : m_rightFlags) : lines;
    const int bottom = picture.y() + picture.height(), right = picture.x() + picture.width();
    int &v = values[side];
    // Flags are limited by the opposite flag and lines by the opposite line, since values is one
    // set or the other.
    switch (side) {
    case Top:
        // With the bottom at 350 the top stops at 290. The picture's edge is the outer limit and
        // wins, so on a picture less than 60 high the line stays on the edge.
        v = qMax(picture.y(), qMin(values[Bottom] - kMinCropSpan, v + dy));
        break;
    case Bottom:
        v = qMin(bottom, qMax(values[Top] + kMinCropSpan, v + dy));
        break;
    case Left:
        v = qMax(picture.x(), qMin(values[Right] - kMinCropSpan, v + dx));
        break;
    default:
        v = qMin(right, qMax(values[Left] + kMinCropSpan, v + dx));
        break;
    }
    // A flag carries its line along; a line moves alone.
    if (flag)
        lines[side] = v;
    update();
    // Reported after the move, in pixels of the full-size picture, so the receiver does not depend
    // on the size shown.
    reportBaseline(m_target, marginOf(m_target), leftPage, flag);
}

int IDocumentItem::marginOf(int target) const
{
    const bool leftPage = target <= 8;
    const int index = (target - 1) % 8;
    const int side = index % 4;
    const QRect picture = cropPictureRect(leftPage);
    const QSize full = leftPage ? m_leftFullSize : m_rightFullSize;
    const int v = (index >= 4 ? cropFlags(leftPage) : cropLines(leftPage))[side];
    const double r = double(full.width()) / picture.width();
    switch (side) {
    case Top:
        return int((v - picture.y()) * r);
    case Bottom:
        return int((picture.y() + picture.height() - v) * r);
    case Left:
        return int((v - picture.x()) * r);
    default:
        return int((picture.x() + picture.width() - v) * r);
    }
}

void IDocumentItem::endDrag()
{
    m_dragging = false;
    m_target = NoTarget;
    // The next mouse move sets the cursor again from what lies under it.
    setCursor(Qt::ArrowCursor);
}

void IDocumentItem::reportBaseline(int target, double margin, bool leftPage, bool flag)
{
    m_board->reportBaseline(target, margin, leftPage, flag);
}
