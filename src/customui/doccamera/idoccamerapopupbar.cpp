/*
 * Builds a horizontal bar of four exclusive colour choices and four independent check boxes, whose
 * states are read back separately. The button id is also the index into the captions and, for the
 * first four, the group id, so colorMode() returns the button id itself. showPopup() applies the
 * tab before it places the bar, because the tab decides which boxes are visible and thus the width
 * used for centring.
 */
#include "customui/doccamera/idoccamerapopupbar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QResizeEvent>

#include "customui/doccamera/idoccamera.h"
#include "iapplication.h"
#include "iglobals.h"
#include "widgets/itexticonbutton.h"

IDoccameraPopupbar::IDoccameraPopupbar(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    CreateUI();
    setRoundColor(QColor(0, 5, 22, 178));
}

void IDoccameraPopupbar::CreateUI()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(30 * g_scale), 0, int(30 * g_scale), 0);
    layout->setSpacing(int(15 * g_scale));
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);

    const QString folder = QStringLiteral(":/doccamera/doccamera/");
    const char *const texts[] = {QT_TR_NOOP("Color"),
                                 QT_TR_NOOP("Stamp"),
                                 QT_TR_NOOP("Black and white"),
                                 QT_TR_NOOP("Grayscale"),
                                 QT_TR_NOOP("Remove black borders"),
                                 QT_TR_NOOP("Remove background color"),
                                 QT_TR_NOOP("Barcode&QR code"),
                                 QT_TR_NOOP("ID card reader")};
    // Relies on ids that run from 0 without gaps, colours first: the test against Grayscale picks
    // both the icons and the group membership.
    for (int id = Color; id <= IDCardReader; ++id) {
        // Normal, hovered and checked looks.
        const QStringList icons =
            id <= Grayscale
                ? QStringList{folder + "radio1.svg", folder + "radio2.svg", folder + "radio3.svg"}
                : QStringList{folder + "checkbox3.svg", folder + "checkbox2.svg", folder + "checkbox1.svg"};
        ITextIconButton *button = createTextIconButton(id, tr(texts[id]), icons.at(0), icons.at(1),
                                                       icons.at(2), QSize(0, 40), true, 2, 6, 0, this);
        button->setTextColor(QColor(176, 176, 176));
        button->setHoverTextColor(Qt::white);
        button->setCheckedTextColor(Qt::white);
        if (id <= Grayscale)
            m_group->addButton(button, id);
        layout->addWidget(button, 0, Qt::AlignCenter);
    }
    // Keeps colorMode() from returning -1, which a group gives when nothing is checked.
    getButton(Color)->setChecked(true);
    getButton(IDCardReader)->setVisible(false);
    setFixedHeight(int(50 * g_scale));
    adjustSize();
}

void IDoccameraPopupbar::setTab(int tab)
{
    if (tab == 1 || tab == 2) {
        // A box that was checked before it was hidden stays checked, so isBarcodeChecked() can be
        // true on tab 2.
        getButton(Barcode)->setVisible(tab == 1);
        getButton(IDCardReader)->setVisible(tab == 2);
    }
    adjustSize();
}

void IDoccameraPopupbar::showPopup(const bool &show, int tab)
{
    if (show) {
        setTab(tab);
        IDoccamera *screen = m_app ? m_app->getDoccamera() : nullptr;
        // Without a screen or a parent the bar keeps its last position and is still shown.
        if (screen && parentWidget()) {
            const QPoint p = parentWidget()->mapFromGlobal(screen->getButtonPos(5));
            // Centres the bar 25 scaled pixels right of the button's position and sets it directly
            // above: with the button at (500, 900), scale 1 and a 600 by 50 bar, it moves to (225,
            // 850).
            move(int(p.x() + 25 * g_scale - width() / 2.0), p.y() - height());
        }
        raise();
    }
    showFrame(show);
}

int IDoccameraPopupbar::colorMode() const
{
    return m_group->checkedId();
}

bool IDoccameraPopupbar::isRemoveBordersChecked()
{
    return isButtonChecked(RemoveBorders);
}

bool IDoccameraPopupbar::isRemoveBackgroundChecked()
{
    return isButtonChecked(RemoveBackground);
}

bool IDoccameraPopupbar::isBarcodeChecked()
{
    return isButtonChecked(Barcode);
}

bool IDoccameraPopupbar::isIDCardChecked()
{
    return isButtonChecked(IDCardReader);
}

void IDoccameraPopupbar::resizeEvent(QResizeEvent *event)
{
    IBaseFrame::resizeEvent(event);
    setRadius(qMin(width(), height()) / 2.0);
}
