/*
 * Gathers what a batch job could not do with its pages and words it for the user. The picture
 * check and the job's own calls end in two lists: skipped for pages left out, partial for pages
 * written with something lacking. Entries hold a problem and a raw detail, with two values joined
 * by a semicolon where a reason needs both; reasonText turns them into sentences when a text is
 * asked for. The counts and texts read the lists, pages and the output fields without changing
 * them, so these must be filled in first.
 */
#include "batchreport.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

void BatchReport::skip(const QString &page, Problem problem, const QString &detail, int number)
{
    skipped << Skipped{page, problem, detail, number};
}

void BatchReport::leftOut(const QString &page, const QString &detail)
{
    // The problem is a mere filler here: problemsText prints the detail of a partial entry as it
    // is, without reasonText.
    partial << Skipped{page, NotProcessed, detail, 0};
}

// checkPicture notes the page itself when the check finds a fault, so the plain Unreadable entry
// is added just when it returns true, and the page is not noted twice.
void BatchReport::skipUnread(const QString &page, int number, qint64 directoryAt)
{
    // The check's reason where it has one, so a page reads the same in
    // every message; else the reader refused what the check let through.
    if (checkPicture(page, checkPictureFile(page, nullptr, QSize(), Qt::KeepAspectRatio, directoryAt),
                     number))
        skip(page, Unreadable, QString(), number);
}

bool BatchReport::checkPicture(const QString &page)
{
    return checkPicture(page, checkPictureFile(page));
}

bool BatchReport::checkPicture(const QString &page, const PictureCheck &check, int number)
{
    // There is no default branch: a fault value without a case here would return false and leave
    // no entry to explain the skipped page.
    switch (check.fault) {
    case PictureFault::None:
        return true;
    case PictureFault::Missing:
        skip(page, Missing, QString(), number);
        break;
    case PictureFault::Empty:
        skip(page, Empty, QString(), number);
        break;
    case PictureFault::NotPicture:
        skip(page, Unreadable, QString(), number);
        break;
    case PictureFault::Damaged:
        skip(page, Damaged, QString(), number);
        break;
    case PictureFault::TooLarge:
        // One fault covers three reasons, and the order decides: lack of memory comes before the
        // block size, which counts when the check filled it in. A picture of 20000 x 30000 in
        // blocks of 16384 x 16384 gives the detail "20000 x 30000;16384 x 16384", which reasonText
        // splits at the semicolon.
        if (check.noMemory)
            skip(page, NoMemory, QStringLiteral("%1 x %2").arg(check.size.width()).arg(check.size.height()),
                 number);
        else if (check.block.isEmpty())
            skip(page, TooLarge, QStringLiteral("%1 x %2").arg(check.size.width()).arg(check.size.height()),
                 number);
        else
            skip(page, TooLargeBlocks,
                 QStringLiteral("%1 x %2;%3 x %4")
                     .arg(check.size.width())
                     .arg(check.size.height())
                     .arg(check.block.width())
                     .arg(check.block.height()),
                 number);
        break;
    case PictureFault::Unsupported:
        // A JPEG or BMP kind named by the check decides the wording; without one the fault is told
        // as a TIFF layout.
        if (check.jpeg != UnreadJpeg::None || check.bmp != UnreadBmp::None)
            skip(page, UnsupportedJpeg, unreadPictureText(check), number);
        else
            skip(page, Unsupported, tiffLayoutText(check.layout), number);
        break;
    case PictureFault::Stopped:
        skip(page, Unreadable, QString(), number);
        break;
    case PictureFault::BadName:
        skip(page, BadName, QString(), number);
        break;
    case PictureFault::Unopenable:
        skip(page, Unopenable, QString(), number);
        break;
    }
    return false;
}

void BatchReport::noteLeftOutPages(const QString &page, int count, bool complete)
{
    // Both entries can arise for one file: a count of 5 with a broken chain adds LaterPagesLeftOut
    // and PagesCutOff, each with the detail 5.
    if (count > 1)
        skip(page, LaterPagesLeftOut, QString::number(count));
    if (!complete)
        skip(page, PagesCutOff, QString::number(count));
}

int BatchReport::skippedPages() const
{
    int count = 0;
    // A LaterPagesLeftOut entry stands for the file's pages but the first, so a detail of 5 adds
    // 4; its detail must therefore be a bare number. Other entries add one.
    for (const Skipped &page : skipped)
        count += page.problem == LaterPagesLeftOut ? page.detail.toInt() - 1 : 1;
    return count;
}

int BatchReport::chainBreaks() const
{
    return int(std::count_if(skipped.begin(), skipped.end(),
                             [](const Skipped &page) { return page.problem == PagesCutOff; }));
}

// The sentence is built at the time of the call, in the language installed then. problemsText also
// compares the results to group entries, so the same problem with the same detail must give the
// same text.
QString BatchReport::reasonText(Problem problem, const QString &detail)
{
    switch (problem) {
    case Missing:
        return tr("the file does not exist");
    case Unreadable:
        return tr("the file cannot be read as a picture");
    case NotWritten:
        return tr("its result could not be written: %1").arg(detail);
    case NotAdded:
        return tr("it could not be added to the document");
    case NotCopied:
        return tr("it could not be copied: %1").arg(detail);
    case NotReplaced:
        return tr("its result could not replace it: %1").arg(detail);
    case Empty:
        return tr("the file is empty");
    case Damaged:
        return tr("the picture is damaged or incomplete");
    case TooLarge:
        return tr("the picture is too large: %1 pixels").arg(detail);
    case BadName:
        return tr("the file's name is not valid text on this system");
    case Unopenable:
        return tr("the file cannot be opened");
    case TooLargeBlocks:
        return tr("the picture (%1 pixels) is stored in blocks too large to read: %2 pixels")
            .arg(detail.section(';', 0, 0), detail.section(';', 1, 1));
    case Unsupported:
        return tr("this TIFF's layout cannot be read: %1").arg(detail);
    case UnsupportedJpeg:
        return tr("the picture is %1, which is not supported").arg(detail);
    case ManyPages:
        return tr("it is a TIFF of %1 pages and is left as it is: this job changes single pages only")
            .arg(detail);
    case BrokenPages:
        return tr("the chain of its pages breaks off after page %1, so its later pages cannot be read, "
                  "and it is left as it is: this job changes single pages only")
            .arg(detail);
    case PagesCutOff:
        return tr("its pages after page %1 cannot be read: the chain of its pages breaks off there")
            .arg(detail);
    case LaterPagesLeftOut:
        // At two pages the general sentence would read "pages 2 to 2", so that case has its own.
        return detail.toInt() == 2
                   ? tr("it is a TIFF of 2 pages: page 2 is left out, as only a file's first page is converted")
                   : tr("it is a TIFF of %1 pages: pages 2 to %1 are left out, as only a file's first page is "
                        "converted")
                         .arg(detail);
    case NoMemory:
        return tr("the picture (%1 pixels) does not fit in the memory there is").arg(detail);
    case NotProcessed:
        return tr("it could not be processed: %1").arg(detail);
    case NotRecognised:
        if (detail.isEmpty())
            return tr("text recognition could not read it");
        // The detail holds the size first and the limit second, while the sentence names the limit
        // first, so the sections are taken in reverse: "9000 x 4000;8000" reads as a limit of 8000
        // and a picture of 9000 x 4000.
        return tr("text recognition cannot read a picture with a side of more than %1 pixels: this one is %2 pixels")
            .arg(detail.section(';', 1, 1), detail.section(';', 0, 0));
    }
    // Reached just for a value outside the enumeration, as each of its members returns above.
    return QString();
}

QString BatchReport::nameOf(const Skipped &page)
{
    const QString name = QFileInfo(page.page).fileName();
    return page.number > 0 ? tr("%1, page %2").arg(name).arg(page.number) : name;
}

QString BatchReport::noPagesRead()
{
    // The text is filed under another class's translation context; with a different context string
    // the lookup would miss it and show the English text.
    return QCoreApplication::translate("IImageTansformThread", "none of its pages could be read");
}

QString BatchReport::outcomeText() const
{
    if (complete())
        return QString();
    // The line saying that the document was saved needs one that was written to its end. A stopped
    // job, an output error or a job without a document gets the problems alone.
    if (stopped || !outputError.isEmpty() || output.isEmpty())
        return problemsText();
    return tr("%1 was saved.").arg(QDir::toNativeSeparators(output)) + '\n' + problemsText();
}

QString BatchReport::stoppedText() const
{
    if (!stopped || keptPages < 0 || output.isEmpty())
        return QString();
    return tr("The export was stopped: %1 was saved with only the pages written before the stop (%2 of %3).")
        .arg(QDir::toNativeSeparators(output))
        .arg(keptPages)
        .arg(foundPages());
}

QString BatchReport::problemsText(int maxListed) const
{
    QStringList lines;
    if (!outputError.isEmpty())
        lines << tr("%1 could not be written: %2").arg(QDir::toNativeSeparators(output), outputError);
    if (!skipped.isEmpty()) {
        // How many pages lie past a break in a TIFF's chain is not known:
        // the count is of the pages found, and those are said apart.
        const int breaks = chainBreaks();
        // Each break adds one to skippedPages and one to pages, so it is taken off both: with 10
        // in pages and three one-page entries, one of them a break, the heading says 2 of 9.
        const int known = skippedPages() - breaks;
        if (breaks == 0)
            lines << tr("%1 of %2 pages could not be processed:").arg(known).arg(pages);
        else if (known > 0)
            lines << tr("%1 of %2 pages could not be processed, nor could those past a break in a chain of "
                        "pages:")
                         .arg(known)
                         .arg(foundPages());
        else
            lines << tr("The pages past a break in a chain of pages could not be read:");
        for (int i = 0; i < skipped.size() && i < maxListed; ++i) {
            const Skipped &page = skipped.at(i);
            lines << QStringLiteral("%1 - %2").arg(nameOf(page), reasonText(page.problem, page.detail));
        }
        if (skipped.size() > maxListed) {
            // Every page is still named: the rest share a line per reason.
            lines << tr("and %1 more").arg(skipped.size() - maxListed);
            // The two lists run in parallel, in the order the reasons first appear. Reasons are
            // matched by their finished text, so two pictures too large by different sizes still
            // get separate lines.
            QStringList reasons;
            QList<QStringList> names;
            for (int i = maxListed; i < skipped.size(); ++i) {
                const QString reason = reasonText(skipped.at(i).problem, skipped.at(i).detail);
                int at = reasons.indexOf(reason);
                if (at < 0) {
                    at = reasons.size();
                    reasons << reason;
                    names << QStringList();
                }
                names[at] << nameOf(skipped.at(i));
            }
            for (int r = 0; r < reasons.size(); ++r)
                lines << QStringLiteral("%1 - %2").arg(names.at(r).join(QStringLiteral(", ")), reasons.at(r));
        }
    }
    if (!partial.isEmpty()) {
        lines << tr("%1 of %2 pages were written without part of what their files held:")
                     .arg(partial.size())
                     .arg(foundPages());
        for (int i = 0; i < partial.size(); ++i) {
            // Unlike the skipped pages, the partial ones past maxListed are counted but not named.
            if (i == maxListed) {
                lines << tr("and %1 more").arg(partial.size() - maxListed);
                break;
            }
            lines << QStringLiteral("%1 - %2").arg(nameOf(partial.at(i)), partial.at(i).detail);
        }
    }
    // The stopped flag adds no line of its own, so a stopped job with nothing else noted gives an
    // empty text.
    return lines.join('\n');
}
