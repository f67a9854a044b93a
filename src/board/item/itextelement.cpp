#include "board/item/itextelement.h"

#include <QFocusEvent>
#include <QFontMetricsF>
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
} // namespace

ITextElement::ITextElement(QGraphicsItem *parent) : IAbstractGraphicsTextElement(parent)
{
    init();
}

ITextElement::ITextElement(const QString &text, QGraphicsItem *parent)
    : IAbstractGraphicsTextElement(text, parent)
{
    init();
}

void ITextElement::init()
{
    setFlag(ItemIsSelectable, true);
    setFlag(ItemAcceptsInputMethod, true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setId(createUuidString());
    setLocked(false);
    setZOrder(kTextZOrder);
}

void ITextElement::applyFont(const QFont &font)
{
    setFont(font);
    m_chosenFont = font;
}

void ITextElement::setFontFamily(const QString &family)
{
    QFont f = font();
    f.setFamily(family);
    applyFont(f);
}

void ITextElement::setFontPointSize(double size)
{
    QFont f = font();
    f.setPointSize(int(size));
    applyFont(f);
}

void ITextElement::adjustTextWidth(double width)
{
    const double lineHeight = QFontMetricsF(font()).height();
    setTextWidth(qMax(width, lineHeight));
}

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
    setFocus(Qt::OtherFocusReason);
    QFont f = font();
    f.setWeight(f.weight() < kBoldThreshold ? QFont::Bold : QFont::Normal);
    applyFont(f);
}

void ITextElement::toggleItalic()
{
    setFocus(Qt::OtherFocusReason);
    QFont f = font();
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
    adjustTextWidth(document()->idealWidth());
    setTextInteractionFlags(Qt::NoTextInteraction);
    setSelected(false);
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
    to->setPlainText(toPlainText());
    to->setFont(font());
    to->setDefaultTextColor(defaultTextColor());
    if (textWidth() != -1)
        to->adjustTextWidth(textWidth());
    to->setRotation(rotation());
}

void ITextElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QGraphicsTextItem::paint(painter, &plain, widget);
}

void ITextElement::focusInEvent(QFocusEvent *event)
{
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
    if (!m_endEditOnFocusOut)
        return;
    finishEdit();
    QGraphicsTextItem::focusOutEvent(event);
    emit endEdit();
}

void ITextElement::keyPressEvent(QKeyEvent *event)
{
    QGraphicsTextItem::keyPressEvent(event);
    emit cursorPositionChanged();
}

void ITextElement::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsTextItem::mousePressEvent(event);
    emit cursorPositionChanged();
}
