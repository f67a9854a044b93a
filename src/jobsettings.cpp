/*
 * Copies the global settings into a job's own object under one lock; the other methods then derive
 * the encoder parameters and the output folder from that copy without locking.
 */
#include "jobsettings.h"

#include <mutex>

#include <opencv2/imgcodecs.hpp>

#include "iglobals.h"
#include "isettingslock.h"

JobSettings JobSettings::current()
{
    JobSettings settings;
    std::lock_guard<std::mutex> lock(g_settingsLock);
    settings.photoPath = g_photoPath;
    settings.createFolderByDate = g_createFolderByDate;
    settings.dpi = g_dpiValue;
    settings.compression = g_mjpgCompres;
    settings.scannerAutoPreview = g_scannerAutoPreview;
    settings.scannerMode = g_scannerMode;
    settings.scannerCertificatesMerge = g_scannerCertificatesMerge;
    settings.scannerFillHoles = g_scannerFillHoles;
    settings.scannerRemoveBlackBorder = g_scannerRemoveBlackBorder;
    return settings;
}

int JobSettings::jpegQuality() const
{
    // 20/33 maps the settings 0..99 onto 40..100 (truncated).
    return int(compression * 0.6060606060606061 + 40.0);
}

std::vector<int> JobSettings::writeParams() const
{
    // A flat list of identifier and value pairs, with the same dpi for both axes.
    return {cv::IMWRITE_TIFF_XDPI, dpi, cv::IMWRITE_TIFF_YDPI, dpi, cv::IMWRITE_JPEG_QUALITY, jpegQuality()};
}

QString JobSettings::photoDir() const
{
    return photoDirOf(photoPath, createFolderByDate);
}
