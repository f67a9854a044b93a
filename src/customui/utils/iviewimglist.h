#ifndef IVIEWIMGLIST_H
#define IVIEWIMGLIST_H

#include "widgets/ibaseframe.h"

#include <QImage>
#include <QList>
#include <QStringList>

class IApplication;
class IDoccameraList;
class IPopupButton;
class ITimerWidget;
class QListWidgetItem;
class QTimer;

// The capture strip of a camera screen: a fold-out header with the entry
// count, the captured-file list and a bar (PDF, print, photo folder). While a
// timed mode runs, the header and the bar give way to the timer panel, whose
// results come out as sgResultInfo (see ITimerWidget).
class IViewImglist : public IBaseFrame
{
    Q_OBJECT
public:
    IViewImglist(IApplication *app, QWidget *parent = nullptr);

    // ---- the list ----------------------------------------------------------
    void clearItems(bool onlySelected);
    int itemCount() const;
    // Captures of this screen still being processed.
    int pendingCount() const;
    // Entries the list grows to before it scrolls (4 unless set).
    void setMaxRows(int rows) { m_maxRows = rows; }
    // The height the strip may take on its screen (0: no limit): an
    // unfolded list shows only the rows that fit above the bar.
    void setHeightLimit(int height);
    // How many rows an unfolded list shows.
    int rowLimit() const;
    QStringList filePaths(bool onlySelected, bool onlyImages) const;
    int allFiles(QStringList &paths, QList<QImage> &images, bool onlyImages) const;
    QStringList lastFiles(int n, bool onlyImages) const;
    void lastFile(QStringList &paths, QList<QImage> &images, bool onlyImages) const;
    QString addBarcode(const QString &imagePath, const QString &text);
    QListWidgetItem *addItem(const QImage &image, const QString &path, const QImage &image2 = QImage(),
                             const QString &path2 = QString());
    QListWidgetItem *addTempItem(const QString &key, const QImage &image);
    int updateTempItem(const QString &key, const QImage &image, const QString &path,
                       const QImage &image2 = QImage(), const QString &path2 = QString());
    void removeTempItem(const QString &key);
    // type as IDoccameraList::addFileItem; a video shows the recorded area.
    void addFile(int type, const QString &path);
    // Writes a picture under the next output name and lists it; nothing is
    // listed when it cannot be written.
    void saveImage(const QImage &image);

    // ---- timed modes --------------------------------------------------------
    bool startAutoScan();
    bool startContinuous(int count, int interval);
    bool startRecording();
    bool startTimelapse(int interval);
    void stop();
    void countPicture(bool success);
    // A picture the run counted as its shot was handed over (a book page)
    // was not saved after all: the run's result leaves it out.
    void pictureLost();
    void pause();
    void resume();
    bool isRecording() const;
    bool isTimelapsing() const;
    bool isContinuousShooting() const;
    bool isAutoScanning() const;

    IDoccameraList *list() const { return m_list; }
    IPopupButton *header() const { return m_header; }
    ITimerWidget *timerPanel() const { return m_timerWidget; }
    QWidget *bar() const { return m_bar; }

signals:
    // The timer panel's results; continuous shooting's comes once the run's
    // captures still being processed are in and the failure the main window
    // tells has been read, and counts only the run's pictures on disk (none:
    // no result).
    void sgResultInfo(int code, QString text);

private:
    void initUI();
    void onCountChange(int count);
    void onFold(bool unfolded);
    void onBarButton(bool checked, const QVariant &id);
    void showControls(bool show);
    bool panelRuns(int mode) const;
    void runStarts();
    void tellRunResult();
    QWidget *mainWindow() const;

    IApplication *m_app = nullptr;
    int m_maxRows = 4;
    int m_heightLimit = 0;
    IPopupButton *m_header = nullptr;
    IDoccameraList *m_list = nullptr;
    QWidget *m_bar = nullptr;
    ITimerWidget *m_timerWidget = nullptr;
    // The stopped continuous run's count until its result is told (-1: none
    // waits), and the pictures it counted that were not saved.
    int m_runCounted = -1;
    int m_runLost = 0;
    QTimer *m_resultWait = nullptr;
    // The result waits until the main window's failure box is closed.
    bool m_readingFailure = false;
};

#endif // IVIEWIMGLIST_H
