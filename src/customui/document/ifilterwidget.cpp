/*
 * Lays out one radio button per colour mode and reports the checked one through the button group,
 * going back to Color Mode each time the page is shown.
 */
#include "customui/document/ifilterwidget.h"

#include "customui/document/optionpage.h"
#include "iglobals.h"
#include "widgets/itexticonbutton.h"

#include <QBoxLayout>
#include <QButtonGroup>

IFilterWidget::IFilterWidget(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    QVBoxLayout *layout = buildOptionPage(this, tr("Color mode"), CloseId);
    layout->addSpacing(int(10 * g_scale));
    // Indexed by mode id, so the order must follow the Mode enum: id 2 takes "Gray Mode".
    const char *const texts[] = {QT_TR_NOOP("Color Mode"), QT_TR_NOOP("B&W Mode"), QT_TR_NOOP("Gray Mode"),
                                 QT_TR_NOOP("Stamp Seal Mode"), QT_TR_NOOP("Anti-counterfeiting")};
    QList<int> ids;
    for (int id = ColorMode; id <= AntiCounterfeitingMode; ++id) {
        layout->addWidget(createOptionRadio(this, id, tr(texts[id]), QSize(120, 24), this), 0, Qt::AlignLeft);
        ids << id;
    }
    layout->addStretch();
    m_group = groupOptionButtons(this, ids, this);
    setButtonChecked(ColorMode, true);
}

void IFilterWidget::reset()
{
    setButtonChecked(ColorMode, true);
}

int IFilterWidget::filterMode() const
{
    return m_group->checkedId();
}

void IFilterWidget::showEvent(QShowEvent *event)
{
    // A choice made before the page was hidden is not kept.
    reset();
    IBaseFrame::showEvent(event);
}
