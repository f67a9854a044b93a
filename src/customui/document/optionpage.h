#ifndef OPTIONPAGE_H
#define OPTIONPAGE_H

#include <QColor>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QVariant>

class IApplication;
class IBaseFrame;
class IImgList;
class ICustomSlider;
class IObject;
class ITextIconButton;
class QBoxLayout;
class QButtonGroup;
class QVBoxLayout;
class QWidget;

// What the option pages of the batch frame share: the frame around their
// controls, their radio and check buttons, their sliders.

// Text colour of the pages' labels and buttons, and of their notes.
inline const QColor kOptionTextColor(51, 51, 51);
inline const QColor kOptionNoteColor(153, 153, 153);

// The width the workspace's right bar leaves a page's controls (times
// g_scale): its width less the pages' side margins.
constexpr int kOptionPageRoom = 220;

// Gives page its background and its header (bold title, close button
// registered under closeId, a line below) in a vertical layout with these
// margins and spacing (times g_scale); the page's controls go below. The
// close button quits the batch frame that holds the page.
QVBoxLayout *buildOptionPage(IBaseFrame *page, const QString &title, const QVariant &closeId,
                             const QMargins &margins = QMargins(20, 20, 20, 20), int spacing = 10);

// Resets the batch frame that holds page and returns the workspace to its
// home panel; nothing when no batch frame holds it.
void quitBatchFrame(QWidget *page);

// The page list of the document workspace; null without one.
IImgList *workspaceList(IApplication *app);

// A radio-style button registered with owner (checkable, exclusive only
// through a group).
ITextIconButton *createOptionRadio(IObject *owner, const QVariant &id, const QString &text, QSize size,
                                   QWidget *parent);
// The same as a check box.
ITextIconButton *createOptionCheck(IObject *owner, const QVariant &id, const QString &text, QSize size,
                                   QWidget *parent);
// Radios made with createOptionRadio under the given ids join a new
// exclusive group with the same ids.
QButtonGroup *groupOptionButtons(IObject *owner, const QList<int> &ids, QWidget *parent);

// A horizontal slider in the pages' look.
ICustomSlider *createOptionSlider(int minimum, int maximum, QWidget *parent);

#endif // OPTIONPAGE_H
