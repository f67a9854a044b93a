#ifndef BOARDBUTTONS_H
#define BOARDBUTTONS_H

#include <QColor>
#include <QSize>
#include <QString>
#include <QVariant>

class IIColorButton2;
class QToolButton;

// A borderless icon button of the board's pop-ups; the icon size is scaled
// by g_scale and the tip shown as rich text.
QToolButton *createToolButton(const QString &tip, const QString &iconPath, const QSize &iconSize);

// A round colour swatch with a rich-text tip, reporting clicks with its id.
IIColorButton2 *createColorButton(const QVariant &id, const QString &tip, const QColor &color,
                                  const QSize &size, bool checkable);

#endif // BOARDBUTTONS_H
