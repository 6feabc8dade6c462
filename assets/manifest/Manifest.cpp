/*
 * Turns the generated table of names into the lists that the rest of the program reads. Pictures,
 * fonts, music and sounds are copied straight from the table, while the team atlases also get
 * frame names computed from the teams' players and poses. Each list is built on the first call of
 * its accessor and kept for the life of the process, so later calls return the same object.
 */
#include "assets/manifest/Manifest.h"

#include <stdexcept>

#include "generated/Names.h"
#include "platform/core/Format.h"
#include "shell/Teams.h"

namespace lantag::assets {
namespace {

// Team 4 is split over two atlases: players 1 to 3 in "a", 4 and 5 in "b".
constexpr int kTeam4FirstPlayerOfB = 4;

// Appends to what the atlas already holds. An unsplit team adds 271 names: 52 figures for each of
// players 1 to 4, 58 for player 5, then five numbers.
void addTeamFrames(std::vector<std::string>& out, int team, int firstPlayer, int lastPlayer) {
    for (int player = firstPlayer; player <= lastPlayer; ++player)
        for (const PoseRange& range : poseRanges(player))
            for (int f = range.first; f <= range.last; ++f)
                out.push_back(teamFrameName(team, player, range.pose, f));
    for (int player = firstPlayer; player <= lastPlayer; ++player) out.push_back(numberFrameName(team, player));
}

// A team's atlas; every team's atlases are in the table.
Atlas& atlasNamed(std::vector<Atlas>& list, const std::string& plist) {
    for (Atlas& a : list)
        if (a.plist == plist) return a;
    // Thrown while the list in atlases() is being built, this leaves that static uninitialised, so
    // the next call builds again.
    throw std::logic_error("the table of names lists no atlas " + plist);
}

std::vector<std::string> listOf(const char* const* names, std::size_t count) {
    return std::vector<std::string>(names, names + count);
}

template <std::size_t N>
std::vector<std::string> listOf(const std::array<const char*, N>& names) {
    return listOf(names.data(), N);
}

// The atlases as the table lists them, each team atlas given its figures: the table leaves
// those to the team's poses here.
std::vector<Atlas> buildAtlases() {
    // The table's atlases all go in before any team is handled, because atlasNamed() looks them up
    // in this list.
    std::vector<Atlas> list;
    for (const manifest::AtlasNames& names : manifest::kAtlases)
        list.push_back(Atlas{names.plist, names.texture, listOf(names.frames, names.frameCount)});
    for (const teams::Team& team : teams::kTeams) {
        // A team split over two atlases keeps its last players in the second.
        const int lastOfFirst = team.secondAtlas ? kTeam4FirstPlayerOfB - 1 : kPlayersPerTeam;
        // For a split team lastOfFirst is 3, so players 1 to 3 go here and 4 and 5 below.
        addTeamFrames(atlasNamed(list, team.atlas).frames, team.number, 1, lastOfFirst);
        if (team.secondAtlas)
            addTeamFrames(atlasNamed(list, team.secondAtlas).frames, team.number, lastOfFirst + 1, kPlayersPerTeam);
    }
    return list;
}

}  // namespace

const std::vector<std::string>& pictureFiles() {
    static const std::vector<std::string> list = listOf(manifest::kPictures);
    return list;
}

const std::vector<Atlas>& atlases() {
    static const std::vector<Atlas> list = buildAtlases();
    return list;
}

const std::vector<std::string>& fonts() {
    static const std::vector<std::string> list = listOf(manifest::kFonts);
    return list;
}

const std::vector<std::string>& musicTracks() {
    static const std::vector<std::string> list = listOf(manifest::kMusic);
    return list;
}

const std::vector<std::string>& soundEffects() {
    static const std::vector<std::string> list = listOf(manifest::kSounds);
    return list;
}

std::vector<std::string> allFiles() {
    // A copy, so the appends below leave the cached picture list alone.
    std::vector<std::string> files = pictureFiles();
    for (const Atlas& a : atlases()) {
        files.push_back(a.plist);
        files.push_back(a.texture);
    }
    for (const auto* group : {&fonts(), &musicTracks(), &soundEffects()})
        files.insert(files.end(), group->begin(), group->end());
    return files;
}

// The pointer stays valid because the list behind it is never changed once built.
const Atlas* atlasHolding(const std::string& frame) {
    for (const Atlas& a : atlases())
        for (const std::string& f : a.frames)
            if (f == frame) return &a;
    return nullptr;
}

const Atlas* findAtlas(const std::string& plist) {
    for (const Atlas& a : atlases())
        if (a.plist == plist) return &a;
    return nullptr;
}

std::string teamFrameName(int team, int player, char pose, int frame) {
    // The format takes the pose as a string, so the letter needs its terminator: team 1, player 5,
    // pose 'c', frame 20 gives "team1-5c20.png".
    const char letter[2] = {pose, '\0'};
    return platform::format(kTeamFigureFrame, team, player, letter, frame);
}

std::string numberFrameName(int team, int player) { return platform::format(kTeamNumberFrame, team, player); }

std::vector<PoseRange> poseRanges(int player) {
    const int cLast = player == kPlayersPerTeam ? 20 : 14;
    return {{'e', 1, 4}, {'f', 1, 4}, {'b', 1, 8}, {'a', 1, 8}, {'c', 1, cLast}, {'d', 1, 14}};
}

}  // namespace lantag::assets
