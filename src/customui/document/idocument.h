#ifndef IDOCUMENT_H
#define IDOCUMENT_H

#include "widgets/ibaseframe.h"

#include <QImage>

class IApplication;
class IBatchFrame;
class IDocumentBoard;
class IImgList;
class IPdfFrame;

// The document workspace (page type 0).
class IDocument : public IBaseFrame
{
    Q_OBJECT
public:
    IDocument(int pageType, IApplication *app, QWidget *parent);

    int pageType() const { return m_pageType; }
    IDocumentBoard *documentBoard() const { return m_board; }
    IImgList *imgList() const { return m_imgList; }
    IBatchFrame *batchFrame() const { return m_batchFrame; }

    // True while an edit page of the workspace is open.
    bool isEditing() const;
    // 0 returns to the list view.
    void switchPage(int pageId);
    // The PDF, TIF and OFD generator, made on first use.
    IPdfFrame *pdfFrame();
    // Print preview of the pictures, one per page; nothing for none.
    void batchPrint(const QStringList &paths);

public slots:
    void slDocumentImage(const QImage &image, const QString &path, const QImage &image2, const QString &path2);
    void slScheduleValue(int percent);

private:
    int m_pageType;
    IApplication *m_app;
    IDocumentBoard *m_board;
    IImgList *m_imgList;
    IBatchFrame *m_batchFrame;
    IPdfFrame *m_pdfFrame = nullptr;
    int m_currentPage = 0;
};

#endif // IDOCUMENT_H
