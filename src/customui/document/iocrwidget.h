#ifndef IOCRWIDGET_H
#define IOCRWIDGET_H

#include "widgets/ibaseframe.h"

#include <QList>
#include <QStringList>

class IApplication;
class QButtonGroup;
class QListWidget;

// "OCR" page of the batch frame: recognition languages and the export
// format. It forwards the progress and the errors of the runs it started.
class IOcrWidget : public IBaseFrame
{
    Q_OBJECT
public:
    enum ButtonId { OtherLanguagesId = 5, WordId = 6, ExcelId = 7, PdfId = 8, TxtId = 9, CloseId = 10 };

    IOcrWidget(IApplication *app, QWidget *parent);
    ~IOcrWidget() override;

    // Recognises the pictures into the output file, as the save dialog
    // confirmed it; false when nothing was started (no language).
    bool startOcr(const QStringList &images, const QString &output);
    // Stops this page's run, if one is going.
    void stopOcr();
    // "Simplified Chinese;English" and "Word" checked again.
    void reset();

    // The suffix of the chosen format.
    QString suffix() const;
    // The engine languages chosen, joined by ","; empty for none.
    QString languages();
    QListWidget *languageList() const { return m_languageList; }

signals:
    void sgOcrProgress(int value);
    void sgOcrError(const QString &message);

private:
    void onButtonClick(bool checked, const QVariant &id);
    void onProgress(int value, int run);
    void onError(const QString &message, int run);

    IApplication *m_app;
    QButtonGroup *m_languageGroup = nullptr;
    QButtonGroup *m_exportGroup = nullptr;
    QList<QStringList> m_languageTable;
    QListWidget *m_languageList = nullptr;
    int m_run = 0; // the engine run this page started and waits for
};

#endif // IOCRWIDGET_H
