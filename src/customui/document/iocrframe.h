#ifndef IOCRFRAME_H
#define IOCRFRAME_H

#include "widgets/icustomwidget.h"

#include <QStringList>

class IApplication;
class IOutputRows;
class QButtonGroup;
class QLabel;
class QListWidget;
class QProgressBar;

// The modal "Text recognition" dialog: recognises a list of page pictures
// into one document in the chosen languages and format, with progress.
class IOcrFrame : public ICustomWidget
{
    Q_OBJECT
public:
    IOcrFrame(IApplication *app, QWidget *parent);
    ~IOcrFrame() override;

    // Runs the dialog for these pictures (nothing for none). exportChoice
    // 0-3 checks Word, Excel, PDF or TXT; other values keep the choice.
    void setData(const QStringList &images, int exportChoice);

private:
    void initUI();
    void onButtonClick(bool checked, const QVariant &id);
    void onProgress(int value, int run);
    void onError(const QString &message, int run);
    void onClose();
    void startOcr();
    QString languages();
    QString outputPath() const;
    void backToIdle();

    IApplication *m_app;
    IOutputRows *m_outputRows = nullptr;
    QStringList m_images;
    QList<QStringList> m_languageTable;
    QListWidget *m_languageList = nullptr;
    QLabel *m_languageLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    QButtonGroup *m_languageGroup = nullptr;
    QButtonGroup *m_exportGroup = nullptr;
    int m_run = 0; // the engine run this dialog started and waits for
};

#endif // IOCRFRAME_H
