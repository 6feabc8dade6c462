/*
 * Keeps a list of live contexts, extended on construction and cut on destruction, and answers from
 * it which one is current and whether a link's target still exists.
 */
#include "platform/core/EngineContext.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {
/// Contexts alive, oldest first: the last one is the current one.
std::vector<EngineContext*>& liveContexts() {
    static std::vector<EngineContext*> contexts;
    return contexts;
}
std::uint64_t madeContexts = 0;  // the engine's one thread: no lock
}  // namespace

EngineContext* EngineContext::current() {
    const auto& contexts = liveContexts();
    return contexts.empty() ? nullptr : contexts.back();
}

EngineContext& EngineContext::get() {
    EngineContext* context = current();
    if (!context) throw std::logic_error("EngineContext::get: no engine is running");
    return *context;
}

EngineContext::EngineContext() : serial_(++madeContexts) { liveContexts().push_back(this); }

EngineContext::~EngineContext() {
    auto& contexts = liveContexts();
    // Removed by value, not popped: an older context may go first, and the current one stays.
    contexts.erase(std::remove(contexts.begin(), contexts.end(), this), contexts.end());
}

EngineContext::Link EngineContext::Link::toCurrent() {
    Link link;
    if (EngineContext* context = current()) {
        link.context_ = context;
        link.serial_ = context->serial_;
    }
    return link;
}

EngineContext* EngineContext::Link::get() const {
    if (!context_) return current();
    for (EngineContext* live : liveContexts()) {
        // `context_` is only compared, not dereferenced, as it may dangle. A context with serial 2
        // at the address of a dead serial 1 does not match.
        if (live == context_ && live->serial_ == serial_) return live;
    }
    return nullptr;
}

}  // namespace platform
