#include "assets/manifest/Manifest.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "match/Court.h"
#include "shell/Application.h"
#include "shell/Assets.h"
#include "shell/Teams.h"

namespace lantag::assets {
namespace {

void addRange(std::vector<std::string>& out, const char* pattern, int first, int last) {
    for (int n = first; n <= last; ++n) out.push_back(platform::format(pattern, n));
}

// Team 4 is split over two atlases: players 1 to 3 in "a", 4 and 5 in "b".
constexpr int kTeam4FirstPlayerOfB = 4;

void addTeamFrames(std::vector<std::string>& out, int team, int firstPlayer, int lastPlayer) {
    for (int player = firstPlayer; player <= lastPlayer; ++player)
        for (const PoseRange& range : poseRanges(player))
            for (int f = range.first; f <= range.last; ++f)
                out.push_back(teamFrameName(team, player, range.pose, f));
}

// An atlas with no frames yet; its texture is named after it.
Atlas namedAtlas(const std::string& plist) { return Atlas{plist, plist.substr(0, plist.rfind('.')) + ".png", {}}; }

// A team atlas holding the figures of players first..last.
Atlas teamAtlas(const std::string& plist, int team, int firstPlayer, int lastPlayer) {
    Atlas atlas = namedAtlas(plist);
    addTeamFrames(atlas.frames, team, firstPlayer, lastPlayer);
    return atlas;
}

std::vector<Atlas> buildAtlases() {
    std::vector<Atlas> list;

    // The menus: main menu, info, credits and team selection.
    Atlas menu = namedAtlas(kMenuAtlas);
    menu.frames = {kGameLogo,     "play.png",          "play_sel.png",    "info.png",
                   "info_sel.png",      "credits.png",       "credits_sel.png", "object.png",
                   "about_bg.png",      "about_title.png",   "credits_title.png", "back.png",
                   "back_sel.png",      "selection_bg.png",  "selection_title.png",
                   "team_bg.png",       "tovikcoin.png",     "relaxed_off.png", "relaxed_off_sel.png",
                   "relaxed_on.png",    "relaxed_on_sel.png"};
    for (const teams::Team& team : teams::kTeams) menu.frames.push_back(teams::cardFrame(team.number));
    list.push_back(menu);

    // The match interface; loaded at the first main menu and kept from then on.
    Atlas ui = namedAtlas(kGameUiAtlas);
    ui.frames = {court::picture::kBody, court::picture::kTile, court::picture::kRing, "gi.png",
                 court::picture::kClockPanel, court::picture::kGo, "goc.png", "runner_panel.png",
                 "tagger_panel.png", court::picture::kResume, "resume_sel.png", "mainmenu.png",
                 "mainmenu_sel.png", "restart.png",  "restart_sel.png", "ps.png",
                 "powerstat.png"};
    for (int kind = 1; kind <= 7; ++kind)
        for (int f = 1; f <= 8; ++f) ui.frames.push_back(platform::format("p%d_%d.png", kind, f));
    addRange(ui.frames, "star%d.png", 1, 5);
    list.push_back(ui);

    Atlas tapper = namedAtlas(kTapperAtlas);
    addRange(tapper.frames, "tap%d.png", 1, 10);
    list.push_back(tapper);

    Atlas vs{kVersusAtlas, "VSElems.png",
             {"effects_bg.png", "vs.png", "coin1.png", "coin2.png", "a1.png", "a2.png", "a3.png",
              "a4.png"}};
    list.push_back(vs);

    Atlas result{kResultAtlas, "ResultElems.png",
                 {"draw_bg.png", "won_bg.png", "lose_bg.png", "rematch.png", "rematch_sel.png",
                  "nextteam.png", "nextteam_sel.png", "contineu.png", "contineu_sel.png",
                  "quit.png", "quit_sel.png", "rcircle.png"}};
    list.push_back(result);

    Atlas final{kFinalResultAtlas, "FinalResultElems.png",
                {"con_title.png", "trophy.png", "con_bg2.png", "c1.png", "c2.png", "c3.png"}};
    list.push_back(final);

    // The maker's mascot, 107 frames over three atlases.
    const int mascotSplit[4] = {kMascotFirstFrame, 56, 92, kMascotLastFrame + 1};
    for (int part = 0; part < 3; ++part) {
        Atlas a = namedAtlas(kSplashAtlases[static_cast<std::size_t>(part)]);
        addRange(a.frames, "tovik%d.png", mascotSplit[part], mascotSplit[part + 1] - 1);
        list.push_back(a);
    }

    for (const teams::Team& team : teams::kTeams) {
        // A team split over two atlases keeps its last players in the second.
        const int lastOfFirst = team.secondAtlas ? kTeam4FirstPlayerOfB - 1 : kPlayersPerTeam;
        list.push_back(teamAtlas(team.atlas, team.number, 1, lastOfFirst));
        if (team.secondAtlas) {
            list.push_back(teamAtlas(team.secondAtlas, team.number, lastOfFirst + 1, kPlayersPerTeam));
        }
    }
    return list;
}

std::vector<std::string> buildPictures() {
    std::vector<std::string> list = {kBackgroundPicture, "credits_bg.png",  "indiarrow.png",
                                     court::picture::kPopup, kGameLogo, "stars_logo2.png",
                                     kMakerLogoPicture,  kCirclePicture,    "results_bg.png",
                                     "finalres_bg.png"};
    for (const teams::Team& team : teams::kTeams) {
        const std::string court = teams::courtPicture(team.number);  // opponents 1 and 2 share one
        if (std::find(list.begin(), list.end(), court) == list.end()) list.push_back(court);
    }
    for (const auto picture : {teams::versusPlayerPicture, teams::versusOpponentPicture, teams::championPicture})
        for (const teams::Team& team : teams::kTeams) list.push_back(picture(team.number));
    return list;
}

std::vector<std::string> buildVoices() {
    std::vector<std::string> list;
    for (int member = 1; member <= kPlayersPerTeam; ++member)
        for (char variant : {'a', 'b'}) {
            list.push_back(platform::format("t1p%d%c.mp3", member, variant));
        }
    return list;
}

// Every effect is one the game preloads at start-up, voice lines included.
std::vector<std::string> buildEffects() {
    const auto& preloaded = Application::kPreloadedEffects;
    return std::vector<std::string>(preloaded.begin(), preloaded.end());
}

}  // namespace

const std::vector<std::string>& pictureFiles() {
    static const std::vector<std::string> list = buildPictures();
    return list;
}

const std::vector<Atlas>& atlases() {
    static const std::vector<Atlas> list = buildAtlases();
    return list;
}

const std::vector<std::string>& fonts() {
    static const std::vector<std::string> list = {kTextFont, "Digital.ttf"};
    return list;
}

const std::vector<std::string>& musicTracks() {
    static const std::vector<std::string> list = {kLoaderMusic, kMenuMusic, "GameBGMusic.mp3"};
    return list;
}

const std::vector<std::string>& soundEffects() {
    static const std::vector<std::string> list = buildEffects();
    return list;
}

const std::vector<std::string>& voiceLines() {
    static const std::vector<std::string> list = buildVoices();
    return list;
}

std::vector<std::string> allFiles() {
    std::vector<std::string> files = pictureFiles();
    for (const Atlas& a : atlases()) {
        files.push_back(a.plist);
        files.push_back(a.texture);
    }
    for (const auto* group : {&fonts(), &musicTracks(), &soundEffects()})
        files.insert(files.end(), group->begin(), group->end());
    return files;
}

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
    return platform::format("team%d-%d%c%d.png", team, player, pose, frame);
}

std::vector<PoseRange> poseRanges(int player) {
    const int cLast = player == kPlayersPerTeam ? 20 : 14;
    return {{'e', 1, 4}, {'f', 1, 4}, {'b', 1, 8}, {'a', 1, 8}, {'c', 1, cLast}, {'d', 1, 14}};
}

}  // namespace lantag::assets
