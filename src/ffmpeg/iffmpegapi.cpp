#include "ffmpeg/iffmpegapi.h"

IFFmpegApi::IFFmpegApi() = default;

IFFmpegApi *IFFmpegApi::instance()
{
    static IFFmpegApi api;
    return &api;
}

void IFFmpegApi::closeRecord()
{
}
