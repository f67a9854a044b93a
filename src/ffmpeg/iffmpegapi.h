#ifndef IFFMPEGAPI_H
#define IFFMPEGAPI_H

#include <QObject>

// Recording facade: screen recordings and time-lapse videos.
class IFFmpegApi : public QObject
{
    Q_OBJECT
public:
    static IFFmpegApi *instance();

    // Stops every running recording.
    void closeRecord();

private:
    IFFmpegApi();
};

#endif // IFFMPEGAPI_H
