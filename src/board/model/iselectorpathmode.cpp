#include "board/model/iselectorpathmode.h"

#include "board/iboard.h"

void ISelectorPathMode::activate()
{
    IMode::activate();
    if (m_board)
        m_board->setViewCursor(QCursor(Qt::ArrowCursor));
}
