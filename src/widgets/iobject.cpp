/*
 * Creates buttons of several looks and lets the owner reach them later by id. Each create method
 * constructs the button, passes it with its id to addButton and returns it for further setup. The
 * other methods look the id up in m_buttons through getButton and tolerate an unknown one, so
 * callers can address a button that was not created.
 */
#include "widgets/iobject.h"

#include "iglobals.h"
#include "widgets/iicolorbutton2.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itexticonbutton.h"

#include <QAbstractButton>

// The radius is fixed with the g_scale in force at construction; a later change of scale does not
// reach it.
IObject::IObject() : m_radius(10 * g_scale) {}

IObject::~IObject() = default;

// Gives null for an unknown id, so check the result before using it.
QAbstractButton *IObject::getButton(QVariant id)
{
    return m_buttons.value(id, nullptr);
}

// Top left corner in screen coordinates. An unknown id gives (0, 0), which cannot be told from a
// button really at that point.
QPoint IObject::getButtonPos(QVariant id)
{
    QAbstractButton *button = getButton(id);
    return button ? button->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
}

void IObject::setButtonEnabled(QVariant id, bool enabled)
{
    if (QAbstractButton *button = getButton(id))
        button->setEnabled(enabled);
}

// Does nothing on a button that is not checkable. setChecked does not emit clicked, so an
// IIToolButton sends no sgButtonClick for a change made here.
void IObject::setButtonChecked(QVariant id, bool checked)
{
    if (QAbstractButton *button = getButton(id))
        button->setChecked(checked);
}

// False means either disabled or unknown; isButtonChecked merges the two cases in the same way.
bool IObject::isButtonEnabled(QVariant id)
{
    QAbstractButton *button = getButton(id);
    return button && button->isEnabled();
}

bool IObject::isButtonChecked(QVariant id)
{
    QAbstractButton *button = getButton(id);
    return button && button->isChecked();
}

IIToolButton *IObject::createTabButton(QVariant id, QString toolTip, QString image, QString checkedImage,
                                       QSize size, bool checkable, int indicator, QWidget *parent)
{
    auto *button = new IIToolButton(id, toolTip, image, checkedImage, size, checkable, indicator, parent);
    addButton(id, button);
    return button;
}

// With text beside or under the icon, size is the icon's size, not the button's.
IIToolButton *IObject::createTextButton(QVariant id, QString text, QString icon, QSize size,
                                        int toolButtonStyle, QColor textColor, QWidget *parent)
{
    auto *button = new IIToolButton(id, text, icon, size, toolButtonStyle, textColor, parent);
    addButton(id, button);
    return button;
}

// Pass Qt::transparent for both checked colours to get a button that cannot be checked, and radius
// 0 for round ends.
IIToolButton *IObject::createColorTextButton(QVariant id, QString text, QSize size, QColor textColor,
                                             QColor backgroundColor, QColor checkedTextColor,
                                             QColor checkedBackgroundColor, int radius, QWidget *parent)
{
    auto *button = new IIToolButton(id, text, size, textColor, backgroundColor, checkedTextColor,
                                    checkedBackgroundColor, radius, parent);
    addButton(id, button);
    return button;
}

// imageMode decides whether text becomes the tooltip or the visible label.
IIToolButton *IObject::createImageButton(QVariant id, QString text, QString normalImage, QString hoverImage,
                                         QString pressedImage, QSize size, bool checkable, bool imageMode,
                                         QWidget *parent)
{
    auto *button =
        new IIToolButton(id, text, normalImage, hoverImage, pressedImage, size, checkable, imageMode, parent);
    addButton(id, button);
    return button;
}

IIToolButton *IObject::createHoverImageButton(QVariant id, QString toolTip, QString image, bool checkable,
                                              QSize size, int padding, QWidget *parent)
{
    auto *button = new IIToolButton(id, toolTip, image, checkable, size, padding, parent);
    addButton(id, button);
    return button;
}

ITextIconButton *IObject::createTextIconButton(QVariant id, QString text, QString normalIcon,
                                               QString hoverIcon, QString checkedIcon, QSize size,
                                               bool checkable, int style, int spacing, int unused,
                                               QWidget *parent)
{
    auto *button = new ITextIconButton(id, text, normalIcon, hoverIcon, checkedIcon, size, checkable, style,
                                       spacing, unused, parent);
    addButton(id, button);
    return button;
}

IIColorButton2 *IObject::createColorButton(QVariant id, QString toolTip, QColor color, QSize size,
                                           bool checkable, double ratio, QWidget *parent)
{
    auto *button = new IIColorButton2(id, color, checkable, size, ratio, parent);
    addButton(id, button);
    // The swatch constructor takes no tooltip and setRichToolTip is protected, so the tooltip is
    // made here with the same font and colour as in IIToolButton.
    button->setToolTip(getRichText(toolTip, getNormalFont(30), QColor(87, 118, 118)));
    return button;
}
