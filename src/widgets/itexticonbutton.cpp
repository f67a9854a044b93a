/*
 * Builds a button from an icon and a label, both children that let mouse events through, and
 * restyles them as the pointer and the check state change. applyLook is where icon, text colour
 * and background switch together: the event handlers call it before passing the event to
 * IIToolButton, while the click signal and checkStateSet call it to match the check state. The
 * hover and checked colour setters just store values for the next applyLook. Width is settled in
 * the constructor and, with a wrap limit, again in fitWrapWidth.
 */
#include "widgets/itexticonbutton.h"

#include "iglobals.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QRegularExpression>

ITextIconButton::ITextIconButton(QVariant id, const QString &text, const QString &normalIcon,
                                 const QString &hoverIcon, const QString &checkedIcon, QSize size,
                                 bool checkable, int style, int spacing, int, QWidget *parent)
    : IIToolButton(id, parent), m_spacing(spacing)
{
    setStyleSheet("border:none;");
    setCheckable(checkable);
    m_text = text;
    m_normalImage = normalIcon;
    m_hoverImage = hoverIcon;
    m_pressedImage = checkedIcon;
    m_size = scaledSize(size);
    setFixedSize(m_size);

    m_iconButton = new QToolButton(this);
    // Without this the child would take the hover and press events meant for the button around it.
    m_iconButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int iconSide = int(m_size.height() - 4 * g_scale);
    m_iconButton->setIconSize(QSize(iconSide, iconSide));
    m_iconButton->setIcon(QIcon(normalIcon));
    m_iconButton->adjustSize();

    m_label = new QLabel(text, this);
    m_label->setFont(getDefaultFont());
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setStyleSheet(QString("color:%1;").arg(m_textColor.name()));
    m_label->adjustSize();

    int needed = 0;
    const int textWidth = QFontMetrics(m_label->font()).horizontalAdvance(text);
    if (style == 2) {
        auto *layout = new QHBoxLayout(this);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_iconButton, 0, Qt::AlignCenter);
        layout->addSpacing(int(spacing * g_scale));
        layout->addWidget(m_label, 0, Qt::AlignCenter);
        layout->addStretch();
        needed = int(m_iconButton->width() + spacing * g_scale + textWidth);
    } else if (style == 3) {
        auto *layout = new QVBoxLayout(this);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_iconButton, 0, Qt::AlignCenter);
        layout->addSpacing(int(spacing * g_scale));
        layout->addWidget(m_label, 0, Qt::AlignCenter);
        needed = textWidth;
    }
    // The requested width is a minimum for styles 2 and 3: with 100 asked for, an icon of 36, a
    // scaled spacing of 8 and a text of 80 need 124. For other styles needed stays 0.
    if (needed > m_size.width()) {
        m_size.setWidth(needed);
        setFixedWidth(needed);
    }
    adjustSize();

    // Covers clicks, for which Qt does not call checkStateSet; that handler covers setChecked from
    // code.
    connect(this, &IIToolButton::sgButtonClick, this, [this](bool checked, QVariant) {
        if (isCheckable())
            applyLook(checked ? CheckedLook : NormalLook);
    });
}

void ITextIconButton::applyLook(Look look)
{
    QString icon = m_normalImage;
    QColor text = m_textColor;
    QColor background = m_normalBackground;
    if (look == HoverLook) {
        icon = m_hoverImage;
        text = m_hoverTextColor;
        background = m_hoverBackground;
    } else if (look == CheckedLook) {
        icon = m_pressedImage;
        text = m_checkedTextColor;
        background = m_checkedBackground;
    }
    m_iconButton->setIcon(QIcon(icon));
    m_label->setStyleSheet(QString("color:%1").arg(text.name()));
    // Off until a background setter is called, which leaves the constructor's sheet in place. Half
    // the height as radius gives round ends.
    if (m_backgrounds) {
        setStyleSheet(QString("background-color:%1;border-radius:%2px;")
                          .arg(getRgbaString(background))
                          .arg(height() / 2));
    }
}

void ITextIconButton::setTextColor(const QColor &color)
{
    m_textColor = color;
    m_label->setStyleSheet(QString("color:%1").arg(color.name()));
}

void ITextIconButton::setHoverTextColor(const QColor &color)
{
    m_hoverTextColor = color;
}

void ITextIconButton::setCheckedTextColor(const QColor &color)
{
    m_checkedTextColor = color;
}

void ITextIconButton::setHoverBackgroundColor(const QColor &color)
{
    m_hoverBackground = color;
    m_backgrounds = true;
}

void ITextIconButton::setCheckedBackgroundColor(const QColor &color)
{
    m_checkedBackground = color;
    m_backgrounds = true;
}

void ITextIconButton::setBackgroundColor(const QColor &color)
{
    m_backgrounds = true;
    m_normalBackground = color;
    // For a height of 40 at a scale of 1 the icon shrinks from 36 to 22; the side margins of half
    // the height set below keep the content clear of the rounded ends.
    const int side = int(m_size.height() - 18 * g_scale);
    m_iconButton->setIconSize(QSize(side, side));
    m_iconButton->adjustSize();
    // Buttons without a layout (styles other than 2 and 3) keep their margins.
    if (layout())
        layout()->setContentsMargins(m_size.height() / 2, 0, m_size.height() / 2, 0);
    applyLook(NormalLook);
}

void ITextIconButton::setTextFont(const QFont &font)
{
    m_label->setFont(font);
    fitWrapWidth();
}

void ITextIconButton::wrapWithin(int width)
{
    m_wrapWidth = width;
    fitWrapWidth();
}

void ITextIconButton::fitWrapWidth()
{
    if (m_wrapWidth <= 0 || !qobject_cast<QHBoxLayout *>(layout()))
        return;
    const int iconPart = m_iconButton->width() + int(m_spacing * g_scale);
    // With a limit of 200 and an icon part of 50, a text of 140 fits at 190 and is left alone; one
    // of 180 needs 230 and is wrapped into the remaining 150. m_text is measured, not the label's
    // text, which may already hold inserted break points.
    if (iconPart + QFontMetrics(m_label->font()).horizontalAdvance(m_text) <= m_wrapWidth)
        return;
    const int room = m_wrapWidth - iconPart;
    // Names joined by ";" ("Simplified Chinese;English") may go onto two
    // lines there too: a zero-width space after it lets the line break.
    static const QRegularExpression joint(";(?=\\S)");
    QString breakable = m_text;
    // "A;B" gains a break point, "A; B" does not, because the space there already allows one.
    breakable.replace(joint, QStringLiteral(";\u200B"));
    m_label->setText(breakable);
    m_label->setWordWrap(true);
    m_label->setFixedWidth(room);
    m_label->setFixedHeight(m_label->heightForWidth(room));
    m_size = QSize(m_wrapWidth, qMax(m_size.height(), m_label->height()));
    setFixedSize(m_size);
}

void ITextIconButton::enterEvent(QEvent *event)
{
    if (!isChecked() && isEnabled())
        applyLook(HoverLook);
    IIToolButton::enterEvent(event);
}

void ITextIconButton::leaveEvent(QEvent *event)
{
    if (!isChecked() && isEnabled())
        applyLook(NormalLook);
    IIToolButton::leaveEvent(event);
}

void ITextIconButton::mousePressEvent(QMouseEvent *event)
{
    if (!isChecked())
        applyLook(CheckedLook);
    IIToolButton::mousePressEvent(event);
}

void ITextIconButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Undoes the look given on press; a checkable button is left to the click handler instead.
    if (!isChecked() && !isCheckable())
        applyLook(NormalLook);
    IIToolButton::mouseReleaseEvent(event);
}

void ITextIconButton::checkStateSet()
{
    applyLook(isChecked() ? CheckedLook : NormalLook);
    IIToolButton::checkStateSet();
}
