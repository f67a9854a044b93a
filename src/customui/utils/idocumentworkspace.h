#ifndef IDOCUMENTWORKSPACE_H
#define IDOCUMENTWORKSPACE_H

#include <QStringList>

class IImgList;

// What the camera screens and the panels need of the document workspace:
// whether it edits, its PDF dialog and print preview for a strip's pictures,
// and its page list. The workspace implements it; the others reach it
// through the application and never name the workspace's screen.
class IDocumentWorkspace
{
public:
    virtual ~IDocumentWorkspace() = default;

    // True while an edit page of the workspace is open.
    virtual bool isEditing() const = 0;
    // The workspace's PDF, TIF and OFD dialog is on the screen.
    virtual bool pdfDialogVisible() const = 0;
    // Opens that dialog for the pictures.
    virtual void composePdf(const QStringList &paths) = 0;
    // Print preview of the pictures, one per page; nothing for none.
    virtual void batchPrint(const QStringList &paths) = 0;
    virtual IImgList *imgList() const = 0;
};

#endif // IDOCUMENTWORKSPACE_H
