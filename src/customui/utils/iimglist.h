#ifndef IIMGLIST_H
#define IIMGLIST_H

#include <QImage>
#include <QList>
#include <QListWidget>
#include <QStringList>
#include <QVariant>

#include <functional>

class IImgListItem;

// The page list of the document workspace: one row per page or book spread.
// Rows are checked for batch work, renamed in place and opened by a
// double-click; the current row shows four action buttons. The list keeps its
// own current row beside the widget's current item.
class IImgList : public QListWidget
{
    Q_OBJECT
public:
    // mode: the row look, 0 to 4 (see IImgListItem::rowSize).
    explicit IImgList(int mode, QWidget *parent = nullptr);

    void insertItem(int row, const QImage &image, const QString &path, const QImage &image2 = QImage(),
                    const QString &path2 = QString());
    void appendItem(const QImage &image, const QString &path, const QImage &image2 = QImage(),
                    const QString &path2 = QString());
    void insertAtCurrentRow(const QImage &image, const QString &path, const QImage &image2 = QImage(),
                            const QString &path2 = QString());
    void replaceCurrentItem(const QImage &image, const QString &path, const QImage &image2 = QImage(),
                            const QString &path2 = QString());
    // Files stay on disk.
    void removeItems(bool onlyChecked);
    // Removes the checked pages and, unless keepFiles, their files; a page
    // whose file cannot be deleted stays in the list.
    void deleteCheckedItems(bool keepFiles);

    QStringList currentPaths() const;
    QList<QStringList> paths(bool onlyChecked) const;
    int checkedCount() const;
    int visibleCount() const;
    void setNonBookItemsHidden(bool hide);
    // Returns the row count.
    int setEditMode(bool on);
    bool isEditMode() const { return m_editMode; }
    void toggleCheckAll();
    void toggleCheckLeft();
    void toggleCheckRight();
    // New thumbnails for the checked rows, one entry per checked row.
    void updateCheckedItems(const QList<QList<QImage>> &images);

    IImgListItem *rowItem(int row) const;
    QListWidgetItem *currentRowItem() const { return m_currentItem; }

signals:
    void sgCurrentImg(const QString &path, const QString &path2 = QString());
    void sgHasSelect(bool has);
    void sgHasItem(bool has);
    void sgCountChange(int checked, int count);
    void sgButtonClick(bool checked, QVariant id);

public slots:
    virtual void slItemClicked(QListWidgetItem *item);
    virtual void slItemDoubleClicked(QListWidgetItem *item);
    virtual void slCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);

protected:
    virtual void initUI();
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    IImgListItem *rowOf(QListWidgetItem *item) const;
    Qt::ItemFlags rowFlags() const;
    void forVisibleRows(const std::function<void(IImgListItem *)> &apply);
    void onCheckChanged(bool checked);
    void onCurrentRowChanged(int row);
    void makeCurrentRow(QListWidgetItem *item);
    // Takes out and deletes a row; the list's current row is forgotten when
    // it is that row.
    void dropRow(int row);
    // Removes the checked rows; files are deleted unless keepFiles.
    void removeCheckedRows(bool keepFiles);

    QListWidgetItem *m_currentItem = nullptr;
    int m_mode = 0;
    bool m_leftChecked = false;
    bool m_rightChecked = false;
    bool m_editMode = false;
    // Rows were appended while the list was hidden.
    bool m_bottomPending = false;
};

#endif // IIMGLIST_H
