/*
 * Checks the recording host from both sides: the calls a game makes to it, and the confirmations
 * it sends back. An answered message box does not call the game directly; the confirmation waits
 * with the director until the next stepFrame() and is then given to the handler by the box's
 * title. The last test leaves out the director to see what becomes of a confirmation that has
 * nowhere to wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/director/Director.h"
#include "platform/host/record/RecordingHost.h"

using platform::Director;
using platform::HostCall;
using platform::RecordingHost;

namespace {

struct HostWithGame : ::testing::Test {
    // Declared before the host, so it is destroyed after it.
    Director director;
    RecordingHost host;
    std::vector<std::string> confirmed;

    void SetUp() override {
        director.attach(&host);
        host.setConfirmationHandler([this](const std::string& title) { confirmed.push_back(title); });
    }
};

}  // namespace

TEST_F(HostWithGame, RecordsTheCallsInOrderUnderTheHostsNames) {
    std::vector<std::string> heard;
    // The listener hears each call as it is made, and is compared with the list the host keeps, so
    // the two records must agree.
    host.setListener([&](const HostCall& call) { heard.push_back(platform::hostCallName(call.kind)); });
    platform::HostServices& services = director.host();
    services.displayAds();
    services.showInterstitial();
    services.hideAds();
    services.playVideoAd();
    services.showMessageBox("Do you really want to exit ?", "Exit");
    services.endApplication();
    // These are the names hostCallName gives, which are not always those of the C++ methods:
    // compare the second one with showInterstitial().
    const std::vector<std::string> expected = {"displayAds",  "showIntersitial", "hideAds",
                                               "playVideoAd", "messageBox",      "endApplication"};
    EXPECT_EQ(host.callNames(), expected);
    EXPECT_EQ(heard, expected);
    // Index 4 is the fifth call. The record has the title before the text, the reverse of the
    // arguments of showMessageBox().
    EXPECT_EQ(host.calls()[4], (HostCall{HostCall::Kind::MessageBox, "Exit", "Do you really want to exit ?"}));
    EXPECT_TRUE(host.hasEndedApplication());
}

TEST_F(HostWithGame, AConfirmationReachesTheGameAtTheNextInputStepOnly) {
    host.showMessageBox("Unlock Team Sagabal for 5000 tovikcoins?", "Unlock Team");
    ASSERT_TRUE(host.hasOpenBox());
    EXPECT_EQ(host.openBoxTitle(), "Unlock Team");
    EXPECT_EQ(host.openBoxText(), "Unlock Team Sagabal for 5000 tovikcoins?");

    ASSERT_TRUE(host.confirm());
    EXPECT_FALSE(host.hasOpenBox());
    EXPECT_TRUE(confirmed.empty());  // never inside the host's own call
    director.stepFrame();
    EXPECT_EQ(confirmed, std::vector<std::string>{"Unlock Team"});
    // A second step shows that the confirmation was taken off the queue and is not delivered
    // twice.
    director.stepFrame();
    EXPECT_EQ(confirmed.size(), 1u);
}

// Declining closes the box as confirming does, but queues nothing. With no box open, both answers
// return false.
TEST_F(HostWithGame, ADeclinedBoxCallsNothing) {
    host.showMessageBox("Continue the game for 100 tovikcoins?", "Continue Play");
    ASSERT_TRUE(host.decline());
    director.stepFrame();
    EXPECT_TRUE(confirmed.empty());
    EXPECT_FALSE(host.hasOpenBox());
    EXPECT_FALSE(host.confirm());  // no box left to answer
    EXPECT_FALSE(host.decline());
}

// Open boxes behave like a stack: answering the newest brings the one beneath it back as the open
// box.
TEST_F(HostWithGame, TheLatestBoxIsAnsweredFirst) {
    host.showMessageBox("Do you really want to exit ?", "Exit");
    host.showMessageBox("Assert error", "Assert error");
    EXPECT_EQ(host.openBoxTitle(), "Assert error");
    host.decline();
    EXPECT_EQ(host.openBoxTitle(), "Exit");
    host.confirm();
    director.stepFrame();
    EXPECT_EQ(confirmed, std::vector<std::string>{"Exit"});
}

TEST_F(HostWithGame, AHostMayDeliverAConfirmationWithNoBoxOpen) {
    host.deliverConfirmation("Continue Play");  // what a late or misbehaving host could do
    director.stepFrame();
    EXPECT_EQ(confirmed, std::vector<std::string>{"Continue Play"});

    // An empty function takes the handler away, so the count must stay at 1 after the next
    // delivery.
    host.setConfirmationHandler({});
    host.deliverConfirmation("Exit");
    director.stepFrame();  // no handler registered: nothing runs, nothing breaks
    EXPECT_EQ(confirmed.size(), 1u);
}

TEST(HostWithoutGame, AConfirmationWithNoDirectorIsDroppedWithAWarning) {
    std::vector<std::string> lines;
    // Catches the log lines for this test. The sink refers to a local vector, so it is reset
    // before the test ends.
    platform::log::setSink([&](platform::log::Level, const std::string& message) { lines.push_back(message); });
    RecordingHost host;
    bool called = false;
    host.setConfirmationHandler([&](const std::string&) { called = true; });
    host.showMessageBox("Do you really want to exit ?", "Exit");
    // True means that a box was answered, not that the game heard of it: the handler is never
    // called.
    EXPECT_TRUE(host.confirm());
    platform::log::setSink({});
    EXPECT_FALSE(called);
    // Exactly one line, naming the box, so the dropped confirmation can be traced and opening the
    // box logged nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Exit"), std::string::npos);
}
