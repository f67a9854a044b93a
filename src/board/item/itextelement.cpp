/*
 * Shows and edits one text on a board, with a placeholder for an empty one. Gaining the focus
 * clears a shown placeholder and turns editing on; losing it normally runs finishEdit, which
 * restores the placeholder in an empty text and fits the width, and then emits endEdit.
 * m_placeholderShown links the two sides, and m_editingFont carries the font across the
 * placeholder. Font and size can also be read and set as comma-separated records through property
 * and setProperty.
 */
#include "board/item/itextelement.h"

#include <cmath>

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>

#include "board/islide.h"

namespace {
// Interaction flags that mean the text is being edited or selected.
const Qt::TextInteractionFlags kEditingFlags =
    Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
// Weights below this count as not bold.
const int kBoldThreshold = 58;
// New texts lie just above the drawings' base z-order.
const double kTextZOrder = -8990001.0;
// Room beside an empty text's placeholder.
const double kPlaceholderRoom = 20.0;
// Font and size records have four comma-separated parts.
const int kRecordParts = 4;

// Logical dots per inch of the desktop, to turn pixels into points.
double desktopDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

QString number(double value)
{
    // Six digits are the default; 16 keep a size practically unchanged when the record is read
    // back.
    return QString::number(value, 'g', 16);
}
} // namespace

ITextElement::ITextElement(QGraphicsItem *parent) : ILeafElement<IAbstractGraphicsTextElement>(parent)
{
    init();
}

ITextElement::ITextElement(const QString &text, QGraphicsItem *parent)
    : ILeafElement<IAbstractGraphicsTextElement>(text, parent)
{
    init();
}

void ITextElement::init()
{
    m_editingFont = font();
    m_placeholderShown = false;
    setFlag(ItemIsSelectable, true);
    setFlag(ItemAcceptsInputMethod, true);
    setAcceptedMouseButtons(Qt::LeftButton);
    m_placeholderHtml.clear();
    m_placeholderText.clear();
    setId(createUuidString());
    setLocked(false);
    setZOrder(kTextZOrder);
    m_textColor = QColor(255, 255, 255, 0);
}

// For the setters and toggles, whose choice m_chosenFont records; setFontRecord, copyTo and
// focusInEvent call setFont directly and leave it alone.
void ITextElement::applyFont(const QFont &font)
{
    setFont(font);
    m_chosenFont = font;
}

double ITextElement::lineHeight() const
{
    return QFontMetricsF(font()).height();
}

void ITextElement::setFontFamily(const QString &family)
{
    QFont f = font();
    f.setFamily(family);
    applyFont(f);
}

void ITextElement::setFontPointSize(double size)
{
    // Qt refuses such sizes; the text keeps its own.
    if (!std::isfinite(size) || size <= 0)
        return;
    QFont f = font();
    f.setPointSizeF(size);
    applyFont(f);
}

// The width never falls below the height of one line, and an empty text must also hold its
// placeholder: one that is 100 wide gives at least 120.
void ITextElement::adjustTextWidth(double width)
{
    if (!std::isfinite(width))
        return;
    double to = qMax(width, lineHeight());
    if (toPlainText().isEmpty())
        to = qMax(to, QFontMetricsF(font()).horizontalAdvance(m_placeholderText) + kPlaceholderRoom);
    setTextWidth(to);
}

// The minimum is one line plus the document margin above and below: with a line of 20 and a margin
// of 4, a request for 10 gives 28. A height that is not finite also gives the minimum.
void ITextElement::setFixedHeight(double height)
{
    prepareGeometryChange();
    const double minimum = lineHeight() + 2 * document()->documentMargin();
    m_fixedHeight = std::isfinite(height) && height > minimum ? height : minimum;
}

QRectF ITextElement::boundingRect() const
{
    if (m_fixedHeight > 0)
        return QRectF(0, 0, textWidth(), m_fixedHeight);
    return QGraphicsTextItem::boundingRect();
}

// The request is a scene width but textWidth is in item units, so the change is applied in
// proportion. Shown 200 wide with a text width of 100, a request for 300 gives 100 + 100 * 100 /
// 200 = 150. The height is ignored.
void ITextElement::resize(double width, double height)
{
    Q_UNUSED(height);
    const double current = sceneBoundingRect().width();
    if (width == current)
        return;
    // A text scaled to nothing, or a size that is no size, has no proportion.
    if (current <= 0 || !std::isfinite(width) || width <= 0)
        return;
    const double t = textWidth();
    adjustTextWidth(t + t * (width - current) / current);
}

QSizeF ITextElement::size() const
{
    return sceneBoundingRect().size();
}

// Colours the selected characters only; without a selection neither the text nor m_textColor
// changes.
void ITextElement::setTextColor(const QColor &color)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    QTextCharFormat format;
    format.setForeground(QBrush(color));
    cursor.mergeCharFormat(format);
    setFocus(Qt::OtherFocusReason);
    setTextCursor(cursor);
    m_textColor = color;
}

void ITextElement::setEditable(bool editable)
{
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
}

bool ITextElement::isEditing() const
{
    return textInteractionFlags() & kEditingFlags;
}

void ITextElement::toggleBold()
{
    // The focus comes first: with a placeholder shown, focusInEvent puts m_editingFont back, and
    // font() must be read after that.
    setFocus(Qt::OtherFocusReason);
    QFont f = font();
    // On the scale of 0 to 99, QFont::Medium (57) becomes bold and QFont::DemiBold (63) becomes
    // normal.
    f.setWeight(f.weight() < kBoldThreshold ? QFont::Bold : QFont::Normal);
    applyFont(f);
}

void ITextElement::toggleItalic()
{
    setFocus(Qt::OtherFocusReason);
    QFont f = font();
    // An oblique font counts as italic here, so the toggle makes it upright.
    f.setItalic(f.style() == QFont::StyleNormal);
    applyFont(f);
}

void ITextElement::toggleUnderline()
{
    setFocus(Qt::OtherFocusReason);
    QFont f = font();
    f.setUnderline(!f.underline());
    applyFont(f);
}

void ITextElement::finishEdit()
{
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
    if (toPlainText().isEmpty()) {
        // Saved before the placeholder's HTML goes in, so that focusInEvent can restore it.
        m_editingFont = font();
        setHtml(m_placeholderHtml);
        m_placeholderShown = true;
    }
    // Measured after the placeholder is in place, so the width fits what is shown.
    adjustTextWidth(document()->idealWidth());
    setTextInteractionFlags(Qt::NoTextInteraction);
    setSelected(false);
}

// Writes family, point size, weight and an italic flag, such as Sans,12.5,50,1; setFontRecord
// reads the same order.
QString ITextElement::fontRecord() const
{
    const QFont f = font();
    return QStringLiteral("%1,%2,%3,%4")
        .arg(f.family())
        .arg(QString::number(f.pointSizeF()))
        .arg(f.weight())
        .arg(f.style() == QFont::StyleNormal ? 0 : 1);
}

void ITextElement::setFontRecord(const QString &record)
{
    const QStringList parts = record.split(QLatin1Char(','));
    if (parts.size() < kRecordParts)
        return;
    bool sizeOk = false;
    bool weightOk = false;
    bool italicOk = false;
    const double pointSize = parts.at(1).toDouble(&sizeOk);
    const int weight = parts.at(2).toInt(&weightOk);
    const int italic = parts.at(3).toInt(&italicOk);
    // Qt rejects such sizes and weights; a damaged record leaves the text alone.
    if (!sizeOk || !weightOk || !italicOk || !std::isfinite(pointSize) || pointSize <= 0 || weight < 0 ||
        weight > 99)
        return;
    // This constructor takes whole points only, so it gets -1 and the size is set afterwards; 12.5
    // survives that way.
    QFont f(parts.at(0), -1, weight, italic != 0);
    f.setPointSizeF(pointSize);
    setFont(f);
    // Kept for editing too, so a record set while the placeholder is shown applies to the text
    // typed next.
    m_editingFont = f;
}

// Text width and shown size are written in points, the fixed height as stored: at 96 dots per inch
// a width of 200 becomes 150.
QString ITextElement::sizeRecord() const
{
    const double toPoints = 72.0 / desktopDpi();
    const QSizeF shown = size();
    return QStringLiteral("%1,%2,%3,%4")
        .arg(number(textWidth() * toPoints), number(m_fixedHeight), number(shown.width() * toPoints),
             number(shown.height() * toPoints));
}

// Uses only the first two parts, and -1 leaves that extent as it is. A part that is no number
// reads as 0 and so ends at the minimum.
void ITextElement::setSizeRecord(const QString &record)
{
    const QStringList parts = record.split(QLatin1Char(','));
    if (parts.size() < kRecordParts)
        return;
    const double width = parts.at(0).toDouble();
    const double height = parts.at(1).toDouble();
    if (width != -1)
        adjustTextWidth(desktopDpi() * width / 72.0);
    if (height != -1)
        setFixedHeight(height);
}

void ITextElement::setProperty(int key, const QVariant &value)
{
    switch (key) {
    case KV_IBOARD_ENUM::TextPlaceholderShown:
        // Changes the flag only; if true, the next focusInEvent empties the document.
        m_placeholderShown = value.toBool();
        break;
    case KV_IBOARD_ENUM::TextFont:
        setFontRecord(value.toString());
        break;
    case KV_IBOARD_ENUM::TextGeometry:
        setSizeRecord(value.toString());
        break;
    default:
        if (!setPositionByMatrixRule(key, value))
            IElementImpl<IAbstractGraphicsTextElement>::setProperty(key, value);
        break;
    }
}

QVariant ITextElement::property(int key) const
{
    switch (key) {
    case KV_IBOARD_ENUM::TextHtml:
        return toHtml();
    case KV_IBOARD_ENUM::TextPlaceholderShown:
        return m_placeholderShown;
    case KV_IBOARD_ENUM::TextFont:
        return fontRecord();
    case KV_IBOARD_ENUM::TextGeometry:
        return sizeRecord();
    default:
        return IElementImpl<IAbstractGraphicsTextElement>::property(key);
    }
}

IElement *ITextElement::clone() const
{
    auto *copy = new ITextElement(nullptr);
    copyTo(copy);
    return copy;
}

void ITextElement::copyTo(IElement *target) const
{
    auto *to = dynamic_cast<ITextElement *>(target);
    if (!to)
        return;
    copyCommon(target);
    // Plain text, one font and the default colour go over; formats set on a selection do not.
    to->setPlainText(toPlainText());
    to->m_placeholderShown = m_placeholderShown;
    to->setFont(font());
    to->m_editingFont = font();
    to->setDefaultTextColor(defaultTextColor());
    auto copyExtent = [this, to]() {
        if (textWidth() != -1)
            to->adjustTextWidth(textWidth());
        if (m_fixedHeight != -1)
            to->setFixedHeight(m_fixedHeight);
    };
    // Comes after setFont, since both minimums depend on the target's line height.
    copyExtent();
    to->resize(size());
    to->m_textColor = QColor(255, 255, 255, 0);
    if (rotation() != 0) {
        to->setRotation(rotation());
        // At a quarter turn size() has width and height swapped, so a 200 by 40 text reports 40 by
        // 200. The resize above took that 40 for the width of a target not yet rotated; this puts
        // the real extent back.
        if (rotation() == -90 || rotation() == -270)
            copyExtent();
    }
}

void ITextElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QStyleOptionGraphicsItem plain(*option);
    // With either state set, Qt would draw its own outline around the text.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QGraphicsTextItem::paint(painter, &plain, widget);
}

void ITextElement::focusInEvent(QFocusEvent *event)
{
    if (m_placeholderShown) {
        setPlainText(QString());
        QTextCursor cursor(document());
        cursor.setPosition(0);
        QTextCharFormat format;
        format.setFont(m_editingFont);
        // Text typed next starts in the editing font, not in the format of the placeholder.
        cursor.setCharFormat(format);
        setTextCursor(cursor);
        setFont(m_editingFont);
        m_placeholderShown = false;
    }
    // Set before the base call, so Qt handles the focus as for an editable text.
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setSelected(true);
    QGraphicsTextItem::focusInEvent(event);
}

void ITextElement::focusOutEvent(QFocusEvent *event)
{
    // A popup or another window taking the focus does not end the editing.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) {
        QGraphicsTextItem::focusOutEvent(event);
        return;
    }
    // With m_endEditOnFocusOut off the text stays in editing, and the base class does not see the
    // event either.
    if (!m_endEditOnFocusOut)
        return;
    finishEdit();
    QGraphicsTextItem::focusOutEvent(event);
    // Emitted last, so receivers find the editing ended and any placeholder in place.
    emit endEdit();
}

void ITextElement::keyPressEvent(QKeyEvent *event)
{
    // The base class handles the key first, so receivers read the new cursor position; the signal
    // follows every key, whether the cursor moved or not.
    QGraphicsTextItem::keyPressEvent(event);
    emit cursorPositionChanged();
}

void ITextElement::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsTextItem::mousePressEvent(event);
    emit cursorPositionChanged();
}
