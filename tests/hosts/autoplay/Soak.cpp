// The soak run (tools/soak): tournament after tournament played by the bot in one process, on
// one store, as a person playing for hours would, with what must hold checked after every frame
// (TournamentWatch) and the nodes alive on the main menu compared after each tournament.
//
//     autoplay_soak N [FIRST_SEED] [COINS]
//
// COINS is the balance the store starts with (enough buys teams on the way).
// One line a tournament, then the totals; exit status 1 when anything did not hold.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/autoplay/Autoplay.h"
#include "hosts/gamerunner/GameRunner.h"
#include "platform/core/Node.h"
#include "platform/store/KeyValueStore.h"
#include "tests/hosts/autoplay/TournamentWatch.h"

namespace {

using namespace lantag::headless;

// A tournament never takes longer than this in game time (the driver's own limit).
constexpr double kTournamentSeconds = 3600;

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

struct Totals {
    int tournaments = 0;
    int finished = 0;
    int matches = 0;
    uint64_t frames = 0;
    int warnings = 0;
    int errors = 0;
    std::size_t faults = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: autoplay_soak TOURNAMENTS [FIRST_SEED] [COINS]\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const uint64_t firstSeed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const int coins = argc > 3 ? std::atoi(argv[3]) : 0;

    RunnerOptions options;
    options.seed = firstSeed;
    GameRunner runner(options);
    runner.launch(nullptr, [&] {
        if (coins <= 0) return;
        runner.store().setInt("LantagTovikCoins", coins);
        runner.store().flush();
    });
    lantag::test::TournamentWatch watch(runner);
    Totals totals;
    std::size_t faultsShown = 0;
    for (int i = 0; i < count; ++i) {
        const uint64_t startFrame = runner.frame();
        runner.setFrameLimit(startFrame + static_cast<uint64_t>(GameRunner::framesFor(kTournamentSeconds)));
        RunnerSeat seat(runner);
        Autoplay bot(seat, firstSeed + i);
        while (!bot.isFinished() && !seat.isOver()) {
            bot.act();
            watch.afterFrame();
        }
        if (bot.isFinished()) watch.checkBackOnMainMenu();
        int warnings = 0, errors = 0;
        for (const Event& e : runner.log().events()) {
            warnings += e.name == "warning";
            errors += e.name == "error";
        }
        // The events of one tournament are all the watch needs: a long run keeps no more.
        runner.log().clear();
        watch.logCleared();

        const AutoplayReport& report = bot.report();
        ++totals.tournaments;
        totals.finished += report.finished;
        totals.matches += static_cast<int>(report.matches.size());
        totals.frames += runner.frame() - startFrame;
        totals.warnings += warnings;
        totals.errors += errors;
        std::printf("tournament %d (seed %llu): %s, %zu matches, %d won%s, %llu frames, %d warnings, %d errors, "
                    "coins spent %d, balance %d, live nodes %zu, peak rss %.0f MB\n",
                    i + 1, static_cast<unsigned long long>(firstSeed + i), report.finished ? "finished" : "not finished",
                    report.matches.size(), report.wins(), report.champion ? " (trophy)" : "",
                    static_cast<unsigned long long>(runner.frame() - startFrame), warnings, errors, report.coinsSpent,
                    watch.balance(), platform::Node::liveCount(), peakRssMb());
        for (; faultsShown < watch.faults().size(); ++faultsShown) std::printf("  fault: %s\n", watch.faults()[faultsShown].c_str());
        std::fflush(stdout);
        if (runner.hasEnded()) break;
    }
    totals.faults = watch.faults().size();
    std::printf("soak: %d tournaments (%d finished, %d matches), %llu frames, %d errors, %d warnings, %zu faults, "
                "live nodes at the end %zu, peak rss %.0f MB\n",
                totals.tournaments, totals.finished, totals.matches, static_cast<unsigned long long>(totals.frames),
                totals.errors, totals.warnings, totals.faults, platform::Node::liveCount(), peakRssMb());
    const bool held = totals.faults == 0 && totals.errors == 0 && totals.warnings == 0 && totals.finished == count;
    return held ? 0 : 1;
}
