/*
 * A folder's image files become a slide show: the constructor collects and sorts the paths,
 * frameAt turns a time into an index, and frame loads and letterboxes that picture. Decoding waits
 * until a frame is asked for, and one decoded image is cached, so repeated calls for the same
 * slide skip the disk.
 */
#include "kvscene.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace kvscene {

namespace fs = std::filesystem;

FolderScene::FolderScene(const std::string &dir)
{
    static const char *const kExt[] = {".png", ".jpg", ".jpeg", ".bmp", ".tif", ".tiff"};
    std::error_code ec;
    // The error_code overloads do not throw for filesystem errors, so a folder that cannot be
    // opened leaves the list empty.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char ch) { return char(std::tolower(ch)); });
        if (std::find_if(std::begin(kExt), std::end(kExt), [&](const char *e) { return ext == e; }) !=
            std::end(kExt))
            m_files.push_back(it->path().string());
    }
    std::sort(m_files.begin(), m_files.end());
}

cv::Mat FolderScene::frame(size_t index, cv::Size size)
{
    if (m_files.empty() || size.width <= 0 || size.height <= 0)
        return {};
    // Unreadable files are passed over, so one broken file does not stop the show.
    for (size_t n = 0; n < m_files.size(); ++n) {
        // With three files, index 5 tries 2, then 0, then 1.
        const size_t i = (index + n) % m_files.size();
        if (i != m_cachedIndex) {
            m_cached = cv::imread(m_files[i], cv::IMREAD_COLOR);
            m_cachedIndex = i;
        }
        if (m_cached.empty())
            continue;
        // A 4000 x 3000 picture in 1920 x 1080 gets k = 0.36, becoming 1440 x 1080 with 240 desk
        // columns on either side.
        const double k = std::min(double(size.width) / m_cached.cols, double(size.height) / m_cached.rows);
        const cv::Size fit(std::max(1, int(std::lround(m_cached.cols * k))),
                           std::max(1, int(std::lround(m_cached.rows * k))));
        cv::Mat out(size, CV_8UC3, Lighting().desk);
        cv::Mat roi = out(
            cv::Rect((size.width - fit.width) / 2, (size.height - fit.height) / 2, fit.width, fit.height));
        // roi shares out's pixels and already has the target size and type, so resize writes
        // straight into out.
        cv::resize(m_cached, roi, fit, 0, 0, k < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
        return out;
    }
    return {};
}

cv::Mat FolderScene::frameAt(double t, double secondsEach, cv::Size size)
{
    if (m_files.empty())
        return {};
    const double step = secondsEach > 0 ? secondsEach : 1.0;
    // The wrap is done in double so that a huge t cannot overflow the cast to size_t.
    const double k = std::floor(std::max(0.0, t) / step);
    return frame(size_t(std::fmod(k, double(m_files.size()))), size);
}

} // namespace kvscene
