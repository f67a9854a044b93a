/*
 * Holds what modes share: a board pointer that may be null, the cursor and the event handle.
 */
#include "board/model/imodebase.h"

#include "board/iboard.h"
#include "board/model/imodeeventhandle.h"

IModeBase::IModeBase(IBoard *board)
    : m_board(board), m_cursor(Qt::ArrowCursor), m_eventHandle(new IModeEventHandle)
{}

// Defined here because the unique_ptr needs the complete IModeEventHandle to delete it.
IModeBase::~IModeBase() = default;

IBoardState *IModeBase::boardState() const
{
    return m_board ? m_board->boardState() : nullptr;
}

void IModeBase::setBoard(IBoard *board)
{
    m_board = board;
}

QCursor IModeBase::cursor() const
{
    return m_cursor;
}
