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

EngineContext::EngineContext() { liveContexts().push_back(this); }

EngineContext::~EngineContext() {
    auto& contexts = liveContexts();
    contexts.erase(std::remove(contexts.begin(), contexts.end(), this), contexts.end());
}

}  // namespace platform
