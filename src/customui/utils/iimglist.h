#ifndef IIMGLIST_H
#define IIMGLIST_H

#include <QImage>
#include <QList>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>

class IImgListItem;
class IImgListModel;
class IImgListRowEditor;

// The page list of the document workspace: one row per page or book spread.
// Rows are data drawn by a delegate, so thousands of pages cost no widgets;
// the current row alone carries live controls (check button, renaming in
// place, four action buttons). Rows are checked for batch work and opened by
// a double-click. The list keeps its own current row beside the view's
// current index.
class IImgList : public QListView
{
    Q_OBJECT
public:
    // The checked look of the program's check buttons is checkbox1.
    static constexpr const char *kCheckOnIcon = ":/document2/document2/checkbox1.svg";
    static constexpr const char *kCheckOffIcon = ":/document2/document2/checkbox2.svg";

    struct Page
    {
        QImage image;
        QString path;
        QImage image2;
        QString path2;
    };

    // mode: the row look, 0 to 4 (see IImgListItem::rowSize).
    explicit IImgList(int mode, QWidget *parent = nullptr);
    ~IImgList() override;

    void insertItem(int row, const QImage &image, const QString &path, const QImage &image2 = QImage(),
                    const QString &path2 = QString());
    void appendItem(const QImage &image, const QString &path, const QImage &image2 = QImage(),
                    const QString &path2 = QString());
    // Many rows at the end at once: one count notice and one scroll.
    void appendItems(const QList<Page> &pages);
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
    int count() const;
    int checkedCount() const { return m_checkedCount; }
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

    int mode() const { return m_mode; }
    IImgListItem *rowItem(int row) const;
    // The view's current row, and the list's own (the row showing its
    // actions; -1 when none).
    int currentRow() const { return currentIndex().row(); }
    void setCurrentRow(int row);
    int currentPageRow() const { return m_current.isValid() ? m_current.row() : -1; }
    // The live controls of the list's current row.
    IImgListRowEditor *rowEditor() const;
    IImgListRowEditor *editorOf(const IImgListItem *row) const;
    // Where a row and its parts lie in the viewport.
    QRect rowRect(int row) const;
    QRect checkRect(int row) const;
    QRect pictureRect(int row, int page) const;
    QRect nameRect(int row, int page) const;
    void scrollToRow(int row);

signals:
    void sgCurrentImg(const QString &path, const QString &path2 = QString());
    void sgHasSelect(bool has);
    void sgHasItem(bool has);
    void sgCountChange(int checked, int count);
    void sgButtonClick(bool checked, QVariant id);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class IImgListItem;
    friend class IImgListDelegate;
    void rowChanged(IImgListItem *row);
    void makeRowCurrent(const IImgListItem *row);
    void checkCountChanged(int change) { m_checkedCount += change; }
    // A click on a drawn row's check button: true when it was one.
    bool clickCheck(const QModelIndex &index, const QPoint &pos);
    void onClicked(const QModelIndex &index);
    void onDoubleClicked(const QModelIndex &index);
    void onCurrentChanged(const QModelIndex &current);
    void onCurrentRowChanged(int row);
    void makeCurrentRow(const QModelIndex &index);
    void forVisibleRows(const std::function<void(IImgListItem *)> &apply);
    void scrollToNewest();
    // Takes out and deletes a row; the list's current row is forgotten when
    // it is that row.
    void dropRow(int row);
    // Removes the checked rows; files are deleted unless keepFiles.
    void removeCheckedRows(bool keepFiles);

    IImgListModel *m_model = nullptr;
    QPersistentModelIndex m_current;
    // A drawn check button was pressed here.
    QPersistentModelIndex m_checkPressed;
    QPointer<IImgListRowEditor> m_editor;
    int m_mode = 0;
    int m_checkedCount = 0;
    bool m_leftChecked = false;
    bool m_rightChecked = false;
    bool m_editMode = false;
    // Rows were appended while the list was hidden.
    bool m_bottomPending = false;
};

#endif // IIMGLIST_H
