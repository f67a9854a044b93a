/*
 * Builds a checkable, pill-shaped header button from two labels and an arrow, and reports its
 * check state through sgClicked when the user clicks it.
 */
#include "customui/utils/ipopupbutton.h"

#include "customui/utils/iimglistitem.h"
#include "iglobals.h"

#include <QHBoxLayout>
#include <QLabel>

IPopupButton::IPopupButton(QWidget *parent) : QToolButton(parent)
{
    initUI();
}

void IPopupButton::initUI()
{
    setCheckable(true);
    setFixedSize(itemSize().width(), int(30 * g_scale));
    // The radius is half the height, which makes round ends, so the fixed size must be set first.
    setStyleSheet(QString("color:white;background:rgba(44, 48, 61, 0.8);border-radius:%1").arg(height() / 2));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(15 * g_scale), 0, int(15 * g_scale), 0);
    layout->setSpacing(0);
    QLabel *title = createFontLabel(tr("Thumbnail"), Qt::white, getNormalFont(10), this);
    m_countLabel = createFontLabel("(120)", Qt::white, getNormalFont(10), this);
    for (QLabel *label : {title, m_countLabel}) {
        // The button's style has no selector and would reach its child labels too; this keeps its
        // half-clear background from being painted twice.
        label->setStyleSheet("color:white;background:transparent;");
        layout->addWidget(label, 0, Qt::AlignCenter);
    }
    layout->addStretch();
    m_arrowLabel = new QLabel(this);
    m_arrowLabel->setFixedSize(int(13 * g_scale), int(8 * g_scale));
    m_arrowLabel->setScaledContents(true);
    m_arrowLabel->setStyleSheet("background:transparent;");
    m_arrowLabel->setPixmap(QPixmap(":/doccamera/doccamera/up.svg"));
    layout->addWidget(m_arrowLabel, 0, Qt::AlignCenter);
    connect(this, &QToolButton::clicked, this, &IPopupButton::onClicked);
}

void IPopupButton::onClicked()
{
    // QToolButton has already switched its state when clicked arrives, so isChecked() is the new
    // one. A setChecked() from code emits no click and leaves the arrow as it was.
    m_arrowLabel->setPixmap(
        QPixmap(isChecked() ? ":/doccamera/doccamera/down.svg" : ":/doccamera/doccamera/up.svg"));
    emit sgClicked(isChecked());
}

void IPopupButton::setCount(int count)
{
    m_countLabel->setText(QString(" (%1)").arg(count));
    m_countLabel->adjustSize();
}

QString IPopupButton::countText() const
{
    return m_countLabel->text();
}
