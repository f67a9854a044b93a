#ifndef IBATCHFRAME_H
#define IBATCHFRAME_H

#include "widgets/ibaseframe.h"

// The batch page of the document workspace.
class IBatchFrame : public IBaseFrame
{
    Q_OBJECT
public:
    explicit IBatchFrame(QWidget *parent = nullptr);

    // Ready for the next batch: stops a running one.
    void reset();
};

#endif // IBATCHFRAME_H
