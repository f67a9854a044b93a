#include "customui/document/ipdfframe.h"

#include "iglobals.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

IPdfFrame::IPdfFrame(IApplication *app, QWidget *parent)
    : ICustomWidget(tr("PDF Generator"), true, parent)
    , m_app(app)
{
    setMoveEnable(true);
    initUI();
    connect(this, &ICustomWidget::sgClose, this, &QDialog::reject);
}

void IPdfFrame::initUI()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(20 * g_scale), int(60 * g_scale), int(20 * g_scale), int(20 * g_scale));
    m_table = new QTableWidget(0, 2, this);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setHorizontalHeaderLabels({tr("No."), tr("File")});
    layout->addWidget(m_table);
    resize(int(600 * g_scale), int(400 * g_scale));
}

int IPdfFrame::setData(const QStringList &images, int kind)
{
    static const char *const titles[] = {QT_TR_NOOP("PDF Generator"), QT_TR_NOOP("TIF Generator"),
                                         QT_TR_NOOP("OFD Generator")};
    m_kind = kind;
    setTitle(tr(titles[qBound(0, kind, 2)]));
    m_images = images;
    m_table->setRowCount(images.size());
    for (int row = 0; row < images.size(); ++row) {
        auto *number = new QTableWidgetItem(QString::number(row + 1));
        number->setTextAlignment(Qt::AlignCenter);
        auto *path = new QTableWidgetItem(images.at(row));
        path->setToolTip(images.at(row));
        m_table->setItem(row, 0, number);
        m_table->setItem(row, 1, path);
    }
    if (!images.isEmpty())
        m_table->selectRow(0);
    return exec();
}
