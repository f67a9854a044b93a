/*
 * Shows one tool box entry as a styled header button with an optional page below it. A header
 * click only emits clicked; the entry opens when its owner calls setSelected, which switches the
 * page, the header's style and its icon together. The full name stays in m_text, and resizeEvent
 * derives the header's text from it, on one line or several, whenever the width changes.
 */
#include "customui/docscan/itoolboxitem.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "iglobals.h"

namespace {

const int kIconSide = 32;
const int kIconGap = 20;

int widestLine(const QString &text, const QFontMetrics &metrics)
{
    int widest = 0;
    for (const QString &line : text.split('\n'))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// text broken at its spaces into lines no wider than width where it can be.
QString wrapped(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The line gets its text range only once its width is set, so this must come before
        // textStart and textLength are read. Trimming drops the space left where a line was
        // broken.
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join('\n');
}

} // namespace

IToolBoxItem::IToolBoxItem(const QIcon &icon, const QIcon &selectedIcon, const QString &text, QWidget *page,
                           QWidget *parent)
    : QWidget(parent), m_header(new QToolButton(this)), m_page(page), m_text(text), m_icon(icon),
      m_selectedIcon(selectedIcon)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header->setText(text);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setIconSize(QSize(int((kIconSide + kIconGap) * g_scale), int(kIconSide * g_scale)));
    m_header->setAutoRaise(true);
    m_header->setFont(getFont(12, 75));
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The left border is there in every state, transparent when idle, so the text does not shift
    // when hovering or selecting colours it. The selected rule matches the string "true" of the
    // header's dynamic property.
    m_header->setStyleSheet(
        QString(
            "QToolButton { background:#1C1A1C; border:none; border-left:%1px solid transparent;"
            "color:#aaaaaa; text-align:left; padding:%2px %3px; }"
            "QToolButton:hover { background:#2a2828; color:#cccccc; border-left:%1px solid %4;}"
            "QToolButton[selected=\"true\"] { background:#342c2c; border-left:%1px solid %4; color:#ffffff; }")
            .arg(int(6 * g_scale))
            .arg(int(4 * g_scale))
            .arg(int(12 * g_scale))
            .arg(getRgbaString(QColor(255, 52, 56))));
    m_header->setProperty("selected", "false");
    m_header->setIcon(paddedIcon(m_icon));
    layout->addWidget(m_header);
    connect(m_header, &QToolButton::clicked, this, [this] {
        if (!m_selected)
            emit clicked();
    });

    if (m_page) {
        // The item takes the page over as its child. The page's style sheet has no selector, so it
        // reaches the widgets on the page as well.
        m_page->setParent(this);
        m_page->setStyleSheet("background: #342c2c;");
        m_page->setAttribute(Qt::WA_StyledBackground);
        m_page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_page->hide();
        layout->addWidget(m_page);
    }
}

void IToolBoxItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A name longer than the bar is wide goes onto more lines; a button
    // would elide it.
    const QFontMetrics metrics(m_header->font());
    // What the header needs besides its text: a size hint of 220 with a widest line of 120 leaves
    // 100. In an item 300 wide, a name of 180 then stays on one line (280), while one of 230 (330)
    // is wrapped to 200. Measuring m_text lets a wrapped name return to one line when there is
    // room again.
    const int besideText = m_header->sizeHint().width() - widestLine(m_header->text(), metrics);
    const QString text = besideText + metrics.horizontalAdvance(m_text) <= width()
                             ? m_text
                             : wrapped(m_text, m_header->font(), width() - besideText);
    // Setting the text can change the header's height and so cause another resize; skipping an
    // equal text lets that settle.
    if (text != m_header->text())
        m_header->setText(text);
}

QIcon IToolBoxItem::paddedIcon(const QIcon &icon) const
{
    const int side = int(kIconSide * g_scale);
    QPixmap canvas(side + int(kIconGap * g_scale), side);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawPixmap(0, 0, icon.pixmap(side, side));
    // The painter must be finished with the canvas before the canvas is copied into the icon.
    painter.end();
    return QIcon(canvas);
}

void IToolBoxItem::setSelected(bool selected)
{
    m_selected = selected;
    if (m_page)
        m_page->setVisible(selected);
    m_header->setProperty("selected", selected ? "true" : "false");
    // Qt does not reapply style sheet rules when a dynamic property changes, so the header is
    // unpolished and polished again to pick up the new value.
    m_header->style()->unpolish(m_header);
    m_header->style()->polish(m_header);
    m_header->setIcon(paddedIcon(selected ? m_selectedIcon : m_icon));
}
