#ifndef URLRECORDER_H
#define URLRECORDER_H

// Records what the program opens with the desktop services instead of
// starting a viewer: every local path handed to QDesktopServices::openUrl.
// List this header among the test's sources so that it is moc'ed.

#include <functional>

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace kvtest {

class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler("file"); }

    QStringList opened;
    // Runs at each opening, for what the test wants to see at that moment.
    std::function<void(const QString &)> onOpen;

public slots:
    void open(const QUrl &url)
    {
        opened << url.toLocalFile();
        if (onOpen)
            onOpen(opened.last());
    }
};

} // namespace kvtest

#endif // URLRECORDER_H
