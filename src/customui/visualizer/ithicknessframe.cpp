/*
 * Shows a row with a line-style box and a set of thickness buttons, and keeps both in step with
 * the stored pen settings. The constructor builds the row, then loads the stored values into it.
 * From then on a change of style is written by the connected lambda, while a thickness, whether
 * clicked or set from code, goes through slButtonClick(), which checks the button, remembers the
 * value and stores it.
 */
#include "customui/visualizer/ithicknessframe.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QListView>

#include "customui/visualizer/iboardtoolbar.h"
#include "iglobals.h"
#include "service/iconfigureservice.h"
#include "widgets/iicolorbutton2.h"

IThicknessFrame::IThicknessFrame(IApplication *app, QWidget *parent)
    : IPopupFrame(app, IBoardToolBar::Thickness, 50, parent)
{
    initUI();
    // Stored style 2 is row 1 and other values are row 0; the lambda maps back to 2 and 1. Set
    // before connecting, so loading does not write the setting again.
    m_styleBox->setCurrentIndex(IConfigureService::instance()->getPencilLineStyle() == 2 ? 1 : 0);
    connect(m_styleBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [](int index) { IConfigureService::instance()->setPencilLineStyle(index == 1 ? 2 : 1); });
    slButtonClick(true, IConfigureService::instance()->getPencilThickness());
}

void IThicknessFrame::initUI()
{
    m_styleBox = new QComboBox(this);
    m_styleBox->setView(new QListView(m_styleBox));
    const QSize lineSize(int(60 * g_scale), int(24 * g_scale));
    m_styleBox->setIconSize(lineSize);
    m_styleBox->addItem(QIcon(":/utils/utils/line1.svg"), QString());
    m_styleBox->addItem(QIcon(":/utils/utils/line2.svg"), QString());
    m_styleBox->setFixedSize(int(100 * g_scale), int(32 * g_scale));
    m_styleBox->setStyleSheet(
        QStringLiteral(
            "QComboBox{border:1px solid rgb(120,120,120);border-radius:%1px;background:transparent;"
            "padding-left:%2px;}QComboBox::drop-down{border:none;width:%3px;}"
            "QComboBox::down-arrow{image:url(:/ui/ui/downArrow.svg);width:%4px;height:%4px;}"
            "QComboBox QAbstractItemView{background:rgb(0,5,22);border:none;outline:none;}")
            .arg(int(4 * g_scale))
            .arg(int(4 * g_scale))
            .arg(int(20 * g_scale))
            .arg(int(10 * g_scale)));
    row()->addWidget(m_styleBox);

    const struct
    {
        int thickness;
        QString text;
        double ratio;
    } dots[] = {{1, tr("1 thickness"), 0.2},  {3, tr("3 thickness"), 0.3},   {5, tr("5 thickness"), 0.4},
                {7, tr("7 thickness"), 0.5},  {10, tr("10 thickness"), 0.6}, {20, tr("20 thickness"), 0.7},
                {30, tr("30 thickness"), 0.8}};
    m_group = new QButtonGroup(this);
    // Checking one button unchecks the others, which lets slButtonClick() set just the chosen one.
    m_group->setExclusive(true);
    for (const auto &dot : dots) {
        IIColorButton2 *button =
            createColorButton(dot.thickness, dot.text, Qt::white, QSize(24, 24), true, dot.ratio, this);
        m_group->addButton(button);
        row()->addWidget(button);
        connect(button, &IIToolButton::sgButtonClick, this, &IThicknessFrame::slButtonClick);
    }
    adjustSize();
}

void IThicknessFrame::slButtonClick(bool checked, QVariant thickness)
{
    // A thickness for which getButton() finds no button is still remembered and stored; the row
    // then keeps its earlier mark.
    if (QAbstractButton *button = getButton(thickness))
        button->setChecked(checked);
    m_thickness = thickness.toInt();
    IConfigureService::instance()->setPencilThickness(m_thickness);
}

void IThicknessFrame::setThickness(const int &thickness)
{
    slButtonClick(true, thickness);
}

int IThicknessFrame::thickness()
{
    return m_thickness;
}
