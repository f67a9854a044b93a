/*
 * Puts the results of a batch job in the place of the pages they were made from and counts how
 * many went through. For each page the planned output path is looked up among the files the job
 * wrote, and replaceWith copies that file over the page. A failure is reported and the loop goes
 * on with the next page.
 */
#include "customui/document/batchpageresults.h"

#include "batchreport.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "ireplacingfile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace {

// Expects error to be empty on entry: the copy loop runs only while it is, and a text in it at the
// end means failure.
bool replaceWith(const QString &page, const QString &result, QString *error)
{
    QFile source(result);
    if (!source.open(QIODevice::ReadOnly)) {
        qDebug() << "batch result unreadable:" << result;
        *error = source.errorString();
        return false;
    }
    IReplacingFile target(page);
    if (!target.isOpen()) {
        qDebug() << "batch result not put in place of" << page;
        *error = target.errorString();
        return false;
    }
    // Copied a piece at a time: a result of any size, in little memory.
    QFile copy(target.path());
    if (!copy.open(QIODevice::WriteOnly)) {
        *error = copy.errorString();
    } else {
        // Reads up to 4 MiB a turn. An empty piece before the end counts as a read error, since
        // the loop would otherwise never finish.
        while (error->isEmpty() && !source.atEnd()) {
            const QByteArray piece = source.read(qint64(1) << 22);
            if (piece.isEmpty())
                *error = source.errorString();
            else if (copy.write(piece) != piece.size())
                *error = copy.errorString();
        }
        if (error->isEmpty() && (!copy.flush() || copy.size() != source.size()))
            *error = copy.errorString();
        // Closed before the commit, so that the file is complete and no longer held open when it
        // takes the page's place.
        copy.close();
        if (error->isEmpty() && !target.commit())
            *error = target.errorString();
    }
    if (!error->isEmpty()) {
        qDebug() << "batch result not put in place of" << page;
        return false;
    }
    return true;
}

} // namespace

BatchPageResults replacePagesWithResults(const QList<QStringList> &entries, const QString &folder,
                                         const QList<QStringList> &outputs, BatchReport *report)
{
    BatchPageResults results;
    const QList<QStringList> planned = IImageTansformThread::batchOutputPaths(folder, entries);
    const int side = int(150 * g_scale);
    for (int i = 0; i < entries.size(); ++i) {
        const QStringList &pages = entries.at(i);
        bool changed = false;
        for (int j = 0; j < pages.size(); ++j) {
            if (pages.at(j).isEmpty())
                continue;
            // Counted before looking for a result, so a page without one keeps complete() false.
            ++results.pages;
            const QString result = planned.at(i).at(j);
            if (!outputs.value(i).contains(result))
                continue;
            QString error;
            if (replaceWith(pages.at(j), result, &error)) {
                ++results.replaced;
                changed = true;
            } else if (report) {
                report->skip(pages.at(j), BatchReport::NotReplaced, error);
            }
        }
        QList<QImage> thumbnails;
        for (const QString &page : pages) {
            if (changed && !page.isEmpty())
                thumbnails << loadLocalImage(page, QSize(side, side));
        }
        // Added even when empty, to keep the list's indexes equal to those of entries.
        results.thumbnails << thumbnails;
    }
    return results;
}
