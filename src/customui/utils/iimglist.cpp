#include "customui/utils/iimglist.h"

IImgList::IImgList(QWidget *parent)
    : QListWidget(parent)
{
}

void IImgList::removeItems(bool onlyChecked)
{
    for (int i = count() - 1; i >= 0; --i) {
        if (!onlyChecked || item(i)->checkState() == Qt::Checked)
            delete takeItem(i);
    }
}
