// The filter graph with its media control and video window, and the capture
// graph builder.
#include "graphinternal.h"

#include <algorithm>

namespace kvcap {
namespace detail {

// Keeps a set of filters, joins their pins and starts or stops the capture devices among them. A
// builder finds free pins and hands them to connect, which settles the media type for both ends;
// run then starts each capture stream and stop ends it. Media control and video window objects are
// thin wrappers that share ownership of the graph, so state lives in the graph and outlasts a
// wrapper. Pins, names and membership are guarded by the recursive topology() lock. Filters must
// be added before their pins can be connected, and connections are made while the graph is
// stopped.
class GraphImpl : public GraphBuilder, public std::enable_shared_from_this<GraphImpl> {
public:
    ~GraphImpl() override { stopAll(FilterState::Stopped); }

    HResult queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out) override;
    HResult addFilter(const std::shared_ptr<BaseFilter>& filter, const std::wstring& name) override
    {
        auto f = std::dynamic_pointer_cast<FilterImpl>(filter);
        if (!f)
            return E_POINTER;
        // The registry check runs before anything is changed, so a failure here leaves both graph
        // and filter as they were.
        const HResult hr = Registry::instance().check(FailPoint::AddFilter, f->devicePath());
        if (failed(hr))
            return hr;
        std::lock_guard<std::recursive_mutex> lock(topology());
        // A filter belongs to one graph at a time, so adding it twice, to this graph or another,
        // is refused. The link back is weak: once its old graph is destroyed, a filter can be
        // added again.
        if (!f->m_graph.expired())
            return E_INVALIDARG;
        std::wstring unique = name;
        // Names stay unique so that findFilterByName has one answer. With "Grabber" and "Grabber
        // 1" already present, adding "Grabber" tries n = 1, finds it taken, and settles on
        // "Grabber 2".
        for (int n = 1; nameTaken(unique); ++n)
            unique = name + L" " + std::to_wstring(n);
        f->m_name = unique;
        f->m_graph = shared_from_this();
        // A filter that joins late takes over the graph's present state. This copies the state but
        // starts no stream; streams are started by run().
        f->m_state = m_state.load();
        m_filters.push_back(f);
        return S_OK;
    }
    HResult removeFilter(const std::shared_ptr<BaseFilter>& filter) override
    {
        auto f = std::dynamic_pointer_cast<FilterImpl>(filter);
        if (!f)
            return E_POINTER;
        {
            std::lock_guard<std::recursive_mutex> lock(topology());
            auto it = std::find(m_filters.begin(), m_filters.end(), f);
            if (it == m_filters.end())
                return E_NOT_IN_GRAPH;
            for (const auto& p : f->m_pins) {
                if (auto peer = p->m_peer.lock()) {
                    // The peer is cleared only if it still points back here. disconnect() clears
                    // one end, so the peer may since have been joined to another pin, and that
                    // newer connection must survive.
                    if (peer->m_peer.lock() == p)
                        peer->m_connected = false, peer->m_peer.reset();
                }
                p->m_connected = false;
                p->m_peer.reset();
            }
            // The local f still owns the filter after the erase, so its fields can be reset here
            // and its stream stopped further down.
            m_filters.erase(it);
            f->m_graph.reset();
            f->m_name.clear();
            f->m_state = FilterState::Stopped;
        }
        // The stream is stopped after this function's lock is released and the filter has already
        // left the graph. No registry check can hold up a removal.
        if (f->kind() == FilterImpl::Kind::Capture)
            std::static_pointer_cast<CaptureFilterImpl>(f)->stopStreaming();
        return S_OK;
    }
    HResult findFilterByName(const std::wstring& name, std::shared_ptr<BaseFilter>* filter) override
    {
        if (!filter)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(topology());
        for (const auto& f : m_filters)
            if (f->m_name == name) {
                *filter = f;
                return S_OK;
            }
        // On a miss the caller's pointer is cleared, so a filter left over from an earlier search
        // cannot be taken for the result.
        filter->reset();
        return E_NOT_FOUND;
    }
    HResult enumFilters(std::vector<std::shared_ptr<BaseFilter>>* filters) override
    {
        if (!filters)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(topology());
        filters->assign(m_filters.begin(), m_filters.end());
        return S_OK;
    }
    HResult connect(const std::shared_ptr<Pin>& out, const std::shared_ptr<Pin>& in) override;
    // Clears just the pin it is given; the other end still counts as connected until it is passed
    // in too. Until then connect() refuses that other pin with E_ALREADY_CONNECTED. A pin that is
    // not connected gives S_FALSE, which is not a failure.
    HResult disconnect(const std::shared_ptr<Pin>& pin) override
    {
        auto p = std::dynamic_pointer_cast<PinImpl>(pin);
        if (!p)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(topology());
        if (!contains(p->owner()))
            return E_NOT_IN_GRAPH;
        if (!p->m_connected)
            return S_FALSE;
        p->m_connected = false;
        p->m_peer.reset();
        return S_OK;
    }

    // The caller must hold topology(), since m_filters is read without locking here. A null filter
    // is never contained, which is how connect() and disconnect() turn away a pin whose owner is
    // gone.
    bool contains(const std::shared_ptr<FilterImpl>& f) const
    {
        return f && std::find(m_filters.begin(), m_filters.end(), f) != m_filters.end();
    }

    // Checks every capture filter first and starts streams afterwards, so a missing device is
    // reported before any stream has been started or any state changed.
    HResult run()
    {
        // Works on a copy of the list, so topology() is not held by this function while devices
        // are checked and started, and the shared pointers keep the filters alive meanwhile.
        std::vector<std::shared_ptr<CaptureFilterImpl>> captures = captureFilters();
        for (const auto& c : captures) {
            const HResult hr = Registry::instance().check(FailPoint::Run, c->devicePath());
            if (failed(hr))
                return hr;
            if (!c->device()->attached())
                return E_DEVICE_REMOVED;
        }
        // Without a capture filter the loop above checks nothing, so the Run fail point is
        // consulted once here without a device path.
        if (captures.empty()) {
            const HResult hr = Registry::instance().check(FailPoint::Run);
            if (failed(hr))
                return hr;
        }
        // The state changes before the first stream starts, so startStreaming() already finds its
        // filter marked as running. If a start fails, stopAll() below takes the state back to
        // Stopped.
        setState(FilterState::Running);
        for (const auto& c : captures) {
            const HResult hr = c->startStreaming();
            if (failed(hr)) {
                // A device that cannot stream (gone, or busy with another
                // program) leaves the whole graph stopped.
                stopAll(FilterState::Stopped);
                return hr;
            }
        }
        return S_OK;
    }
    // Serves both pause and stop: streaming ends either way, and the two differ only in the state
    // left behind. All the checks come before the first stream is stopped, so a failing check
    // leaves the graph running as it was.
    HResult stop(FilterState to)
    {
        for (const auto& c : captureFilters()) {
            const HResult hr = Registry::instance().check(FailPoint::Stop, c->devicePath());
            if (failed(hr))
                return hr;
        }
        stopAll(to);
        return S_OK;
    }
    FilterState state() const { return m_state.load(); }

    std::atomic<bool> m_visible{false};
    std::atomic<intptr_t> m_owner{0};

private:
    bool nameTaken(const std::wstring& name) const
    {
        for (const auto& f : m_filters)
            if (f->m_name == name)
                return true;
        return false;
    }
    // Returns owning pointers gathered under the lock, so callers can use the filters after it is
    // released, even if one is removed from the graph in between.
    std::vector<std::shared_ptr<CaptureFilterImpl>> captureFilters()
    {
        std::vector<std::shared_ptr<CaptureFilterImpl>> out;
        std::lock_guard<std::recursive_mutex> lock(topology());
        for (const auto& f : m_filters)
            if (f->kind() == FilterImpl::Kind::Capture)
                out.push_back(std::static_pointer_cast<CaptureFilterImpl>(f));
        return out;
    }
    // Graph and filters change state under one lock, so code holding topology() does not see them
    // disagree halfway through.
    void setState(FilterState s)
    {
        std::lock_guard<std::recursive_mutex> lock(topology());
        m_state = s;
        for (const auto& f : m_filters)
            f->m_state = s;
    }
    // Stops without asking the registry, so the destructor and the failure path of run() cannot be
    // refused. Streams end before the new state is set.
    void stopAll(FilterState to)
    {
        for (const auto& c : captureFilters())
            c->stopStreaming();
        setState(to);
    }

    std::vector<std::shared_ptr<FilterImpl>> m_filters; // under topology()
    // Atomic because state() reads it without topology().
    std::atomic<FilterState> m_state{FilterState::Stopped};
};

// Joins two pins of this graph and settles one media type for both. Everything that can fail comes
// before the first assignment, so a refused connection leaves both pins untouched.
HResult GraphImpl::connect(const std::shared_ptr<Pin>& outPin, const std::shared_ptr<Pin>& inPin)
{
    auto out = std::dynamic_pointer_cast<PinImpl>(outPin);
    auto in = std::dynamic_pointer_cast<PinImpl>(inPin);
    if (!out || !in)
        return E_POINTER;
    if (out->direction() != PinDirection::Output || in->direction() != PinDirection::Input)
        return E_INVALIDARG;
    auto source = out->owner();
    auto sink = in->owner();
    // The source may be null if its filter is gone; the check then gets an empty path, and
    // contains() below rejects the null.
    const HResult hr =
        Registry::instance().check(FailPoint::Connect, source ? source->devicePath() : std::wstring());
    if (failed(hr))
        return hr;
    std::lock_guard<std::recursive_mutex> lock(topology());
    if (!contains(source) || !contains(sink))
        return E_NOT_IN_GRAPH;
    if (out->m_connected || in->m_connected)
        return E_ALREADY_CONNECTED;
    if (m_state != FilterState::Stopped)
        return E_WRONG_STATE;

    // What the output gives.
    MediaType given;
    if (source->kind() == FilterImpl::Kind::Capture) {
        if (!std::static_pointer_cast<CaptureFilterImpl>(source)->device()->attached())
            return E_DEVICE_REMOVED;
        given = out->m_current;
    } else if (source->kind() == FilterImpl::Kind::Grabber) {
        // A grabber passes on what it receives, so its output type is the type of its input
        // connection. Chains must therefore be connected from the source onwards.
        auto gin = source->firstPin(PinDirection::Input);
        if (!gin->m_connected)
            return E_NOT_CONNECTED;
        given = gin->m_connectionType;
    } else {
        return E_CANNOT_CONNECT;
    }

    // What the input takes; a grabber asking for RGB32 gets a decoder and
    // colour converter in between (kept implicit here).
    MediaType taken = given;
    if (sink->kind() == FilterImpl::Kind::Grabber) {
        const MediaType& wanted = std::static_pointer_cast<GrabberFilterImpl>(sink)->m_wanted;
        // A null GUID in the wanted type accepts anything, so a grabber with no preference takes
        // the given type unchanged.
        const bool majorOk = wanted.majorType.isNull() || wanted.majorType == given.majorType;
        const bool subOk = wanted.subtype.isNull() || wanted.subtype == given.subtype;
        if (!majorOk)
            return E_CANNOT_CONNECT;
        if (!subOk) {
            const VideoInfoHeader* vi = given.videoInfo();
            const bool decodable = given.subtype == kSubtypeMJPG || given.subtype == kSubtypeYUY2;
            if (wanted.subtype != kSubtypeRGB32 || !decodable || !vi)
                return E_CANNOT_CONNECT;
            // The converted type has a positive height, which for RGB32 means rows stored
            // bottom-up. A given 1920 by -1080 becomes 1920 by 1080. The frame time is copied over
            // because conversion does not change the rate.
            taken = makeVideoInfoType(kSubtypeRGB32, vi->bmiHeader.width, std::abs(vi->bmiHeader.height));
            taken.videoInfo()->avgTimePerFrame = vi->avgTimePerFrame;
        }
    }
    out->m_connected = in->m_connected = true;
    out->m_peer = in;
    in->m_peer = out;
    out->m_connectionType = in->m_connectionType = taken;
    // A grabber's output list is dropped once its input is connected, as the types in it no longer
    // describe what will come through.
    if (sink->kind() == FilterImpl::Kind::Grabber)
        sink->firstPin(PinDirection::Output)->m_offered.clear();
    return S_OK;
}

namespace {

class MediaControlImpl : public MediaControl {
public:
    explicit MediaControlImpl(std::shared_ptr<GraphImpl> g) : m_g(std::move(g)) {}
    HResult run() override { return m_g->run(); }
    HResult pause() override { return m_g->stop(FilterState::Paused); }
    HResult stop() override { return m_g->stop(FilterState::Stopped); }
    // The timeout is ignored: the current state is returned at once, and there is no wait for a
    // change to finish.
    HResult getState(int32_t, FilterState* state) override
    {
        if (!state)
            return E_POINTER;
        *state = m_g->state();
        return S_OK;
    }

private:
    std::shared_ptr<GraphImpl> m_g;
};

class VideoWindowImpl : public VideoWindow {
public:
    explicit VideoWindowImpl(std::shared_ptr<GraphImpl> g) : m_g(std::move(g)) {}
    HResult setOwner(intptr_t owner) override
    {
        m_g->m_owner = owner;
        return S_OK;
    }
    HResult setVisible(bool visible) override
    {
        m_g->m_visible = visible;
        return S_OK;
    }
    HResult visible(bool* visible) override
    {
        if (!visible)
            return E_POINTER;
        *visible = m_g->m_visible;
        return S_OK;
    }

private:
    std::shared_ptr<GraphImpl> m_g;
};

} // namespace

// Each request for media control or the video window makes a new wrapper around the same graph.
// Wrappers hold a shared pointer, so the graph lives on while any of them is in use.
HResult GraphImpl::queryInterface(const Guid& iid, std::shared_ptr<Unknown>* out)
{
    if (!out)
        return E_POINTER;
    out->reset();
    if (iid == GraphBuilder::iid())
        return answer(shared_from_this(), out);
    if (iid == MediaControl::iid()) {
        const HResult hr = Registry::instance().check(FailPoint::QueryMediaControl);
        if (failed(hr))
            return hr;
        return answer(std::make_shared<MediaControlImpl>(shared_from_this()), out);
    }
    if (iid == VideoWindow::iid())
        return answer(std::make_shared<VideoWindowImpl>(shared_from_this()), out);
    return E_NOINTERFACE;
}

namespace {

class CaptureGraphBuilderImpl : public CaptureGraphBuilder {
public:
    HResult setFiltergraph(const std::shared_ptr<GraphBuilder>& graph) override
    {
        auto g = std::dynamic_pointer_cast<GraphImpl>(graph);
        if (!g)
            return E_POINTER;
        // The graph can be set once; a second call fails even with the same graph.
        if (m_graph)
            return E_UNEXPECTED;
        m_graph = g;
        return S_OK;
    }
    HResult getFiltergraph(std::shared_ptr<GraphBuilder>* graph) override
    {
        if (!graph)
            return E_POINTER;
        *graph = m_graph;
        return m_graph ? S_OK : E_UNEXPECTED;
    }
    HResult findInterface(const Guid* category, const Guid* majorType,
                          const std::shared_ptr<BaseFilter>& filter, const Guid& iid,
                          std::shared_ptr<Unknown>* out) override
    {
        if (!out)
            return E_POINTER;
        out->reset();
        auto f = std::dynamic_pointer_cast<FilterImpl>(filter);
        if (!f)
            return E_POINTER;
        // Without a category the filter itself is asked first, and its pins follow if it has no
        // answer. With a category, only matching output pins are asked.
        if (!category) {
            if (succeeded(f->queryInterface(iid, out)))
                return S_OK;
        }
        for (const auto& p : f->m_pins) {
            if (p->direction() != PinDirection::Output || (category && p->category() != *category))
                continue;
            if (majorType && !offers(p, *majorType))
                continue;
            const HResult hr = p->queryInterface(iid, out);
            // E_NOINTERFACE moves the search on to the next pin. Any other failure is returned at
            // once, so that a real error is not hidden behind a later pin.
            if (succeeded(hr) || hr != E_NOINTERFACE)
                return hr;
        }
        return E_NOINTERFACE;
    }
    HResult findPin(const std::shared_ptr<BaseFilter>& filter, PinDirection direction, const Guid* category,
                    bool unconnectedOnly, int index, std::shared_ptr<Pin>* pin) override
    {
        if (!pin)
            return E_POINTER;
        pin->reset();
        auto f = std::dynamic_pointer_cast<FilterImpl>(filter);
        if (!f)
            return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(topology());
        for (const auto& p : f->m_pins) {
            if (p->direction() != direction || (category && p->category() != *category))
                continue;
            if (unconnectedOnly && p->m_connected)
                continue;
            // The index counts matching pins only. With index 1 the first match lowers it to 0 and
            // the second is returned; a negative index finds nothing.
            if (index-- == 0) {
                *pin = p;
                return S_OK;
            }
        }
        return E_NOT_FOUND;
    }
    // Connects the first free matching output of the source through the optional intermediate to
    // the sink. Null steps are skipped. If a later connection fails, the earlier ones stay in
    // place and the caller has to undo them.
    HResult renderStream(const Guid* category, const Guid* majorType,
                         const std::shared_ptr<BaseFilter>& source,
                         const std::shared_ptr<BaseFilter>& intermediate,
                         const std::shared_ptr<BaseFilter>& sink) override
    {
        auto src = std::dynamic_pointer_cast<FilterImpl>(source);
        if (!src)
            return E_POINTER;
        const HResult hr = Registry::instance().check(FailPoint::RenderStream, src->devicePath());
        if (failed(hr))
            return hr;
        if (!m_graph)
            return E_UNEXPECTED;
        std::shared_ptr<Pin> out;
        // Held until the end, so the chosen pin cannot be taken by another thread before it is
        // connected. connect() locks topology() again, which works because the mutex is recursive.
        std::lock_guard<std::recursive_mutex> lock(topology());
        for (const auto& p : src->m_pins) {
            if (p->direction() == PinDirection::Output && !p->m_connected &&
                (!category || p->category() == *category) && (!majorType || offers(p, *majorType))) {
                out = p;
                break;
            }
        }
        if (!out)
            return E_NOT_FOUND;
        for (const auto& next : {intermediate, sink}) {
            auto f = std::dynamic_pointer_cast<FilterImpl>(next);
            if (!f)
                continue;
            auto in = f->firstPin(PinDirection::Input);
            if (!in)
                return E_CANNOT_CONNECT;
            const HResult c = m_graph->connect(out, in);
            if (failed(c))
                return c;
            // The next step continues from this filter's output; a filter without one ends the
            // chain.
            out = f->firstPin(PinDirection::Output);
            if (!out)
                break;
        }
        return S_OK;
    }

private:
    static bool offers(const std::shared_ptr<PinImpl>& p, const Guid& major)
    {
        std::lock_guard<std::recursive_mutex> lock(topology());
        for (const auto& t : p->m_offered)
            if (t.majorType == major)
                return true;
        // A connected pin also counts by its connection type, which covers a grabber output whose
        // offered list was cleared by connect().
        return p->m_connected && p->m_connectionType.majorType == major;
    }

    std::shared_ptr<GraphImpl> m_graph;
};

} // namespace

} // namespace detail

HResult createFilterGraph(std::shared_ptr<GraphBuilder>* out)
{
    if (!out)
        return E_POINTER;
    // Cleared before the check, so a failed call leaves the caller with a null pointer.
    // createCaptureGraphBuilder() does the same.
    out->reset();
    const HResult hr = detail::Registry::instance().check(FailPoint::CreateFilterGraph);
    if (failed(hr))
        return hr;
    *out = std::make_shared<detail::GraphImpl>();
    return S_OK;
}

HResult createCaptureGraphBuilder(std::shared_ptr<CaptureGraphBuilder>* out)
{
    if (!out)
        return E_POINTER;
    out->reset();
    const HResult hr = detail::Registry::instance().check(FailPoint::CreateCaptureGraphBuilder);
    if (failed(hr))
        return hr;
    *out = std::make_shared<detail::CaptureGraphBuilderImpl>();
    return S_OK;
}

} // namespace kvcap
