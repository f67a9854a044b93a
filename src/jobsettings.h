#ifndef JOBSETTINGS_H
#define JOBSETTINGS_H

#include <vector>

#include <QString>

// The settings a job of the processing thread works with, copied in one
// taking of the settings lock when the job begins: a change in the window
// meanwhile reaches the next job, never half of this one, and no text is
// copied while the window assigns it. Output names are made by the namer
// from its own copy, taken with the counter.
struct JobSettings
{
    QString photoPath;
    bool createFolderByDate = false;
    int dpi = 0;
    // The quality setting (0..100), not the encoder's (jpegQuality).
    int compression = 0;
    bool scannerAutoPreview = false;
    int scannerMode = 0;
    int scannerCertificatesMerge = 0;
    bool scannerFillHoles = false;
    bool scannerRemoveBlackBorder = false;

    static JobSettings current();

    // The encoder's JPEG quality: the settings 0..99 onto 40..100, 100 stays 100.
    int jpegQuality() const;
    // The cv::imwrite parameters of a page: the resolution and the JPEG quality.
    std::vector<int> writeParams() const;
    // Where pictures are put: the photo folder, or today's folder in it.
    QString photoDir() const;
};

#endif // JOBSETTINGS_H
