#ifndef OCRPARAMETER_H
#define OCRPARAMETER_H

#include <QMetaType>
#include <QString>
#include <QStringList>

// Output format of a recognition request. Values other than these are
// exported as DOCX.
enum ExportFileType : qint32 {
    ExportPdf = 0,
    ExportDocx = 1,
    ExportXls = 2, // written as an xlsx workbook
    ExportTxt = 3,
};

// One recognition request: the pages, in order, become one document.
struct OcrParameter
{
    QStringList images; // full paths of the page pictures
    QString outputFile; // full path of the document, suffix included
    ExportFileType exportType = ExportDocx;
    QString languages; // engine language names joined by ",", e.g. "ChinesePRC,English"
};

Q_DECLARE_METATYPE(OcrParameter)
Q_DECLARE_METATYPE(ExportFileType)

#endif // OCRPARAMETER_H
