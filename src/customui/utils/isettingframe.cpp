#include "customui/utils/isettingframe.h"

ISettingFrame::ISettingFrame(IApplication *app, QWidget *parent)
    : QDialog(parent), m_app(app)
{
    setWindowTitle(tr("Global Settings"));
}

void ISettingFrame::showSettings(const bool &show)
{
    if (!show) {
        accept();
        return;
    }
    if (QWidget *p = parentWidget()) {
        move(p->pos().x() + (p->width() - width()) / 2, p->pos().y() + (p->height() - height()) / 2);
    }
    exec();
}
