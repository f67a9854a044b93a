#include "batchreport.h"

#include <QDir>
#include <QFileInfo>

void BatchReport::skip(const QString &page, Problem problem, const QString &detail)
{
    skipped << Skipped{page, problem, detail};
}

void BatchReport::skipUnread(const QString &page)
{
    skip(page, QFileInfo(page).isFile() ? Unreadable : Missing);
}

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
    }
    return QString();
}

QString BatchReport::problemsText(int maxListed) const
{
    QStringList lines;
    if (!outputError.isEmpty())
        lines << tr("%1 could not be written: %2").arg(QDir::toNativeSeparators(output), outputError);
    if (!skipped.isEmpty()) {
        lines << tr("%1 of %2 pages could not be processed:").arg(skipped.size()).arg(pages);
        for (int i = 0; i < skipped.size() && i < maxListed; ++i) {
            const Skipped &page = skipped.at(i);
            lines << QStringLiteral("%1 - %2").arg(QFileInfo(page.page).fileName(),
                                                   reasonText(page.problem, page.detail));
        }
        if (skipped.size() > maxListed)
            lines << tr("and %1 more").arg(skipped.size() - maxListed);
    }
    return lines.join('\n');
}
