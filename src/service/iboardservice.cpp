#include "service/iboardservice.h"

IBoardService::IBoardService() : IService(nullptr)
{
}

IBoardService *IBoardService::instance()
{
    static IBoardService service;
    return &service;
}

// The board state these forward to comes with the board; until then there is
// never a board and nothing to set.
void IBoardService::setPenColor(const QColor &)
{
    if (!board())
        return;
}

void IBoardService::setPenWidth(const int &)
{
    if (!board())
        return;
}

void IBoardService::setPenOpacity(const int &)
{
    if (!board())
        return;
}

void IBoardService::setPenStyle(const int &)
{
    if (!board())
        return;
}

void IBoardService::setEraserSize(const int &)
{
    if (!board())
        return;
}
