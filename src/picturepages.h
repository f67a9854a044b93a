#ifndef PICTUREPAGES_H
#define PICTUREPAGES_H

#include <QSize>
#include <QStringList>
#include <QVector>

// The pages of a list of picture files, in order, as the documents and text
// recognition carry them: a file's one page, or every page of a TIFF of
// several (tiffPages), each checked, read and named apart. Of a TIFF whose
// chain of pages breaks off, the pages before the break. Only the headers
// of the TIFFs are read.
class PicturePages
{
public:
    struct Page
    {
        int file = 0;       // its file's index in the list
        int directory = -1; // of a TIFF, the directory that holds it; -1 for any other file
        int number = 0;     // from 1 where the file may hold more pages than one; else 0
        QSize size;         // of a TIFF's page, as stored; else empty
        // Of a TIFF, where that directory lies in the file: what the page
        // is checked and read by (TiffPages::offsets); -1 for any other file.
        qint64 directoryAt = -1;
    };

    explicit PicturePages(const QStringList &files);

    const QStringList &files() const { return m_files; }
    const QVector<Page> &pages() const { return m_pages; }
    QString path(int page) const { return m_files.at(m_pages.at(page).file); }
    // The first page of file, and how many it has; every file has one.
    int firstOf(int file) const { return m_first.at(file); }
    int countOf(int file) const { return m_count.at(file); }
    // Whether the chain of the file's pages could be followed to its end.
    bool completeOf(int file) const { return m_complete.at(file); }
    // The pages a report counts: every page, and one more for each chain
    // that breaks off (a page was to follow).
    int counted() const;

private:
    QStringList m_files;
    QVector<Page> m_pages;
    QVector<int> m_first;
    QVector<int> m_count;
    QVector<bool> m_complete;
};

#endif // PICTUREPAGES_H
