#include "customui/document/ibatchframe.h"

IBatchFrame::IBatchFrame(QWidget *parent)
    : IBaseFrame(parent)
{
}

void IBatchFrame::reset()
{
}
