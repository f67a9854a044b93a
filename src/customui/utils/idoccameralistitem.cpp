/*
 * Lays out one picture or a pair and keeps the pictures at the size they came in, so that the
 * getters return more than the shrunken view. Whether the second path is empty decides the layout,
 * not whether there is a second image. The visibility of the mark button is itself the selection
 * state, so no separate flag can disagree with it.
 */
#include "customui/utils/idoccameralistitem.h"

#include "customui/utils/iimglistitem.h"
#include "iglobals.h"
#include "picturescale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

IDoccameraListItem::IDoccameraListItem(QListWidgetItem *item, const QString &path, const QImage &image,
                                       const QString &path2, const QImage &image2, QWidget *parent)
    : QWidget(parent), m_item(item), m_path(path), m_path2(path2), m_image(QPixmap::fromImage(image)),
      m_image2(QPixmap::fromImage(image2))
{
    initUI();
}

void IDoccameraListItem::initUI()
{
    // The list's style draws a border of 2 scaled pixels on each side; the 4 taken off here keep
    // the entry inside it.
    const int inset = int(4 * g_scale);
    setFixedSize(itemSize() - QSize(inset, inset));
    setAttribute(Qt::WA_TranslucentBackground);

    auto *layout = new QHBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    if (m_path2.isEmpty()) {
        layout->setContentsMargins(0, 0, 0, 0);
        // Only a single page is fitted to the entry here; a pair is shown at the size it was
        // given.
        m_label->setPixmap(m_image.isNull() ? QPixmap()
                                            : QPixmap::fromImage(smoothScaled(m_image.toImage(), size(),
                                                                              Qt::KeepAspectRatio)));
        layout->addWidget(m_label);
    } else {
        const int margin = int(2 * g_scale);
        layout->setContentsMargins(margin, margin, margin, margin);
        layout->setSpacing(margin);
        m_label2 = new QLabel(this);
        m_label2->setAlignment(Qt::AlignCenter);
        m_label->setPixmap(m_image);
        m_label2->setPixmap(m_image2);
        layout->addWidget(m_label);
        layout->addWidget(m_label2);
    }

    m_mark = new QToolButton(m_label);
    m_mark->setAutoRaise(true);
    m_mark->setStyleSheet("QToolButton{border:none;background:transparent;}");
    m_mark->setIcon(QIcon(":/doccamera/doccamera/selected.svg"));
    const int side = int(20 * g_scale);
    m_mark->setIconSize(QSize(side, side));
    m_mark->setFixedSize(side, side);
    m_mark->move(int(5 * g_scale), int(5 * g_scale));
    // The mark is a sign, not a control: clicks reach the entry.
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_mark->hide();
}

bool IDoccameraListItem::isMarked() const
{
    // isVisible would be false for a marked entry whenever the list is off the screen; isHidden
    // looks only at the button's own state.
    return !m_mark->isHidden();
}

void IDoccameraListItem::setMarked(bool marked)
{
    m_mark->setVisible(marked);
}
