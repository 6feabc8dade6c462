#include "platform/host/HostServices.h"

#include "platform/core/Log.h"
#include "platform/core/EngineContext.h"

namespace platform {

void HostServices::deliverConfirmation(const std::string& title) {
    EngineContext* engine = EngineContext::current();
    if (!engine) {
        log::warning("host: confirmation of '" + title + "' arrived with no game running; dropped");
        return;
    }
    // The handler is copied now, so the call stays valid whatever happens to this object.
    engine->post([handler = confirmationHandler_, title] {
        if (handler) handler(title);
    });
}

}  // namespace platform
