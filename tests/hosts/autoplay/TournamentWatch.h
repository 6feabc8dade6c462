#pragma once
// What must hold in every frame of a game, whoever plays it, checked from what the game did
// (its events) and from the engine's count of live nodes:
//  - nothing is missing: no warning and no error;
//  - the coin balance is never negative, and it changes only by the game's credits (a
//    match's coins) and charges (a team's price, a continue's price);
//  - a team once unlocked stays unlocked;
//  - every value written to the store is flushed by the end of its frame (a player who closes
//    the game, or whose phone dies, loses nothing the screen has shown);
//  - one scene runs at a time (two only during a transition, which ends within a second);
//  - the nodes alive a while after each return to the main menu are as many as the first
//    time (nothing of the scenes in between is left behind).

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hosts/gamerunner/GameRunner.h"

namespace lantag::test {

class TournamentWatch {
public:
    explicit TournamentWatch(headless::GameRunner& runner) : runner_(runner) {}
    /// Checks the events since the last call; call after every frame.
    void afterFrame();
    /// The runner's log was cleared (a long run between tournaments): its next event is the
    /// first not yet seen.
    void logCleared() { seen_ = 0; }
    /// Steps on the main menu until it is as settled as it was the first time, then
    /// compares the live nodes with that time.
    void checkBackOnMainMenu();
    /// What went wrong, one line each (empty: all held).
    const std::vector<std::string>& faults() const { return faults_; }
    int balance() const { return balance_; }
    int mainMenuVisits() const { return menuVisits_; }

private:
    void fault(const std::string& what);
    void onSet(const std::string& key, const headless::json::Value& value);
    void checkNothingUnflushed();

    headless::GameRunner& runner_;
    std::size_t seen_ = 0;
    std::vector<std::string> faults_;
    int balance_ = 0;
    int matchCoins_ = 0;
    int continuePrice_ = 0;
    std::map<std::string, bool> unlocked_;
    std::set<std::string> unflushed_;  // keys written since the last flush
    bool unflushedReported_ = false;   // those were reported already
    int openScenes_ = 0;
    int framesWithTwo_ = 0;
    int menuVisits_ = 0;
    uint64_t menuEntryFrame_ = 0;
    std::size_t baselineNodes_ = 0;
};

}  // namespace lantag::test
