#include "customui/document/idocument.h"

#include "customui/document/ibatchframe.h"
#include "customui/document/idocumentboard.h"
#include "customui/utils/iimglist.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>

IDocument::IDocument(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent)
    , m_pageType(pageType)
    , m_app(app)
    , m_board(new IDocumentBoard(this))
    , m_imgList(new IImgList(this))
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

void IDocument::slDocumentImage(const QImage &image, const QString &path, const QImage &, const QString &)
{
    auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(image)), path);
    m_imgList->addItem(item);
}

void IDocument::slScheduleValue(int)
{
}
