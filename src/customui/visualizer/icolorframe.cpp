/*
 * Builds a row of colour buttons and sends each choice, whether from a swatch, the dialog,
 * setColor or the stored setting, through slButtonClick, which checks the button, stores the
 * colour and emits sgColor. A swatch's id is its QColor itself, so the id alone carries the
 * choice. The buttons must exist before the stored colour is applied, so the constructor calls
 * initUI first.
 */
#include "customui/visualizer/icolorframe.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>

#include "customui/visualizer/iboardtoolbar.h"
#include "iglobals.h"
#include "service/iconfigureservice.h"
#include "widgets/icolordialog.h"
#include "widgets/iicolorbutton2.h"
#include "widgets/iitoolbutton.h"

IColorFrame::IColorFrame(IApplication *app, QWidget *parent)
    : IPopupFrame(app, IBoardToolBar::Color, 50, parent)
{
    initUI();
    // Runs before a caller can connect to sgColor, so the starting colour has to be read through
    // color().
    slButtonClick(true, IConfigureService::instance()->getPencilColor());
}

void IColorFrame::initUI()
{
    const struct
    {
        QString name;
        QColor color;
    } swatches[] = {{tr("Red"), QColor(255, 0, 0)},    {tr("Green"), QColor(0, 255, 0)},
                    {tr("Blue"), QColor(0, 0, 255)},   {tr("Yellow"), QColor(255, 255, 0)},
                    {tr("Pink"), QColor(255, 0, 255)}, {tr("Cyan"), QColor(0, 255, 255)},
                    {tr("Black"), QColor(0, 0, 0)},    {tr("White"), QColor(255, 255, 255)}};
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (const auto &swatch : swatches) {
        IIColorButton2 *button =
            createColorButton(swatch.color, swatch.name, swatch.color, QSize(30, 30), true, 0.7, this);
        m_group->addButton(button);
        row()->addWidget(button);
        connect(button, &IIToolButton::sgButtonClick, this, &IColorFrame::slButtonClick);
    }
    // Stays outside the exclusive group, and its id is a number rather than a colour, so it is
    // wired to onMore and not to slButtonClick.
    IIToolButton *more = createImageButton(
        MoreId, tr("More"), ":/visualizer2/visaulizer2/more.svg", ":/visualizer2/visaulizer2/more.svg",
        ":/visualizer2/visaulizer2/more.svg", QSize(26, 26), false, true, this);
    row()->addWidget(more);
    connect(more, &IIToolButton::sgButtonClick, this, [this] { onMore(); });
    adjustSize();
}

void IColorFrame::slButtonClick(bool checked, QVariant id)
{
    // When no button carries the id, the colour is still stored and sent.
    if (QAbstractButton *button = getButton(id))
        button->setChecked(checked);
    m_color = id.value<QColor>();
    IConfigureService::instance()->setPencilColor(m_color);
    emit sgColor(m_color);
}

void IColorFrame::setColor(QColor color)
{
    slButtonClick(true, color);
}

QColor IColorFrame::color()
{
    return m_color;
}

void IColorFrame::onMore()
{
    const QColor chosen = IColorDialog::instance()->getColor(m_color);
    if (chosen.isValid())
        setColor(chosen);
}
