#ifndef PICTURECHECKS_H
#define PICTURECHECKS_H

#include <QStringList>

#include <functional>
#include <vector>

#include "picturefault.h"
#include "picturepages.h"
#include "workahead.h"

// The pictures of a list checked ahead, in order, on worker threads of
// their own while the caller writes the pages before them: a document's
// check costs little more than its slowest page. Without a thread to be
// had, each page is checked when it is asked for.
class PictureChecks
{
public:
    // Work of the caller's that goes with a page's check, done after it on
    // the same thread (a copy of the page, say).
    using AfterCheck = std::function<void(int index, const PictureCheck &check)>;

    explicit PictureChecks(const QStringList &paths, AfterCheck after = AfterCheck());
    // Every page of the files, each checked apart.
    explicit PictureChecks(const PicturePages &pages, AfterCheck after = AfterCheck());
    // (Checks not begun are given up; those under way are waited for.)
    PictureChecks(const PictureChecks &) = delete;
    PictureChecks &operator=(const PictureChecks &) = delete;

    // The check of page index, once it is done.
    PictureCheck check(int index);

private:
    PictureChecks(const QStringList &paths, const QVector<qint64> &directories, AfterCheck after);

    const QStringList m_paths;
    // Of a TIFF's page, where its directory lies; empty: each file's first page.
    const QVector<qint64> m_directories;
    const AfterCheck m_after;
    std::vector<PictureCheck> m_checks;
    // Last: its threads end before what they write to.
    WorkAhead m_ahead;
};

#endif // PICTURECHECKS_H
