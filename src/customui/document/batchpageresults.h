#ifndef BATCHPAGERESULTS_H
#define BATCHPAGERESULTS_H

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

struct BatchReport;

// What became of the checked pages once a page job's results took their
// places.
struct BatchPageResults
{
    int pages = 0;    // pages of the job
    int replaced = 0; // pages whose file now holds their result
    // Per entry: the thumbnails of all its pages when one of them was
    // replaced, else empty (the list keeps the entry's thumbnails).
    QList<QList<QImage>> thumbnails;

    bool complete() const { return replaced == pages; }
};

// Puts each page's own result (the job's planned output path for it, when
// the job wrote it: outputs) in the page's place, through a temporary file
// beside the page renamed over it, keeping the page's permissions. A page
// without a result, or whose file cannot be replaced, stays as it was; the
// latter is noted in report, when given.
BatchPageResults replacePagesWithResults(const QList<QStringList> &entries, const QString &folder,
                                         const QList<QStringList> &outputs, BatchReport *report = nullptr);

#endif // BATCHPAGERESULTS_H
