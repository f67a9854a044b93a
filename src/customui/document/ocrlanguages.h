#ifndef OCRLANGUAGES_H
#define OCRLANGUAGES_H

#include <QList>
#include <QString>
#include <QStringList>

class IObject;
class QListWidget;
class QWidget;

// The recognition languages offered beside the fixed choices of the OCR
// dialog and the OCR page, shared by both.

// Registry id of the check button of table entry 0; entry i is this + i.
constexpr int kOcrLanguageButtonId = 100;

// [shown name, engine name] of every language, in the order shown.
QList<QStringList> ocrLanguageTable();

// The list of check buttons of the table, disabled until "Other" is chosen.
// Each button is registered with owner and carries its engine name in the
// property "lang". A width of 0 leaves the width to the layout.
QListWidget *createOcrLanguageList(IObject *owner, const QList<QStringList> &table, int width, int height,
                                   QWidget *parent);

// The engine names of the checked buttons, in table order, joined by ",".
QString checkedOcrLanguages(IObject *owner, const QList<QStringList> &table);

#endif // OCRLANGUAGES_H
