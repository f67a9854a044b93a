#ifndef FILTERLIBRARY_H
#define FILTERLIBRARY_H

// FFmpeg's filter and device libraries, loaded when the recorder first opens
// its inputs instead of with the program: with the devices' sound, video and
// speech libraries they are some sixty libraries whose loading every start
// of the program paid for.

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

#include <string>

namespace kvav {

struct FilterLibrary
{
    decltype(&avfilter_get_by_name) getByName = nullptr;
    decltype(&avfilter_inout_alloc) inoutAlloc = nullptr;
    decltype(&avfilter_inout_free) inoutFree = nullptr;
    decltype(&avfilter_graph_alloc) graphAlloc = nullptr;
    decltype(&avfilter_graph_create_filter) graphCreateFilter = nullptr;
    decltype(&avfilter_graph_parse_ptr) graphParse = nullptr;
    decltype(&avfilter_graph_config) graphConfig = nullptr;
    decltype(&avfilter_graph_free) graphFree = nullptr;
    decltype(&av_buffersrc_add_frame_flags) sourceAddFrame = nullptr;
    decltype(&av_buffersink_get_frame) sinkGetFrame = nullptr;

    // Loads both once and registers the input devices (the screen grabber,
    // the sound systems); null when they cannot be loaded, with the reason
    // in *failure.
    static const FilterLibrary *load(std::string *failure = nullptr);
};

} // namespace kvav

#endif // FILTERLIBRARY_H
