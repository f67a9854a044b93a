#ifndef PAGELISTCLICKS_H
#define PAGELISTCLICKS_H

// Clicks and hovers on the workspace page list where the user sees a row's
// parts: whatever is shown at that point takes the event, a live control of
// the current row or the drawn row below.
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include "customui/utils/iimglist.h"

namespace kvtest {

inline void clickListAt(IImgList *list, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget *target = list->viewport()->childAt(pos);
    if (!target)
        target = list->viewport();
    QTest::mouseClick(target, button, {}, target->mapFrom(list->viewport(), pos));
}

inline void clickRowCheck(IImgList *list, int row)
{
    list->scrollToRow(row);
    clickListAt(list, list->checkRect(row).center());
}

// The tool tip the list shows when the pointer rests at pos ("" for none).
inline QString listToolTipAt(IImgList *list, const QPoint &pos)
{
    // A tip still showing fades out first (it goes on a timer).
    QToolTip::hideText();
    // Not a check: a tip that stays shows up as a wrong text below.
    (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000);
    QWidget *target = list->viewport()->childAt(pos);
    if (!target)
        target = list->viewport();
    const QPoint local = target->mapFrom(list->viewport(), pos);
    QHelpEvent help(QEvent::ToolTip, local, target->mapToGlobal(local));
    QCoreApplication::sendEvent(target, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace kvtest

#endif // PAGELISTCLICKS_H
