#include "ota/iota.h"

#include <QWidget>

IOTA::IOTA() = default;

IOTA *IOTA::instance()
{
    static IOTA ota;
    return &ota;
}

void IOTA::setParentFrame(QWidget *frame, IApplication *app)
{
    m_parentFrame = frame;
    m_app = app;
}
