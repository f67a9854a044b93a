/*
 * Opens FFmpeg's filter and device libraries at run time and fills a table of function pointers
 * from them, once for the process. The table is handed out only when both libraries opened and
 * each symbol was found, so its users need not check single entries for null.
 */
#include "ffmpeg/filterlibrary.h"

#include <mutex>

#include <dlfcn.h>

namespace kvav {

namespace {

// For a major version of 9, "avfilter" becomes "libavfilter.so.9". Taking the major from the
// headers keeps the loaded functions in line with the signatures the table declares.
#define KV_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)

// The library names the headers were built against.
const char kFilterName[] = KV_SONAME("avfilter", LIBAVFILTER_VERSION_MAJOR);
const char kDeviceName[] = KV_SONAME("avdevice", LIBAVDEVICE_VERSION_MAJOR);

template <typename Function>
bool resolve(void *library, const char *name, Function *function, std::string *missing)
{
    *function = reinterpret_cast<Function>(dlsym(library, name));
    // Only the first missing name is kept, for the error text.
    if (!*function && missing->empty())
        *missing = name;
    return *function != nullptr;
}

struct Loaded
{
    FilterLibrary functions;
    bool ok = false;
    std::string failure;
};

Loaded loadLibraries()
{
    Loaded loaded;
    // Kept for the life of the process: filter graphs may live until its end.
    void *filter = dlopen(kFilterName, RTLD_NOW | RTLD_LOCAL);
    // Tried only after the first library opened, so dlerror below tells of the one that failed.
    void *device = filter ? dlopen(kDeviceName, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!filter || !device) {
        const char *error = dlerror();
        loaded.failure = error ? error : "cannot load FFmpeg's filter and device libraries";
        return loaded;
    }
    FilterLibrary &f = loaded.functions;
    std::string missing;
    decltype(&avdevice_register_all) registerDevices = nullptr;
    resolve(device, "avdevice_register_all", &registerDevices, &missing);
    resolve(filter, "avfilter_get_by_name", &f.getByName, &missing);
    resolve(filter, "avfilter_inout_alloc", &f.inoutAlloc, &missing);
    resolve(filter, "avfilter_inout_free", &f.inoutFree, &missing);
    resolve(filter, "avfilter_graph_alloc", &f.graphAlloc, &missing);
    resolve(filter, "avfilter_graph_create_filter", &f.graphCreateFilter, &missing);
    resolve(filter, "avfilter_graph_parse_ptr", &f.graphParse, &missing);
    resolve(filter, "avfilter_graph_config", &f.graphConfig, &missing);
    resolve(filter, "avfilter_graph_free", &f.graphFree, &missing);
    resolve(filter, "av_buffersrc_add_frame_flags", &f.sourceAddFrame, &missing);
    resolve(filter, "av_buffersink_get_frame", &f.sinkGetFrame, &missing);
    // Checked before registerDevices is called, since that pointer may be null too.
    if (!missing.empty()) {
        loaded.failure = "FFmpeg's filter or device library lacks " + missing;
        return loaded;
    }
    registerDevices();
    loaded.ok = true;
    return loaded;
}

} // namespace

const FilterLibrary *FilterLibrary::load(std::string *failure)
{
    static std::once_flag once;
    static Loaded loaded;
    // Threads that come meanwhile wait for the first load. A failure is kept as well: later calls
    // return null without trying again.
    std::call_once(once, [] { loaded = loadLibraries(); });
    if (!loaded.ok && failure)
        *failure = loaded.failure;
    return loaded.ok ? &loaded.functions : nullptr;
}

} // namespace kvav
