// The calls to the host and the confirmation entry points that come back from it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/Application.h"
#include "shell/HostBridge.h"
#include "shell/StoredState.h"
#include "tests/shell/ShellFixture.h"

namespace lantag::test {
namespace {

// Calls the bridge's functions directly, from the game's side and from the host's, and reads the
// results from the recorded host calls, the timeline and the store. SetUp starts the application
// and then clears both records, so that only what a test causes is compared. A continue offer is
// held by the bridge, outside the fixture, under its owner's address. It carries just that owner
// and a callback, so the price and the balance reach the bridge through the store.
class HostBridgeTest : public ShellTest {
protected:
    void SetUp() override {
        start();
        app.startUp();
        step();
        host().clear();
        timeline_.clear();
    }
    // An offer left open would keep a callback into a fixture that is about to be destroyed. This
    // runs after tests without an offer too, so withdrawing must tolerate there being none.
    void TearDown() override { hostbridge::withdrawContinue(this); }

    /// Opens a continue offer whose replay counts its runs.
    void offerContinue(int price, int balance) {
        stored::write(store(), keys::kTovikAmount, price);
        stored::write(store(), keys::kTovikCoins, balance);
        // Not zero, so that both the reset after a payment and its absence after a refusal can be
        // seen.
        stored::write(store(), keys::kGameTovikcoins, 55);
        store().flush();
        hostbridge::offerContinue(this, [this] { ++replays; });
        timeline_.clear();
    }

    Application app{plainScene};
    int replays = 0;
};

TEST_F(HostBridgeTest, AdvertisingCallsReachTheHostInOrder) {
    hostbridge::displayAds();
    hostbridge::showIntersitial();
    hostbridge::hideAds();
    hostbridge::playVideoAd();
    EXPECT_EQ(host().callNames(),
              (std::vector<std::string>{"displayAds", "showIntersitial", "hideAds", "playVideoAd"}));
}

TEST_F(HostBridgeTest, AMessageBoxGoesToTheHostWithItsTextAndTitle) {
    hostbridge::showMessageBox("Do you really want to exit ?", "Exit");
    ASSERT_TRUE(host().hasOpenBox());
    EXPECT_EQ(host().openBoxTitle(), "Exit");
    EXPECT_EQ(host().openBoxText(), "Do you really want to exit ?");
}

TEST_F(HostBridgeTest, UnlockTeamSetsTheTapAndFlushes) {
    // Runs the entry point at once, with no box and no frame between; the result tells whether the
    // title had one.
    EXPECT_TRUE(hostbridge::confirmByTitle("Unlock Team"));
    EXPECT_EQ(timeline_, (std::vector<std::string>{"set LantagUnlockTap=true", "flush"}));
    EXPECT_TRUE(stored::read(store(), keys::kUnlockTap));
}

TEST_F(HostBridgeTest, ExitEndsTheDirectorAndTheApplication) {
    EXPECT_TRUE(hostbridge::confirmByTitle("Exit"));
    EXPECT_TRUE(director().hasEnded());
    EXPECT_TRUE(host().hasEndedApplication());
    EXPECT_TRUE(timeline_.empty());
}

TEST_F(HostBridgeTest, TitlesWithoutAnEntryPointCallNothing) {
    // Titles are matched exactly: another case or a trailing space is enough to miss.
    for (const char* title : {"Assert error", "", "exit", "Unlock Team "}) {
        EXPECT_FALSE(hostbridge::hasEntryPoint(title)) << title;
        EXPECT_FALSE(hostbridge::confirmByTitle(title)) << title;
    }
    for (const char* title : {"Exit", "Continue Play", "Unlock Team"}) {
        // Asking must not run the entry point. "Exit" is among the titles asked about, yet the
        // director has not ended below.
        EXPECT_TRUE(hostbridge::hasEntryPoint(title)) << title;
    }
    EXPECT_TRUE(timeline_.empty());
    EXPECT_TRUE(host().calls().empty());
    EXPECT_FALSE(director().hasEnded());
}

TEST_F(HostBridgeTest, AConfirmedBoxReachesItsEntryPointAtTheNextFrame) {
    hostbridge::showMessageBox("Unlock Team Sagabal for 5000 tovikcoins?", "Unlock Team");
    ASSERT_TRUE(host().confirm());
    EXPECT_FALSE(stored::read(store(), keys::kUnlockTap));  // not inside the host's call
    step();
    EXPECT_TRUE(stored::read(store(), keys::kUnlockTap));
}

TEST_F(HostBridgeTest, ADeclinedBoxCallsNothing) {
    hostbridge::showMessageBox("Do you really want to exit ?", "Exit");
    ASSERT_TRUE(host().decline());
    // A confirmed box acts at the next frame, so without these steps a wrongly queued exit would
    // go unnoticed.
    step(2);
    EXPECT_FALSE(director().hasEnded());
}

// --- Continue play --------------------------------------------------------------------------

TEST_F(HostBridgeTest, ContinuePaysThePriceAndReplaysTheMatch) {
    offerContinue(300, 300);  // match 3 lost, a balance of exactly the price
    EXPECT_TRUE(hostbridge::confirmByTitle("Continue Play"));
    // The payment is flushed on its own before the match's coins are cleared. 300 - 300 leaves 0,
    // so a balance equal to the price is enough.
    EXPECT_EQ(timeline_, (std::vector<std::string>{"set LantagTovikCoins=0", "flush",
                                                   "set LantagGameTovikcoins=0", "flush"}));
    EXPECT_EQ(host().callNames(), std::vector<std::string>{"hideAds"});
    EXPECT_EQ(replays, 1);
    EXPECT_FALSE(hostbridge::isContinueOffered());
}

TEST_F(HostBridgeTest, AnOfferIsPaidForOnlyOnce) {
    offerContinue(100, 1000);
    hostbridge::nativeContinuePlay();
    hostbridge::nativeContinuePlay();  // a host that confirms twice
    // 1000 - 100 = 900: the first call closes the offer, so the second takes nothing; paying twice
    // would leave 800.
    EXPECT_EQ(stored::read(store(), keys::kTovikCoins), 900);
    EXPECT_EQ(replays, 1);
}

TEST_F(HostBridgeTest, AShortBalanceChangesNothingAndKeepsTheOffer) {
    // One coin short of the price. The refusal must come before any write, host call or replay.
    offerContinue(300, 299);
    hostbridge::nativeContinuePlay();
    EXPECT_TRUE(timeline_.empty());
    EXPECT_TRUE(host().calls().empty());
    EXPECT_EQ(replays, 0);
    EXPECT_EQ(stored::read(store(), keys::kTovikCoins), 299);
    EXPECT_EQ(stored::read(store(), keys::kGameTovikcoins), 55);
    EXPECT_TRUE(hostbridge::isContinueOffered());
}

TEST_F(HostBridgeTest, AContinueWithNoOfferOpenChangesNothing) {
    // Price and balance would allow the payment, which leaves the absent offer as the one reason
    // for refusing.
    stored::write(store(), keys::kTovikAmount, 100);
    stored::write(store(), keys::kTovikCoins, 1000);
    store().flush();
    timeline_.clear();
    hostbridge::nativeContinuePlay();
    EXPECT_TRUE(timeline_.empty());
    EXPECT_EQ(stored::read(store(), keys::kTovikCoins), 1000);
    EXPECT_TRUE(host().calls().empty());
}

TEST_F(HostBridgeTest, OnlyTheSceneThatOfferedCanWithdrawTheOffer) {
    offerContinue(100, 1000);
    // Only its address matters: it stands for an owner that made no offer.
    int other = 0;
    hostbridge::withdrawContinue(&other);
    EXPECT_TRUE(hostbridge::isContinueOffered());
    hostbridge::withdrawContinue(this);
    EXPECT_FALSE(hostbridge::isContinueOffered());
    // The balance would cover the price, so unchanged coins show that the withdrawn offer can no
    // longer be paid for.
    hostbridge::nativeContinuePlay();
    EXPECT_EQ(stored::read(store(), keys::kTovikCoins), 1000);
}

}  // namespace
}  // namespace lantag::test
