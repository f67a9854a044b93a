#ifndef IIMGLIST_H
#define IIMGLIST_H

#include <QListWidget>

// The page list of the document workspace.
class IImgList : public QListWidget
{
    Q_OBJECT
public:
    explicit IImgList(QWidget *parent = nullptr);

    // Removes the checked items, or every item when onlyChecked is false.
    void removeItems(bool onlyChecked);
};

#endif // IIMGLIST_H
