#pragma once
// The calls between the game and the application that hosts it.
//
// Game to host: the four advertising calls and the message box go to the host services the
// host attached to the director (on Android, static methods of the host class; a missing
// method is skipped silently there).
//
// Host to game: when the player confirms a message box, the host calls the entry point of the
// box's title on the main thread, between frames:
//     "Exit"           nativeExit          the director ends, then the application
//     "Continue Play"  nativeContinuePlay  pays the stored continue price, replays the match
//     "Unlock Team"    nativeUnlockTeam    "LantagUnlockTap" true and a flush; team selection
//                                          consumes it
// A declined box calls nothing. Hosts that know only the title use `confirmByTitle`.
//
// The continue offer. The result scene shows the "Continue Play" box and, with it, registers
// how the match is replayed:
//     hostbridge::offerContinue(this, [] {
//         Director::get().replaceScene(VersusScene::scene(),
//                                      Transition::fadeThrough(0.5, Color3B::white()));
//     });
// and withdraws it when it stops being active (`withdrawContinue(this)`). A confirmation
// with no offer open (a late or misbehaving host) changes nothing, and one offer is paid for
// at most once.

#include <functional>
#include <string>

namespace platform {
class HostServices;
}

namespace lantag::hostbridge {

// --- Game to host ---------------------------------------------------------------------------
void displayAds();
void hideAds();
void showIntersitial();
void playVideoAd();
/// Shows a modal message box; the answer comes back through the entry points below.
void showMessageBox(const std::string& text, const std::string& title);

// --- Host to game ---------------------------------------------------------------------------
/// The titles of the boxes that have a confirmation entry point.
inline constexpr const char* kExitTitle = "Exit";
/// The question of the exit box (the main menu's back key).
inline constexpr const char* kExitText = "Do you really want to exit ?";
inline constexpr const char* kContinuePlayTitle = "Continue Play";
inline constexpr const char* kUnlockTeamTitle = "Unlock Team";

/// Ends the director, then the application (the host stops its loop).
void nativeExit();
/// With a continue offer open and a balance of at least the stored price
/// ("LantagTovikAmount"): pays it ("LantagTovikCoins", flush), zeroes the match coins
/// ("LantagGameTovikcoins", flush), hides the advertising and replays the match through the
/// offer's replay. Otherwise nothing changes.
void nativeContinuePlay();
/// Marks the pending unlock as confirmed: "LantagUnlockTap" true, then a flush.
void nativeUnlockTeam();

/// Whether a box of this title has a confirmation entry point.
bool hasEntryPoint(const std::string& title);
/// Calls the entry point of `title`; false (and nothing called) when it has none.
bool confirmByTitle(const std::string& title);
/// Routes the boxes `host` reports as confirmed to `confirmByTitle` (start-up does this).
void listenForConfirmations(platform::HostServices& host);

// --- The continue offer ---------------------------------------------------------------------
/// Opens the continue offer of `owner`: `replay` runs when a confirmation has paid for it.
/// A newer offer replaces the one open.
void offerContinue(const void* owner, std::function<void()> replay);
/// Closes the offer if `owner` opened it (nothing otherwise).
void withdrawContinue(const void* owner);
bool isContinueOffered();

}  // namespace lantag::hostbridge
