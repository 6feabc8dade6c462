// The asset pack's table of contents: every picture file, sprite atlas (with the frames it
// holds), font, music track and sound effect the game addresses by name, as lists made from the
// table of names (names.txt, generated/Names.h) and the teams' poses. The generator draws
// exactly these and the tests check the pack against them.
#pragma once

#include <string>
#include <vector>

namespace lantag::assets {

// One sprite atlas: its property-list file, its texture and the frames packed into it.
struct Atlas {
    std::string plist;                // "MenuElems.plist"
    std::string texture;              // "MenuElems.png", beside the plist
    std::vector<std::string> frames;  // frame names, in the order they are drawn
};

// Poses of the team figures: a letter and the frame numbers that exist for it.
struct PoseRange {
    char pose;
    int first;
    int last;
};

inline constexpr int kTeamCount = 6;
inline constexpr int kPlayersPerTeam = 5;

// Picture files loaded by name (not sprite frames), e.g. "ui_bg.png".
const std::vector<std::string>& pictureFiles();
// Every atlas of the pack, each with its frames.
const std::vector<Atlas>& atlases();
// The two TrueType fonts: "Lightsider.ttf" and "Digital.ttf".
const std::vector<std::string>& fonts();
// The three background music tracks.
const std::vector<std::string>& musicTracks();
// Every sound effect, voice lines included, in the order start-up preloads them.
const std::vector<std::string>& soundEffects();

// Every file the pack directory must hold: pictures, atlases and their textures, fonts, sounds.
std::vector<std::string> allFiles();

// The atlas holding a frame, or nullptr when no atlas holds it.
const Atlas* atlasHolding(const std::string& frame);
// The atlas with this plist name, or nullptr.
const Atlas* findAtlas(const std::string& plist);

// kTeamFigureFrame ("team%d-%d%s%d.png"): team 1..6, player 1..5, pose letter, frame from 1.
std::string teamFrameName(int team, int player, char pose, int frame);
// kTeamNumberFrame ("team%d-%dnum.png"): the player's jersey number, drawn over the figure and
// never flipped with it, so it reads the right way round whichever way the figure faces.
std::string numberFrameName(int team, int player);
// The poses a player's figure has and their frame ranges. Player 5 is the centre tagger, whose
// running loop uses "c" frames 1 to 20; the others have "c" 1 to 14.
std::vector<PoseRange> poseRanges(int player);

}  // namespace lantag::assets
