/*
 * Flattens the file list into one run of pages, with per-file arrays filled in step so a file's
 * index finds its pages.
 */
#include "picturepages.h"

#include "picturefault.h"

PicturePages::PicturePages(const QStringList &files) : m_files(files)
{
    for (int file = 0; file < files.size(); ++file) {
        const TiffPages tiff = tiffPages(files.at(file));
        // Must come before the appends below: the size now is the index of this file's first page.
        m_first << m_pages.size();
        m_count << tiff.count();
        m_complete << tiff.complete;
        if (tiff.directories.isEmpty()) {
            m_pages << Page{file, -1, 0, QSize(), -1};
            continue;
        }
        // A lone page is named by its file alone.
        const bool numbered = tiff.directories.size() > 1 || !tiff.complete;
        for (int i = 0; i < tiff.directories.size(); ++i)
            m_pages << Page{file, tiff.directories.at(i), numbered ? i + 1 : 0, tiff.sizes.at(i),
                            tiff.offsets.at(i)};
    }
}

int PicturePages::counted() const
{
    // A chain broken after two pages counts 3.
    return int(m_pages.size() + m_complete.count(false));
}
