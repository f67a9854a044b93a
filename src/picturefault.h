#ifndef PICTUREFAULT_H
#define PICTUREFAULT_H

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// What keeps a picture file from going whole into a document. A JPEG is
// decoded to its end at an eighth of its size: every block is still read, so
// data cut short or damaged shows, at a fraction of a full decode's cost.
// Other kinds are checked by their header; their decoders refuse damaged
// data themselves.
enum class PictureFault { None, Missing, Empty, NotPicture, Damaged };
PictureFault pictureFault(const QString &path);

// The pictures of a list checked ahead, in order, on worker threads of
// their own while the caller writes the pages before them: a document's
// check costs little more than its slowest page.
class PictureChecks
{
public:
    explicit PictureChecks(const QStringList &paths);
    // Checks not begun are given up; those under way are waited for.
    ~PictureChecks();
    PictureChecks(const PictureChecks &) = delete;
    PictureChecks &operator=(const PictureChecks &) = delete;

    // The fault of page index, once its check is done.
    PictureFault fault(int index);

private:
    void run();

    const QStringList m_paths;
    std::vector<PictureFault> m_faults;
    std::vector<bool> m_done;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::atomic<int> m_next{0};
    std::atomic<bool> m_cancel{false};
    std::vector<std::thread> m_workers;
};

#endif // PICTUREFAULT_H
