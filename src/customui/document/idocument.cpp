#include "customui/document/idocument.h"

#include "customui/document/ibatchframe.h"
#include "customui/document/idocumentboard.h"
#include "customui/document/ipdfframe.h"
#include "customui/utils/iimglist.h"
#include "iglobals.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

IDocument::IDocument(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent)
    , m_pageType(pageType)
    , m_app(app)
    , m_board(new IDocumentBoard(this))
    , m_imgList(new IImgList(0, this))
    , m_batchFrame(new IBatchFrame(this))
{
    m_batchFrame->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_imgList, 1);
    layout->addWidget(m_board, 3);
}

bool IDocument::isEditing() const
{
    return m_currentPage != 0;
}

void IDocument::switchPage(int pageId)
{
    m_currentPage = pageId;
}

IPdfFrame *IDocument::pdfFrame()
{
    if (!m_pdfFrame)
        m_pdfFrame = new IPdfFrame(m_app, this);
    return m_pdfFrame;
}

void IDocument::batchPrint(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(tr("Batch Print"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&paths](QPrinter *target) {
        g_dialogOpen = true;
        QPainter painter(target);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect page(QPoint(0, 0), target->pageLayout().paintRectPixels(target->resolution()).size());
        for (int i = 0; i < paths.size(); ++i) {
            if (i > 0)
                target->newPage();
            const QPixmap picture = loadLocalPixmap(paths.at(i)).scaled(page.size(), Qt::KeepAspectRatio,
                                                                        Qt::SmoothTransformation);
            painter.drawPixmap((page.width() - picture.width()) / 2, (page.height() - picture.height()) / 2,
                               picture);
        }
        g_dialogOpen = false;
    });
    preview.exec();
}

void IDocument::slDocumentImage(const QImage &image, const QString &path, const QImage &image2, const QString &path2)
{
    m_imgList->appendItem(image, path, image2, path2);
}

void IDocument::slScheduleValue(int)
{
}
