#ifndef IPDFFRAME_H
#define IPDFFRAME_H

#include "widgets/icustomwidget.h"

#include <QDateTime>
#include <QStringList>

class IApplication;
class IImageTansformThread;
class IOutputRows;
class QLabel;
class QProgressBar;
class QStackedLayout;
class QTableWidget;
class QTableWidgetItem;

// The modal PDF, TIF and OFD generator: the pictures in document order, a
// preview of the selected one, the page mode or compression, the output
// name and folder; the document is made by the processing thread, whose
// progress comes back through setScheduleValue.
class IPdfFrame : public ICustomWidget
{
    Q_OBJECT
public:
    IPdfFrame(IApplication *app, QWidget *parent);

    // Fills the generator with the pictures and runs it; kind 0 PDF, 1 TIF,
    // 2 OFD. Returns the dialog's result.
    int setData(const QStringList &images, int kind);
    // Progress of the running job; 100 ends it, and so does 0 while a job
    // runs (stopped or failed).
    void setScheduleValue(int value);
    void reset();
    void updatePreview();

    int kind() const { return m_kind; }
    QStringList images() const { return m_images; }
    int currentRow() const { return m_currentRow; }
    // The file the running or last job writes.
    QString outputPath() const { return m_outputPath; }

private:
    void initUI();
    void onButtonClick(bool checked, const QVariant &id);
    void onClose();
    void addPictures();
    void moveRow(int from, int to);
    void rewriteRows();
    void setPathCell(int row, const QString &path);
    void selectRow(int row);
    void start();
    void finishJob(bool written);
    IImageTansformThread *thread() const;

    IApplication *m_app;
    int m_currentRow = -1;
    int m_kind = 0;
    QStringList m_images;
    QLabel *m_preview = nullptr;
    IOutputRows *m_outputRows = nullptr;
    QWidget *m_options = nullptr;
    QProgressBar *m_progress = nullptr;
    QTableWidget *m_table = nullptr;
    QStackedLayout *m_optionsStack = nullptr;
    QString m_outputPath;
    // Time stamp of a file the job replaces; invalid when there was none.
    QDateTime m_earlierOutput;
};

#endif // IPDFFRAME_H
