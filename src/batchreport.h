#ifndef BATCHREPORT_H
#define BATCHREPORT_H

#include <QCoreApplication>
#include <QList>
#include <QMetaType>
#include <QString>

#include "picturefault.h"

// What one batch job did with its pages: the pages it left out and why, and
// whether the document it writes could be written. The job keeps it, not the
// writer, so any writer reports the same way; the processing thread hands it
// to the screens just before the job's last progress value.
struct BatchReport
{
    Q_DECLARE_TR_FUNCTIONS(BatchReport)

public:
    enum Problem {
        Missing,        // the page's file is not there
        Unreadable,     // the file is no picture that can be read
        NotWritten,     // its result could not be written (detail: the reason)
        NotAdded,       // the document's writer did not take it
        NotCopied,      // a copy of it could not be made (detail: the reason)
        NotReplaced,    // its result could not take the page's place (detail: the reason)
        Empty,          // the file holds nothing
        Damaged,        // the picture is cut short or its data damaged
        TooLarge,       // more pixels than any page may have (detail: its size)
        BadName,        // the file's name is not valid text: nothing opens it
        Unopenable,     // the file is there but cannot be opened
        TooLargeBlocks, // stored in blocks too large to read (detail: its size, ';', the block's)
        Unsupported,    // a TIFF's layout that cannot be read (detail: why)
        ManyPages,      // a TIFF of more pages than a page job writes back (detail: how many)
        // A TIFF whose chain of pages breaks off (detail: the pages before
        // the break): a page job leaves it as it is ...
        BrokenPages,
        // ... and a document lacks the pages past the break.
        PagesCutOff,
        // Of a TIFF of several pages (detail: how many), the first only
        // was converted.
        LaterPagesLeftOut,
        NoMemory,     // no memory to decode it (detail: its size)
        NotProcessed, // the job's work on it failed (detail: the reason)
        // Text recognition does not take it (detail: its size, ';', the
        // longest side recognition takes, where a side is longer; else empty).
        NotRecognised,
        UnsupportedJpeg // a JPEG or BMP coded as no decoder here reads (detail: what kind)
    };
    struct Skipped
    {
        QString page;
        Problem problem = Unreadable;
        QString detail;
        // The page of a TIFF of several that this is about, from 1; 0: the file.
        int number = 0;
    };

    int pages = 0;          // pages the job was given, and one for each break in a chain of pages
    QList<Skipped> skipped; // in page order
    // Pages written without part of what their files held beside their
    // pixels (detail: what was left out and why), in page order.
    QList<Skipped> partial;
    QString output;      // the document (or folder) the job writes; empty for page jobs
    QString outputError; // why that document could not be written; empty when it was
    bool stopped = false;
    // Of a stopped document kept with the pages written before the stop
    // (a PDF): how many it holds; -1 when none was kept.
    int keptPages = -1;

    // Of a TIFF of several pages, number names the page (from 1).
    void skip(const QString &page, Problem problem, const QString &detail = QString(), int number = 0);
    // A page that could not be read, with the reason the picture check
    // gives (the file is missing, empty, no picture, ...); of a TIFF, the
    // page whose directory lies at directoryAt, named by number.
    void skipUnread(const QString &page, int number = 0, qint64 directoryAt = -1);
    // Whether the page's picture reads whole (checkPictureFile); when it
    // does not, the page is noted as skipped with the reason. Documents
    // check every page with it before writing it, so a page that cannot be
    // read, is damaged or too large is left out of every format alike.
    bool checkPicture(const QString &page);
    // The same with the page's check made already.
    bool checkPicture(const QString &page, const PictureCheck &check, int number = 0);
    // Of a TIFF of more pages than the job took (the first of them), or of
    // one whose chain of pages breaks off, what was left out: count pages
    // it has (tiffPages), complete its chain.
    void noteLeftOutPages(const QString &page, int count, bool complete);
    // The page was written, but without what detail says.
    void leftOut(const QString &page, const QString &detail);
    // Every page done whole and the document, if any, written.
    bool complete() const
    {
        return !stopped && skipped.isEmpty() && partial.isEmpty() && outputError.isEmpty();
    }
    // The pages the skipped entries stand for (a break in a chain of pages
    // stands for one: the pages past it are not known).
    int skippedPages() const;
    // The breaks in chains of pages among the skipped entries, and the
    // pages found: those given without the one each break counts.
    int chainBreaks() const;
    int foundPages() const { return pages - chainBreaks(); }
    // For the user: the document that could not be written, and the pages
    // left out, each with its reason: maxListed of them a line each, the
    // rest a line per reason. Empty when the job is complete.
    QString problemsText(int maxListed = 10) const;
    // The same led by the document's fate when it was written all the same;
    // empty when the job is complete.
    QString outcomeText() const;
    // Of a stopped job that kept its document with the pages written so far
    // (keptPages), that it did, for the user: the document is partial.
    // Empty for any other job.
    QString stoppedText() const;
    static QString reasonText(Problem problem, const QString &detail);
    // The file's name, and the page's number in a TIFF of several.
    static QString nameOf(const Skipped &page);
    // The output error of a document none of whose pages could be read.
    static QString noPagesRead();
};

Q_DECLARE_METATYPE(BatchReport)

#endif // BATCHREPORT_H
