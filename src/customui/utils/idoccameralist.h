#ifndef IDOCCAMERALIST_H
#define IDOCCAMERALIST_H

#include <functional>

#include <QImage>
#include <QList>
#include <QListWidget>
#include <QStringList>

class IDoccameraListItem;
class ITempWidget;
class QAction;
class QMenu;
class QTimer;

// The vertical strip of what a camera screen produced: captures of one or
// two pages, documents and videos, placeholders of captures still being
// processed, and the barcode file. A click marks an entry (after 200 ms, so
// that a second click can make it a double-click that opens the files); the
// context menu works on the marked entries. Removing entries never deletes
// files.
class IDoccameraList : public QListWidget
{
    Q_OBJECT
public:
    // Item data role of a placeholder's key.
    static constexpr int KeyRole = Qt::UserRole;

    explicit IDoccameraList(QWidget *parent = nullptr);

    QListWidgetItem *addItem(const QImage &image, const QString &path, const QImage &image2 = QImage(),
                             const QString &path2 = QString());
    // type: 0 pdf, 1 docx, 2 xlsx, 3 txt, 4 video, 5 csv.
    QListWidgetItem *addFileItem(int type, const QString &path);
    QListWidgetItem *addTempItem(const QString &key, const QImage &image);
    // Replaces the placeholder of key by the result; null images mark the
    // capture failed. Returns 0, or the row count when no row has the key.
    int updateTempItem(const QString &key, const QImage &image, const QString &path,
                       const QImage &image2 = QImage(), const QString &path2 = QString());
    // Appends "text,imagePath" to barcode.csv in the document folder and
    // shows the file as the last entry. Returns the document folder, or an
    // empty text when the file could not be written.
    QString addBarcode(const QString &imagePath, const QString &text);
    // With onlySelected, only the marked entries go; placeholders stay.
    void clearItems(bool onlySelected);
    // The entries of path go (a video that was never written).
    void removeEntries(const QString &path);
    // The placeholder of key goes (a capture whose page was not written); a
    // row whose result has taken the placeholder's place stays.
    void removeTempItem(const QString &key);
    // Of the newest n image entries, those whose files are all on disk.
    int entriesOnDisk(int n) const;

    QStringList filePaths(bool onlySelected, bool onlyImages) const;
    int allFiles(QStringList &paths, QList<QImage> &images, bool onlyImages) const;
    void lastFile(QStringList &paths, QList<QImage> &images, bool onlyImages) const;
    QStringList lastFiles(int n, bool onlyImages) const;
    void setVisibleRows(int rows, bool exact);
    int selectedCount() const;
    // Placeholders of captures still being processed (failed ones excluded).
    int pendingCount() const;
    void selectAll() override;
    void invertSelection();

    IDoccameraListItem *entryAt(int row) const;
    ITempWidget *placeholderAt(int row) const;

signals:
    void sgCountChange(int count);

public slots:
    void slItemClicked(QListWidgetItem *item);
    void slTimeout();
    void slItemDoubleClicked(QListWidgetItem *item);

protected:
    void initUI();
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    IDoccameraListItem *entryOf(QListWidgetItem *item) const;
    QList<IDoccameraListItem *> matchingEntries(bool onlySelected, bool onlyImages) const;
    void setEntryMarked(IDoccameraListItem *entry, bool marked);
    QListWidgetItem *appendRow(QWidget *widget, QListWidgetItem *item);
    void onMenuAction(int flag, const QStringList &paths);
    // Removes the rows keep refuses, then tells the count.
    void removeRows(const std::function<bool(QListWidgetItem *)> &keep);

    QAction *m_openAction = nullptr;
    QAction *m_openFolderAction = nullptr;
    QMenu *m_menu = nullptr;
    bool m_clickPending = false;
    QListWidgetItem *m_lastClicked = nullptr;
    QListWidgetItem *m_barcodeItem = nullptr;
    QTimer *m_clickTimer = nullptr;
};

#endif // IDOCCAMERALIST_H
