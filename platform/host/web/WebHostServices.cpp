#include "platform/host/web/WebHostServices.h"

#include <emscripten.h>

#include "platform/core/Log.h"

namespace platform {
namespace {

WebHostServices* openBoxOwner = nullptr;

// The page's dialog: made once, shown modal with the box's title and text. Its answer comes
// back through lantag_web_box_answered (1 confirm, 0 cancel, Escape included).
EM_JS(void, lantag_box_show, (const char* title, const char* text), {
    var box = document.getElementById('lantag-box');
    if (!box) {
        box = document.createElement('dialog');
        box.id = 'lantag-box';
        box.innerHTML = '<form method="dialog"><h2 class="lantag-box-title"></h2><p class="lantag-box-text"></p>' +
            '<menu><button value="cancel" class="lantag-box-cancel">Cancel</button>' +
            '<button value="confirm" class="lantag-box-confirm" autofocus>OK</button></menu></form>';
        document.body.appendChild(box);
        box.addEventListener('close', function() {
            var confirmed = box.returnValue === 'confirm' ? 1 : 0;
            box.returnValue = "";
            Module._lantag_web_box_answered(confirmed);
        });
    }
    box.querySelector('.lantag-box-title').textContent = UTF8ToString(title);
    box.querySelector('.lantag-box-text').textContent = UTF8ToString(text);
    box.returnValue = "";
    box.showModal();
});

EM_JS(void, lantag_box_close, (int confirmed), {
    var box = document.getElementById('lantag-box');
    if (box && box.open) box.close(confirmed ? 'confirm' : 'cancel');
});

}  // namespace

WebHostServices::WebHostServices() { openBoxOwner = this; }

WebHostServices::~WebHostServices() {
    if (openBoxOwner == this) openBoxOwner = nullptr;
}

void WebHostServices::showMessageBox(const std::string& text, const std::string& title) {
    boxes_.push_back({title, text});
    if (boxes_.size() == 1) showFront();
}

void WebHostServices::showFront() { lantag_box_show(boxes_.front().title.c_str(), boxes_.front().text.c_str()); }

void WebHostServices::answerOpenBox(bool confirmed) {
    if (boxes_.empty()) return;
    // Closing the dialog comes back through its close event, which answers the box.
    lantag_box_close(confirmed ? 1 : 0);
}

void WebHostServices::boxAnswered(bool confirmed) {
    if (boxes_.empty()) return;
    const Box answered = boxes_.front();
    boxes_.pop_front();
    if (confirmed) deliverConfirmation(answered.title);
    if (!boxes_.empty()) showFront();
}

void WebHostServices::displayAds() { log::info("host: displayAds"); }
void WebHostServices::hideAds() { log::info("host: hideAds"); }
void WebHostServices::showInterstitial() { log::info("host: showIntersitial"); }
void WebHostServices::playVideoAd() { log::info("host: playVideoAd"); }

void WebHostServices::endApplication() { ended_ = true; }

}  // namespace platform

// The dialog was closed: confirmed (1) or not (0). The answered box leaves the queue first, so
// a box the confirmation itself asks for opens after it.
extern "C" EMSCRIPTEN_KEEPALIVE void lantag_web_box_answered(int confirmed) {
    platform::WebHostServices* host = platform::openBoxOwner;
    if (!host) return;
    host->boxAnswered(confirmed != 0);
}
