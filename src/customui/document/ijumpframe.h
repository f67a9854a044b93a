#ifndef IJUMPFRAME_H
#define IJUMPFRAME_H

#include "widgets/icustomwidget.h"

class IApplication;

// "Scan type switch": the page is scanned again with the document-camera
// screen or with the book-scanner screen.
class IJumpFrame : public ICustomWidget
{
    Q_OBJECT
public:
    IJumpFrame(IApplication *app, QWidget *parent);

private:
    IApplication *m_app;
};

#endif // IJUMPFRAME_H
