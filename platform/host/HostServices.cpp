#include "platform/host/HostServices.h"

#include "platform/core/Log.h"
#include "platform/director/Director.h"

namespace platform {

void HostServices::deliverConfirmation(const std::string& title) {
    Director* director = Director::current();
    if (!director) {
        log::warning("host: confirmation of '" + title + "' arrived with no game running; dropped");
        return;
    }
    // The handler is copied now, so the call stays valid whatever happens to this object.
    director->post([handler = confirmationHandler_, title] {
        if (handler) handler(title);
    });
}

}  // namespace platform
