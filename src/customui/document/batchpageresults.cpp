#include "customui/document/batchpageresults.h"

#include "iglobals.h"
#include "iimagetansformthread.h"
#include "ireplacingfile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace {

bool replaceWith(const QString &page, const QString &result)
{
    QFile source(result);
    if (!source.open(QIODevice::ReadOnly)) {
        qDebug() << "batch result unreadable:" << result;
        return false;
    }
    IReplacingFile target(page);
    QFile written(target.path());
    const bool ok = target.isOpen() && written.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    written.write(source.readAll()) == source.size() && written.flush();
    written.close();
    if (ok && QFileInfo::exists(page))
        QFile::setPermissions(target.path(), QFileInfo(page).permissions());
    if (!ok || !target.commit()) {
        qDebug() << "batch result not put in place of" << page;
        return false;
    }
    return true;
}

} // namespace

BatchPageResults replacePagesWithResults(const QList<QStringList> &entries, const QString &folder,
                                         const QList<QStringList> &outputs)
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
            ++results.pages;
            const QString result = planned.at(i).at(j);
            if (outputs.value(i).contains(result) && replaceWith(pages.at(j), result)) {
                ++results.replaced;
                changed = true;
            }
        }
        QList<QImage> thumbnails;
        for (const QString &page : pages) {
            if (changed && !page.isEmpty())
                thumbnails << loadLocalImage(page, QSize(side, side));
        }
        results.thumbnails << thumbnails;
    }
    return results;
}
