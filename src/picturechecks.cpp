/*
 * Runs checkPictureFile for each listed page as a job of m_ahead, which fills that page's slot in
 * m_checks; check() takes the job, then copies the slot out.
 */
#include "picturechecks.h"

#include <algorithm>

#include "workerthreads.h"

namespace {

QStringList pagePaths(const PicturePages &pages)
{
    QStringList paths;
    for (int i = 0; i < pages.pages().size(); ++i)
        paths << pages.path(i);
    return paths;
}

// In the order of pagePaths, so that one index finds a page's path and its directory.
QVector<qint64> pageDirectories(const PicturePages &pages)
{
    QVector<qint64> directories;
    for (const PicturePages::Page &page : pages.pages())
        directories << page.directoryAt;
    return directories;
}

} // namespace

PictureChecks::PictureChecks(const QStringList &paths, AfterCheck after)
    : PictureChecks(paths, QVector<qint64>(), std::move(after))
{}

PictureChecks::PictureChecks(const PicturePages &pages, AfterCheck after)
    : PictureChecks(pagePaths(pages), pageDirectories(pages), std::move(after))
{}

PictureChecks::PictureChecks(const QStringList &paths, const QVector<qint64> &directories, AfterCheck after)
    : m_paths(paths), m_directories(directories), m_after(std::move(after)), m_checks(size_t(paths.size())),
      m_ahead(int(paths.size()), usableCores(), 0, [this](int index) {
          // Each job writes only its own slot of a vector sized beforehand. With no directories
          // given, value() yields -1: the file's first page.
          m_checks[size_t(index)] = checkPictureFile(m_paths.at(index), nullptr, QSize(), Qt::KeepAspectRatio,
                                                     m_directories.value(index, -1));
          if (m_after)
              m_after(index, m_checks[size_t(index)]);
      })
{}

PictureCheck PictureChecks::check(int index)
{
    // Before the slot is read, since its job may still be writing it.
    m_ahead.take(index);
    return m_checks[size_t(index)];
}
