/*
 * Builds the common parts of option pages: the header with its close button, radio and check
 * buttons in one style, exclusive groups and sliders. A page first calls buildOptionPage() and
 * adds its controls to the returned layout. Buttons are registered with their owner under an id,
 * and groupOptionButtons() finds them by that id, so they must be created before they are grouped.
 * Closing works by walking up the parent chain to the batch frame, so a page needs no pointer to
 * it.
 */
#include "customui/document/optionpage.h"

#include "customui/document/ibatchframe.h"
#include "customui/document/idocument.h"
#include "iapplication.h"
#include "iglobals.h"
#include "widgets/ibaseframe.h"
#include "widgets/icustomslider.h"
#include "widgets/itexticonbutton.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>

// The icons live in the static core library; nothing else would pull their
// resource objects into a program that shows the pages.
static void initOptionPageResources()
{
    // Q_INIT_RESOURCE declares a function and must be used outside any namespace, which is why
    // this helper is a static function and not part of the anonymous namespace below.
    Q_INIT_RESOURCE(utils);
    Q_INIT_RESOURCE(document2);
    Q_INIT_RESOURCE(widgets);
}

namespace {

ITextIconButton *createOptionButton(IObject *owner, const QVariant &id, const QString &text, const char *icon,
                                    const char *checkedIcon, QSize size, QWidget *parent)
{
    // The radio and check variants differ only in the two icons they pass in; size, colours and
    // wrapping are decided here for both.
    ITextIconButton *button =
        owner->createTextIconButton(id, text, icon, checkedIcon, checkedIcon, size, true, 2, 4, 0, parent);
    button->setTextColor(kOptionTextColor);
    button->setHoverTextColor(kOptionTextColor);
    button->setCheckedTextColor(kOptionTextColor);
    button->wrapWithin(int(kOptionPageRoom * g_scale));
    return button;
}

} // namespace

QVBoxLayout *buildOptionPage(IBaseFrame *page, const QString &title, const QVariant &closeId,
                             const QMargins &margins, int spacing)
{
    initOptionPageResources();
    page->setBackgroundColor(QColor(245, 245, 245));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(int(margins.left() * g_scale), int(margins.top() * g_scale),
                               int(margins.right() * g_scale), int(margins.bottom() * g_scale));
    layout->setSpacing(int(spacing * g_scale));

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    // A long title wraps rather than running under the close button.
    QLabel *titleLabel = createFontLabel(title, Qt::black, getFont(12, 75), page);
    titleLabel->setWordWrap(true);
    // The stretch of 1 gives the title all the width the close button leaves, and AlignTop keeps
    // that button at the first line when the title wraps.
    header->addWidget(titleLabel, 1);
    IIToolButton *close = page->createTextButton(closeId, QObject::tr("Close"), ":/title/title/grayclose.svg",
                                                 QSize(18, 18), Qt::ToolButtonIconOnly, Qt::black, page);
    close->setObjectName("optionPageClose");
    // The batch frame is looked up at the click, not here, so the page may be given its parent
    // after it is built. With page as context the connection ends when the page is destroyed.
    QObject::connect(close, &QToolButton::clicked, page, [page] { quitBatchFrame(page); });
    header->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(header);
    layout->addWidget(createRoundLabel(1, QColor(60, 60, 60), page));
    return layout;
}

void quitBatchFrame(QWidget *page)
{
    // The search starts at the parent, so page itself is never taken for the frame, and it stops
    // at the nearest match.
    for (QWidget *widget = page->parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *frame = qobject_cast<IBatchFrame *>(widget)) {
            frame->quit();
            return;
        }
    }
}

IImgList *workspaceList(IApplication *app)
{
    // Tolerates a null app as well as an app without a document.
    IDocument *document = app ? app->getDocument() : nullptr;
    return document ? document->imgList() : nullptr;
}

ITextIconButton *createOptionRadio(IObject *owner, const QVariant &id, const QString &text, QSize size,
                                   QWidget *parent)
{
    return createOptionButton(owner, id, text, ":/utils/utils/radio2.svg", ":/utils/utils/radio1.svg", size,
                              parent);
}

ITextIconButton *createOptionCheck(IObject *owner, const QVariant &id, const QString &text, QSize size,
                                   QWidget *parent)
{
    return createOptionButton(owner, id, text, ":/document2/document2/checkbox2.svg",
                              ":/document2/document2/checkbox1.svg", size, parent);
}

QButtonGroup *groupOptionButtons(IObject *owner, const QList<int> &ids, QWidget *parent)
{
    auto *group = new QButtonGroup(parent);
    group->setExclusive(true);
    // Each id must already be registered with owner, since the looked-up button is added
    // unchecked. Reusing the id in the group lets checkedId() return the registry id directly.
    for (int id : ids)
        group->addButton(owner->getButton(id), id);
    return group;
}

ICustomSlider *createOptionSlider(int minimum, int maximum, QWidget *parent)
{
    auto *slider = new ICustomSlider(1, 1, parent);
    slider->setSliderStyle(2, 12, 5, QColor(102, 102, 102), QColor(221, 221, 221), false);
    slider->setRange(minimum, maximum);
    return slider;
}
