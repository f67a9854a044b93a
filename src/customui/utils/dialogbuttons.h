#ifndef DIALOGBUTTONS_H
#define DIALOGBUTTONS_H

#include <QString>

class IIToolButton;
class IObject;
class QVBoxLayout;
class QWidget;

// A 30-high button of the small capture dialogs, registered with its owner
// under id: the main action white on dark, the other dark on light grey.
IIToolButton *createDialogButton(IObject *owner, int id, const QString &text, int width, bool mainAction,
                                 QWidget *parent);

// The closing row of a result dialog: 40 of space, then the main action and
// the other (100 wide), centred.
void addResultButtons(QVBoxLayout *layout, IObject *owner, QWidget *parent, int mainId,
                      const QString &mainText, int mainWidth, int otherId, const QString &otherText);

#endif // DIALOGBUTTONS_H
