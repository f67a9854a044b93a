#ifndef OCRLANGUAGES_H
#define OCRLANGUAGES_H

#include <QList>
#include <QString>
#include <QStringList>

#include "ocr/sdk/ocrparameter.h"

class IObject;
class QListWidget;
class QWidget;

// The recognition languages offered beside the fixed choices of the OCR
// dialog and the OCR page, shared by both.

// The fixed language choices, registry ids 0 to 5; "Other" takes the
// checked languages of the list. The texts are translated in the context
// "OcrLanguages" (ocrChoiceText).
struct OcrLanguageChoice
{
    const char *text;
    const char *lang; // engine names joined by ","
};
constexpr int kOcrOtherLanguagesId = 5;
extern const OcrLanguageChoice kOcrLanguageChoices[kOcrOtherLanguagesId + 1];

// The export choices in the order Word, Excel, PDF, TXT, registry ids 6 to
// 9. Excel workbooks are written in the xlsx format.
struct OcrExportChoice
{
    int id;
    const char *text; // not translated
    ExportFileType type;
    const char *suffix;
};
extern const OcrExportChoice kOcrExportChoices[4];

QString ocrChoiceText(const char *text);
// The suffix of an export type; "docx" for an unknown one.
QString ocrExportSuffix(int exportType);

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
