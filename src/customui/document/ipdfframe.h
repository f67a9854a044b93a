#ifndef IPDFFRAME_H
#define IPDFFRAME_H

#include "widgets/icustomwidget.h"

#include <QStringList>

class IApplication;
class QTableWidget;

// The PDF, TIF and OFD generator of the document workspace: turns a list of
// pictures into one document.
class IPdfFrame : public ICustomWidget
{
    Q_OBJECT
public:
    IPdfFrame(IApplication *app, QWidget *parent);

    // Fills the generator with the pictures and runs it; kind 0 PDF, 1 TIF,
    // 2 OFD. Returns the dialog's result.
    int setData(const QStringList &images, int kind);

    int kind() const { return m_kind; }

private:
    void initUI();

    IApplication *m_app = nullptr;
    int m_kind = 0;
    QStringList m_images;
    QTableWidget *m_table = nullptr;
};

#endif // IPDFFRAME_H
