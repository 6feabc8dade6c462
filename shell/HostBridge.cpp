/*
 * Passes advertising, message box and exit calls on to the host services, and turns confirmed box
 * titles back into game actions. A confirmation reaches confirmByTitle, which picks the entry
 * point; continuing also needs an offer opened through offerContinue and enough coins in the
 * store. The continue functions share one offer slot, and paying, closing the offer and replaying
 * happen in that order.
 */
#include "shell/HostBridge.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/director/Director.h"
#include "platform/host/HostServices.h"
#include "platform/store/KeyValueStore.h"
#include "shell/StoredState.h"

namespace lantag::hostbridge {

using platform::Director;

namespace {

platform::HostServices& host() { return Director::get().host(); }

/// The continue offer that is open, if any.
struct ContinueOffer {
    const void* owner = nullptr;
    std::function<void()> replay;
};
ContinueOffer& openOffer() {
    static ContinueOffer& offer = *new ContinueOffer;  // never destroyed: a frame may still run while the process ends
    return offer;
}

/// Takes the balance's price of the continue; false, with nothing changed, when it is short.
bool payForContinue(platform::KeyValueStore& store) {
    const int32_t price = stored::read(store, keys::kTovikAmount);
    const int32_t balance = stored::read(store, keys::kTovikCoins);
    // A balance equal to the price is enough: 100 coins pay a price of 100 and leave 0, while 99
    // change nothing.
    if (balance < price) return false;
    stored::write(store, keys::kTovikCoins, balance - price);
    store.flush();
    stored::write(store, keys::kGameTovikcoins, 0);
    store.flush();
    return true;
}

}  // namespace

void displayAds() { host().displayAds(); }
void hideAds() { host().hideAds(); }
void showIntersitial() { host().showInterstitial(); }
void playVideoAd() { host().playVideoAd(); }

void showMessageBox(const std::string& text, const std::string& title) { host().showMessageBox(text, title); }

void nativeExit() {
    Director& director = Director::get();
    director.end();
    director.host().endApplication();
}

void nativeContinuePlay() {
    ContinueOffer& offer = openOffer();
    if (!offer.replay) {
        platform::log::info("a continue was confirmed with no continue offer open; ignored");
        return;
    }
    // A short balance leaves the offer open, so a later confirmation can still pay for it.
    if (!payForContinue(Director::get().store())) return;
    hideAds();
    // One offer is paid for once: it closes before the replay runs.
    std::function<void()> replay = std::move(offer.replay);
    // A moved-from std::function has an unspecified value, so the slot is reset explicitly. Doing
    // this before the replay also preserves an offer that the replay itself opens.
    offer = {};
    replay();
}

void nativeUnlockTeam() {
    platform::KeyValueStore& store = Director::get().store();
    stored::write(store, keys::kUnlockTap, true);
    store.flush();
}

// Keep these titles in step with confirmByTitle; the match is exact, including case.
bool hasEntryPoint(const std::string& title) {
    return title == kExitTitle || title == kContinuePlayTitle || title == kUnlockTeamTitle;
}

bool confirmByTitle(const std::string& title) {
    if (title == kExitTitle) {
        nativeExit();
    } else if (title == kContinuePlayTitle) {
        nativeContinuePlay();
    } else if (title == kUnlockTeamTitle) {
        nativeUnlockTeam();
    } else {
        return false;
    }
    // True means the title was known, not that anything changed: a continue confirmed without an
    // offer also ends here.
    return true;
}

void listenForConfirmations(platform::HostServices& host) {
    host.setConfirmationHandler([](const std::string& title) { confirmByTitle(title); });
}

void offerContinue(const void* owner, std::function<void()> replay) {
    openOffer() = {owner, std::move(replay)};
}

void withdrawContinue(const void* owner) {
    ContinueOffer& offer = openOffer();
    // The owner is only compared, never dereferenced. Once another owner has replaced the offer, a
    // late withdrawal by the first leaves the newer one open.
    if (offer.owner == owner) offer = {};
}

bool isContinueOffered() { return static_cast<bool>(openOffer().replay); }

}  // namespace lantag::hostbridge
