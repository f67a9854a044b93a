/*
 * Runs a frameless dialog that paints its own title bar and handles the mouse on it. A press
 * records whether the close icon or a drag was begun, a move shifts the window, and a release
 * closes it or ends the drag. Painting and hit tests share closeIconRect, so the icon is clickable
 * where it is drawn. An empty title turns all this off and leaves a plain rounded panel.
 */
#include "widgets/icustomwidget.h"

#include "iglobals.h"
#include "widgets/icameracommands.h"
#include "widgets/iitoolbutton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace {
const char *const kCloseIcon = ":/title/title/tclosenormal.svg";
}

ICustomWidget::ICustomWidget(const QString &title, const bool &showClose, QWidget *parent)
    : QDialog(parent), m_title(title), m_closeVisible(showClose)
{
    initWidgetResources();
    initWindowStyle();
}

ICustomWidget::ICustomWidget(QWidget *parent) : ICustomWidget(QString(), false, parent) {}

ICustomWidget::~ICustomWidget() = default;

void ICustomWidget::setBackgroundColor(const QColor &color)
{
    m_firstColor = color;
    update();
}

void ICustomWidget::setRoundColor(const QColor &color)
{
    m_secondColor = color;
    update();
}

void ICustomWidget::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    update();
}

void ICustomWidget::setTitleBarColor(const QColor &color)
{
    m_titleBarColor = color;
    update();
}

void ICustomWidget::setBorder(const int &width, const QColor &color)
{
    // The scaled width is cut to a whole number: 1 at a scale of 0.8 becomes 0, and paintEvent
    // then draws no border.
    m_borderWidth = int(width * g_scale);
    m_borderColor = color;
    update();
}

void ICustomWidget::setTitleAlignment(int alignment)
{
    setTitleInfo(m_title, m_titleFontSize, alignment);
}

void ICustomWidget::setTitle(const QString &title)
{
    // A new title puts the alignment back to 0, which is left, and so does a new font size. A
    // different alignment has to be set after both.
    setTitleInfo(title, m_titleFontSize, 0);
}

void ICustomWidget::setTitleFontSize(const int &size)
{
    setTitleInfo(m_title, size, 0);
}

void ICustomWidget::setTitleInfo(const QString &title, const int &fontSize, int alignment)
{
    m_title = title;
    m_titleFontSize = fontSize;
    m_titleAlignment = alignment;
    update();
}

void ICustomWidget::setMoveEnable(const bool &enable)
{
    m_moveEnabled = enable;
}

void ICustomWidget::setCloseVisible(const bool &visible)
{
    m_closeVisible = visible;
    update();
}

void ICustomWidget::setCloseEnable(const bool &enable)
{
    // Checked on release only: with closing disabled the icon still shows and reacts to a press,
    // but the dialog stays open.
    m_closeEnabled = enable;
}

void ICustomWidget::setCloseBlocked(const bool &blocked)
{
    // While blocked, a press on the close icon is not recorded; dragging the window lifts the
    // block.
    m_closeBlocked = blocked;
    update();
}

bool ICustomWidget::isCloseBlocked() const
{
    return m_closeBlocked;
}

void ICustomWidget::initWindowStyle()
{
    // These defaults are assigned during construction, so a subclass has to change them after the
    // base constructor. m_closeVisible is left out because it comes from the constructor's
    // argument.
    m_closeEnabled = true;
    m_closePressed = false;
    m_dragging = false;
    m_closeBlocked = false;
    m_moveEnabled = false;
    m_titleFontSize = 12;
    m_titleAlignment = 0;
    // Lets what is behind the window show through outside the rounded corners.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlag(Qt::FramelessWindowHint);
}

void ICustomWidget::addButton(QVariant id, IIToolButton *button)
{
    m_buttons.insert(id, button);
    connect(button, &IIToolButton::sgButtonClick, this, &ICustomWidget::sgButtonClick);
}

QRectF ICustomWidget::closeIconRect() const
{
    // At a scale of 1 and a width of 400, the icon is 20 square at x 364 and y 10: 16 from the
    // right edge and centred in the 40 high bar.
    const int s = int(20 * g_scale);
    return QRectF(width() - 16 * g_scale - s, (40 * g_scale - s) / 2, s, s);
}

void ICustomWidget::mousePressEvent(QMouseEvent *event)
{
    if (!m_title.isEmpty() && event->button() == Qt::LeftButton) {
        if (m_closeVisible && !m_closeBlocked && closeIconRect().contains(event->pos())) {
            m_closePressed = true;
            update();
        }
        // The icon lies within the bar, so one press can set both flags; mouseMoveEvent then lets
        // m_closePressed win and does not drag.
        if (m_moveEnabled && event->pos().y() <= 40 * g_scale) {
            m_dragging = true;
            // The grip point within the window. Pressing at (500, 300) with the window at (450,
            // 290) stores (50, 10), so a move to (520, 310) puts the window at (470, 300).
            m_dragOffset = event->globalPos() - pos();
        }
    }
    QDialog::mousePressEvent(event);
}

void ICustomWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_title.isEmpty() && m_moveEnabled && m_dragging && !m_closePressed) {
        move(event->globalPos() - m_dragOffset);
        if (m_closeBlocked)
            setCloseBlocked(false);
    }
    QDialog::mouseMoveEvent(event);
}

void ICustomWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_title.isEmpty()) {
        if (m_closePressed) {
            // The release must also be on the icon, so sliding off it before letting go cancels
            // the close.
            if (closeIconRect().contains(event->pos()) && m_closeEnabled)
                close();
            m_closePressed = false;
            update();
        }
        m_dragging = false;
    }
    QDialog::mouseReleaseEvent(event);
}

void ICustomWidget::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject the dialog on Escape; returning before the base call keeps it open.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    // The zoom keys keep working while a dialog has the focus.
    ICameraCommands *camera = ICameraCommands::current();
    if (event->key() == Qt::Key_F9 && camera)
        camera->setZoomFlag(false);
    else if (event->key() == Qt::Key_F10 && camera)
        camera->setZoomFlag(true);
    QDialog::keyPressEvent(event);
}

void ICustomWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    if (m_title.isEmpty()) {
        painter.setBrush(m_secondColor);
        painter.drawRoundedRect(rect(), m_radius, m_radius);
        return;
    }

    if (m_borderWidth > 0)
        painter.setPen(QPen(m_borderColor, m_borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(m_firstColor);
    painter.drawRoundedRect(rect(), m_radius, m_radius);
    // The border pen must not outline the title bar as well.
    if (m_borderWidth > 0)
        painter.setPen(Qt::NoPen);

    painter.setBrush(m_titleBarColor);
    painter.drawRoundedRect(QRectF(0, 0, width(), 40 * g_scale), m_radius, m_radius);
    // The rounded bar has four round corners. Filling its lower half, from 20 to 40 at a scale of
    // 1, squares the bottom two so that the bar meets the panel in a straight edge.
    painter.fillRect(QRectF(0, 20 * g_scale, width(), 20 * g_scale), m_titleBarColor);

    const QRectF textRect(16 * g_scale, 0, width() - 32 * g_scale, 40 * g_scale);
    // Stays negative for an alignment other than 0, 1 or 2, and then no title text is drawn.
    int flags = -1;
    if (m_titleAlignment == 0)
        flags = Qt::AlignLeft | Qt::AlignVCenter;
    else if (m_titleAlignment == 1)
        flags = Qt::AlignCenter;
    else if (m_titleAlignment == 2)
        flags = Qt::AlignRight | Qt::AlignVCenter;
    if (flags >= 0) {
        painter.setFont(getFont(m_titleFontSize, 75));
        painter.setPen(m_titleColor);
        painter.drawText(textRect, flags, m_title);
    }

    if (m_closeVisible) {
        QRectF icon = closeIconRect();
        if (m_closePressed) {
            // A held icon moves right and down by a tenth of its size, 2 pixels at a scale of 1.
            const int shift = int(20 * g_scale) / 10;
            icon.translate(shift, shift);
        }
        QSvgRenderer renderer(QString::fromLatin1(kCloseIcon));
        renderer.render(&painter, icon);
    }
}

void ICustomWidget::closeEvent(QCloseEvent *event)
{
    // Sent before the base class handles the event, so receivers run first; IColorDialog uses it
    // to empty its label.
    emit sgClose();
    QDialog::closeEvent(event);
}
