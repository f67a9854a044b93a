/*
 * Makes the buttons of the small capture dialogs through the owner's button factory.
 * addResultButtons builds its closing row from two createDialogButton calls, so both kinds of
 * button get their colours in one place.
 */
#include "customui/utils/dialogbuttons.h"

#include "iglobals.h"
#include "widgets/iitoolbutton.h"
#include "widgets/iobject.h"

#include <QBoxLayout>

IIToolButton *createDialogButton(IObject *owner, int id, const QString &text, int width, bool mainAction,
                                 QWidget *parent)
{
    const QColor transparent(Qt::transparent);
    return owner->createColorTextButton(
        id, text, QSize(width, 30), mainAction ? QColor(Qt::white) : QColor(51, 51, 51),
        mainAction ? QColor(44, 48, 61) : QColor(221, 221, 221), transparent, transparent, 0, parent);
}

void addResultButtons(QVBoxLayout *layout, IObject *owner, QWidget *parent, int mainId,
                      const QString &mainText, int mainWidth, int otherId, const QString &otherText)
{
    layout->addSpacing(int(40 * g_scale));
    // Made without a parent: addLayout below hands the row to the dialog's layout, which then owns
    // it. The equal stretches at both ends keep the pair centred.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(createDialogButton(owner, mainId, mainText, mainWidth, true, parent));
    buttons->addWidget(createDialogButton(owner, otherId, otherText, 100, false, parent));
    buttons->addStretch();
    layout->addLayout(buttons);
}
