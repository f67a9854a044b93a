#include "picturechecks.h"

#include <algorithm>

#include "workerthreads.h"

PictureChecks::PictureChecks(const QStringList &paths, AfterCheck after)
    : m_paths(paths), m_after(std::move(after)), m_checks(size_t(paths.size())),
      m_ahead(int(paths.size()), usableCores(), 0, [this](int index) {
          m_checks[size_t(index)] = checkPictureFile(m_paths.at(index));
          if (m_after)
              m_after(index, m_checks[size_t(index)]);
      })
{}

PictureCheck PictureChecks::check(int index)
{
    m_ahead.take(index);
    return m_checks[size_t(index)];
}
