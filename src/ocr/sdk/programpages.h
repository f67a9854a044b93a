#ifndef PROGRAMPAGES_H
#define PROGRAMPAGES_H

#include <QImage>

#include <map>
#include <mutex>

#include "ocrengine/ocrengine.h"
#include "picturefault.h"
#include "picturepages.h"

// The pages of a run handed to the OCR engine as the program reads them:
// each decoded as the view decodes it (every layout the picture check
// passes, upright by its orientation, transparency laid on white), with the
// resolution the program reads, when the engine recognises it, and let go
// once recognised. The engine never reads a picture file itself; a JPEG
// shown as it is stored also goes with its file's bytes, which a PDF
// carries as they are.
class ProgramPages final : public ocrengine::PageSource
{
public:
    // The run's pages, numbered as in pages.pages(). A page is read to its
    // end whatever a stop: the engine gives up the pages nobody waits for
    // yet, and the page under way finishes.
    explicit ProgramPages(const PicturePages &pages);
    ProgramPages(const ProgramPages &) = delete;
    ProgramPages &operator=(const ProgramPages &) = delete;

    bool ReadPage(int page, ocrengine::PagePixels *pixels) override;
    void DonePage(int page) override;

    // Why page could not be read when the engine asked for it; a check
    // without a fault where the page was read.
    PictureCheck failureOf(int page) const;

private:
    const PicturePages &m_pages;
    mutable std::mutex m_lock;
    struct Held
    {
        QImage picture;
        QByteArray jpeg;
    };
    std::map<int, Held> m_held;
    std::map<int, PictureCheck> m_failures;
};

#endif // PROGRAMPAGES_H
