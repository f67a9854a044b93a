#ifndef IDOCUMENT_H
#define IDOCUMENT_H

#include "batchreport.h"
#include "customui/utils/idocumentworkspace.h"
#include "widgets/ibaseframe.h"

#include <QImage>
#include <QStringList>

class IApplication;
class IBackupFrame;
class IBatchFrame;
class IDocumentBoard;
class IDocumentRightBar;
class IImgList;
class IJumpFrame;
class IOcrFrame;
class IPdfFrame;
class QLabel;
class QPrinter;

// The document workspace (page type 0), the start screen: the list of
// captured and imported pages, the board with the current entry and the
// right bar with the home panel and the tool pages that edit the checked
// pages in batches. Owns the PDF/TIF/OFD generator and the OCR dialog.
class IDocument : public IBaseFrame, public IDocumentWorkspace
{
    Q_OBJECT
public:
    IDocument(int pageType, IApplication *app, QWidget *parent);
    ~IDocument() override;

    int pageType() const { return m_pageType; }
    IDocumentBoard *documentBoard() const { return m_board; }
    IImgList *imgList() const override { return m_list; }
    IDocumentRightBar *rightBar() const { return m_rightBar; }
    IBatchFrame *batchFrame() const;
    QWidget *header() const { return m_header; }

    // True while an edit page of the workspace is open.
    bool isEditing() const override;
    // Opens tool page id (0 the home panel, 5 prints the checked pages).
    void switchPage(int id);
    void setEditMode(bool on);
    // The open tool page, -1 without a right bar.
    int currentToolPage() const;
    // Print preview of the pictures, one per page; nothing for none. Pages
    // that cannot be read are left out and named first, as from every
    // document; with none readable nothing is printed and the user is told.
    void batchPrint(const QStringList &paths) override;
    // One picture per printer page, fitted and centred; a picture that
    // cannot be read gets no page.
    static void paintPrintPages(QPrinter *printer, const QStringList &paths);
    // The PDF, TIF and OFD generator, made on first use.
    IPdfFrame *pdfFrame();
    bool pdfDialogVisible() const override;
    void composePdf(const QStringList &paths) override;
    // The text recognition dialog, made on first use.
    IOcrFrame *ocrFrame();
    // Hands the files to the processing thread, which copies them in.
    void importFiles(const QStringList &files);
    // Copies the unedited checked pages into a dated backup folder.
    void backupPictures();
    // Backs up the checked pages, or asks first, as g_backupPhoto says.
    void offerBackup();
    void setCountLabels(int checked, int total);
    void updateCountLabels();
    void onListItemButton(bool checked, const QVariant &id);
    // What the processing thread's last batch job did; it comes just before
    // the job's last progress value.
    const BatchReport &lastBatchReport() const { return m_batchReport; }

public slots:
    void slImgListButtonClick(bool checked, QVariant id);
    void slDocumentImage(const QImage &image, const QString &path, const QImage &image2,
                         const QString &path2);
    void slScheduleValue(int value);
    void slBatchReport(const BatchReport &report);
    void hideFrames();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *createHeader();
    void openCaptureScreen();
    void replaceByScan();
    void insertByScan();
    void replaceByFile();
    void insertFiles();

    int m_pageType;
    bool m_firstShow = true;
    // The backup has been offered in this edit session.
    bool m_backupOffered = false;
    QLabel *m_checkedLabel = nullptr;
    QLabel *m_totalLabel = nullptr;
    QWidget *m_header = nullptr;
    IImgList *m_list = nullptr;
    IOcrFrame *m_ocrFrame = nullptr;
    IPdfFrame *m_pdfFrame = nullptr;
    IJumpFrame *m_jumpFrame = nullptr;
    IBackupFrame *m_backupFrame = nullptr;
    IDocumentBoard *m_board = nullptr;
    IDocumentRightBar *m_rightBar = nullptr;
    IApplication *m_app;
    BatchReport m_batchReport;
};

#endif // IDOCUMENT_H
