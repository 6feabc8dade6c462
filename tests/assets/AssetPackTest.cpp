// The generated asset pack against its manifest: every atlas holds exactly the frames the
// manifest puts in it, laid out inside its texture; every picture, font and sound decodes.
#include "assets/manifest/Manifest.h"
#include "generated/Names.h"
#include "platform/core/Format.h"
#include "shell/Teams.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace lantag;
using namespace lantag::assets;
using platform::format;

// Holds the manifest's lists of atlases, frames and files against the pack on disk. The Manifest
// tests need no SDL: they query the lists, the folder and the generated Java and JS sources. The
// AssetPack tests decode the files with SDL's image, font and mixer libraries, which the fixture
// starts once for the whole suite. For atlases, readAtlas() turns a plist into an AtlasFile with
// the help of valueOf() and numbers(), and the tests compare that with the manifest's entry and
// the decoded texture.
const std::string kPack = LANTAG_ASSET_DIR;

std::string packPath(const std::string& name) { return kPack + "/" + name; }

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A file that is absent or does not decode gives an empty Surface, since IMG_Load returns null, so
// callers assert on the result before using it.
Surface loadPng(const std::string& name) {
    return Surface(IMG_Load(packPath(name).c_str()));
}

// Picks the numbers out of a plist string and steps over braces, commas and spaces, so
// {{2,3},{40,50}} gives 2, 3, 40, 50. An empty text gives an empty vector.
std::vector<double> numbers(const std::string& text) {
    std::vector<double> out;
    const char* p = text.c_str();
    while (*p) {
        if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '.') {
            char* end = nullptr;
            out.push_back(std::strtod(p, &end));
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// One frame as the atlas file gives it.
struct FrameEntry {
    // frame and colorRect hold x, y, width and height; offset and sourceSize hold two numbers
    // each. A list stays empty when the file lacks its key.
    std::vector<double> frame, offset, colorRect, sourceSize;
    bool rotated = false;
};

// order keeps the names as the file lists them, repeats included, which the sorted map would lose.
// It is what gets compared with the manifest, while the map gives each name its entry.
struct AtlasFile {
    std::map<std::string, FrameEntry> frames;
    std::vector<std::string> order;
    std::string texture;
    std::vector<double> size;
    int format = 0;
};

// A plist dictionary is a flat run of key elements, each followed by its value, so the value is
// the sibling after the matching key. With no match the result is a null node, on which pugixml's
// child_value() and name() give empty strings, so callers can chain them without a check.
pugi::xml_node valueOf(pugi::xml_node dict, const std::string& key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (key == k.child_value()) return k.next_sibling();
    return {};
}

// Returns false with a message in error when the file does not parse or lacks one of the two main
// dictionaries. A key missing deeper down is no error here: it leaves an empty list, an empty
// texture name or a format of 0, for the tests to notice.
bool readAtlas(const std::string& plist, AtlasFile& out, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_file(packPath(plist).c_str());
    if (!r) {
        error = plist + ": " + r.description();
        return false;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = valueOf(root, "frames");
    pugi::xml_node meta = valueOf(root, "metadata");
    if (!frames || !meta) {
        error = plist + ": no frames or metadata dictionary";
        return false;
    }
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node d = k.next_sibling("dict");
        FrameEntry e;
        e.frame = numbers(valueOf(d, "frame").child_value());
        e.offset = numbers(valueOf(d, "offset").child_value());
        e.colorRect = numbers(valueOf(d, "sourceColorRect").child_value());
        e.sourceSize = numbers(valueOf(d, "sourceSize").child_value());
        // A plist writes a boolean as an empty element called true or false, so the answer is in
        // the element's name and not in its text. A missing key counts as not rotated.
        e.rotated = std::string(valueOf(d, "rotated").name()) == "true";
        out.order.push_back(k.child_value());
        out.frames[k.child_value()] = e;
    }
    out.texture = valueOf(meta, "textureFileName").child_value();
    out.size = numbers(valueOf(meta, "size").child_value());
    out.format = std::atoi(valueOf(meta, "format").child_value());
    return true;
}

class AssetPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_NE(IMG_Init(IMG_INIT_PNG), 0) << IMG_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        Mix_Init(MIX_INIT_MP3);
        // Mix_LoadWAV converts effects to the format of the open device, and the length sum in
        // EffectsDecodeAndAreShort counts on the 22050 Hz, mono, 16-bit sound asked for here.
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    // Undoes the set-up in reverse order, so each library is closed before the SDL core it rests
    // on.
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

// The game finds each frame in the atlas that is loaded when the scene using it runs.
TEST(Manifest, PutsEachFrameInTheAtlasLoadedWhenItIsUsed) {
    // One pattern can lead to different atlases depending on its numbers: mascot frame 20 is in
    // the first splash atlas and 126 in the third, and team 4's figures are split over two.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {assets::kGameLogo, assets::kMenuAtlas},       {assets::kObjectFrame, assets::kMenuAtlas},
        {assets::kBackButtonLit, assets::kMenuAtlas},        {format(assets::kTeamCard, 6), assets::kMenuAtlas},
        {assets::kCoinIcon, assets::kMenuAtlas},       {assets::kInfoPanel, assets::kMenuAtlas},
        {court::picture::kClockPanel, assets::kGameUiAtlas},          {format(assets::kPowerUpIcon, 7, 8), assets::kGameUiAtlas},
        {format(assets::kStarFrame, 5), assets::kGameUiAtlas},         {assets::kMainMenuButtonLit, assets::kGameUiAtlas},
        {format(assets::kTapFrame, 10), assets::kTapperAtlas},              {format(assets::kCoinFace, 2), assets::kVersusAtlas},
        {assets::kCoinSparkleCyan, assets::kVersusAtlas},                {assets::kContinueButtonLit, assets::kResultAtlas},
        {assets::kResultRing, assets::kResultAtlas},       {format(assets::kTrophySparkle, 3), assets::kFinalResultAtlas},
        {format(assets::kMascotFrame, 20), assets::kSplashAtlas1},           {format(assets::kMascotFrame, 126), assets::kSplashAtlas3},
        {format(assets::kTeamFigureFrame, 1, 1, "f", 1), assets::kTeam1Atlas},           {format(assets::kTeamFigureFrame, 6, 5, "c", 20), assets::kTeam6Atlas},
        {format(assets::kTeamFigureFrame, 3, 4, "d", 14), assets::kTeam3Atlas},          {format(assets::kTeamFigureFrame, 4, 1, "e", 1), assets::kTeam4aAtlas},
        {format(assets::kTeamFigureFrame, 4, 5, "c", 20), assets::kTeam4bAtlas},         {format(assets::kTeamFigureFrame, 2, 5, "b", 8), assets::kTeam2Atlas},
    };
    for (const auto& [frame, plist] : cases) {
        const Atlas* a = atlasHolding(frame);
        // An ASSERT, because the next line reads through the pointer.
        ASSERT_NE(a, nullptr) << frame;
        EXPECT_EQ(a->plist, plist) << frame;
    }
    // Most of these are one step outside a range sampled above, such as mascot frame 19 against 20
    // or star frame 6 against 5. atlasHolding() answers null for a name no atlas has.
    for (const std::string& absent :
         {format(kTeamFigureFrame, 1, 1, "c", 15), format(kTeamFigureFrame, 1, 5, "c", 21), format(kMascotFrame, 19),
          format(kTapFrame, 11), format(kPowerUpIcon, 8, 1), format(kStarFrame, 6), format(kTeamCard, 7)})
        EXPECT_EQ(atlasHolding(absent), nullptr) << absent;
}

TEST(Manifest, NamesEveryFrameOnceAndEveryFileOnce) {
    std::set<std::string> frames;
    size_t total = 0;
    for (const Atlas& a : atlases()) {
        total += a.frames.size();
        frames.insert(a.frames.begin(), a.frames.end());
    }
    // The sum counts repeats and the set drops them, so the two agree only when no name occurs
    // twice, be it in two atlases or within one.
    EXPECT_EQ(frames.size(), total) << "a frame is in two atlases";
    std::vector<std::string> files = allFiles();
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), files.size());
    // Each team's five players in every pose: 52 frames each, 58 for the centre tagger, and
    // each player's jersey number.
    for (int team = 1; team <= kTeamCount; ++team) {
        size_t n = 0;
        // A team may have more than one atlas, as team 4 does, so the frames are summed over all
        // of its plists.
        for (const std::string& plist : lantag::teams::atlases(team)) n += findAtlas(plist)->frames.size();
        // Four players give 208 frames, the centre tagger 58 and the jersey numbers one a player:
        // 271 for a team of five.
        EXPECT_EQ(n, 4u * 52 + 58 + kPlayersPerTeam) << "team " << team;
        for (int player = 1; player <= kPlayersPerTeam; ++player) {
            EXPECT_NE(atlasHolding(numberFrameName(team, player)), nullptr) << "team " << team << " player " << player;
        }
    }
}

// The pack holds what the table of names lists and nothing else (its fonts' licences aside),
// so a name renamed in the table renames the file, and a file no name lists is noticed.
TEST(Manifest, ThePackHoldsExactlyTheFilesOfTheTable) {
    std::set<std::string> inPack;
    for (const auto& entry : std::filesystem::directory_iterator(kPack)) {
        const std::string name = entry.path().filename().string();
        // Only a folder of this name is passed over. Any other folder goes into the set like a
        // file and fails the comparison unless the table lists it.
        if (entry.is_directory() && name == "licences") continue;
        inPack.insert(name);
    }
    const std::vector<std::string> files = allFiles();
    EXPECT_EQ(inPack, std::set<std::string>(files.begin(), files.end()));
}

// A file that cannot be opened gives an empty string, so the caller's check for empty text catches
// a wrong path too.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The Java class and the JS module the JVM and page tests read are made from the same table.
TEST(Manifest, TheJavaAndJsNamesHoldEveryNameOfTheTable) {
    const std::string java = readText(LANTAG_NAMES_JAVA);
    const std::string js = readText(LANTAG_NAMES_JS);
    ASSERT_FALSE(java.empty()) << LANTAG_NAMES_JAVA;
    ASSERT_FALSE(js.empty()) << LANTAG_NAMES_JS;
    // Every name but the textures, which are named after their atlases.
    std::vector<std::string> names(lantag::manifest::kScenes.begin(), lantag::manifest::kScenes.end());
    for (const Atlas& atlas : atlases()) names.push_back(atlas.plist);
    for (const auto* group : {&pictureFiles(), &fonts(), &musicTracks(), &soundEffects()})
        names.insert(names.end(), group->begin(), group->end());
    for (const std::string& name : names) {
        // The quotes are part of the search, so a name that is merely the tail of a longer one
        // does not count as found. The Java class is searched for double quotes and the JS module
        // for single ones.
        EXPECT_NE(java.find("\"" + name + "\""), std::string::npos) << name << " is not in the Java class";
        EXPECT_NE(js.find("'" + name + "'"), std::string::npos) << name << " is not in the JS module";
    }
}

TEST_F(AssetPack, EveryAtlasHoldsExactlyItsFramesInsideItsTexture) {
    int rotated = 0, trimmed = 0;
    for (const Atlas& atlas : atlases()) {
        SCOPED_TRACE(atlas.plist);
        AtlasFile file;
        std::string error;
        ASSERT_TRUE(readAtlas(atlas.plist, file, error)) << error;
        EXPECT_EQ(file.format, 2);
        EXPECT_EQ(file.texture, atlas.texture);
        // Compares the sequence and not just the set, so frames in another order fail as well as
        // missing or extra ones.
        EXPECT_EQ(file.order, atlas.frames);
        Surface tex = loadPng(file.texture);
        ASSERT_TRUE(tex) << IMG_GetError();
        ASSERT_EQ(file.size.size(), 2u);
        EXPECT_EQ(file.size[0], tex->w);
        EXPECT_EQ(file.size[1], tex->h);
        for (const auto& [name, e] : file.frames) {
            SCOPED_TRACE(name);
            // These four are ASSERTs because the lines below index into the lists.
            ASSERT_EQ(e.frame.size(), 4u);
            ASSERT_EQ(e.offset.size(), 2u);
            ASSERT_EQ(e.colorRect.size(), 4u);
            ASSERT_EQ(e.sourceSize.size(), 2u);
            // A turned frame covers height x width texels.
            const double w = e.rotated ? e.frame[3] : e.frame[2];
            const double h = e.rotated ? e.frame[2] : e.frame[3];
            EXPECT_GE(e.frame[0], 0);
            EXPECT_GE(e.frame[1], 0);
            EXPECT_LE(e.frame[0] + w, tex->w);
            EXPECT_LE(e.frame[1] + h, tex->h);
            // The colour rectangle lies in the source and matches the offset (y up).
            EXPECT_EQ(e.colorRect[2], e.frame[2]);
            EXPECT_EQ(e.colorRect[3], e.frame[3]);
            EXPECT_LE(e.colorRect[0] + e.colorRect[2], e.sourceSize[0]);
            EXPECT_LE(e.colorRect[1] + e.colorRect[3], e.sourceSize[1]);
            // The offset runs from the source's middle to the rectangle's middle. For a 40 x 20
            // rectangle at (10, 5) in a 100 x 80 source, x is 10 + 20 - 50 = -20 and y is 40 - (5
            // + 10) = 25. The y terms are swapped because the rectangle counts down from the top.
            EXPECT_DOUBLE_EQ(e.offset[0], e.colorRect[0] + e.colorRect[2] / 2 - e.sourceSize[0] / 2);
            EXPECT_DOUBLE_EQ(e.offset[1], e.sourceSize[1] / 2 - (e.colorRect[1] + e.colorRect[3] / 2));
            rotated += e.rotated;
            // A frame cut in both directions still counts once, as the whole condition adds 0 or
            // 1.
            trimmed += e.colorRect[2] < e.sourceSize[0] || e.colorRect[3] < e.sourceSize[1];
        }
    }
    // The engine's handling of both is exercised by real data.
    EXPECT_GT(rotated, 0);
    EXPECT_GT(trimmed, 0);
}

// No two frames of an atlas share texels, so none bleeds into another.
TEST_F(AssetPack, FramesOfAnAtlasDoNotOverlap) {
    for (const Atlas& atlas : atlases()) {
        AtlasFile file;
        std::string error;
        ASSERT_TRUE(readAtlas(atlas.plist, file, error)) << error;
        std::vector<SDL_Rect> rects;
        for (const auto& [name, e] : file.frames) {
            SDL_Rect r{int(e.frame[0]), int(e.frame[1]), int(e.rotated ? e.frame[3] : e.frame[2]),
                       int(e.rotated ? e.frame[2] : e.frame[3])};
            // Each frame is tested against those before it, so every pair is met once. Rectangles
            // that only share an edge do not intersect, so neighbours may touch.
            for (const SDL_Rect& other : rects)
                ASSERT_FALSE(SDL_HasIntersection(&r, &other)) << atlas.plist << ": " << name;
            rects.push_back(r);
        }
    }
}

TEST_F(AssetPack, EveryPictureDecodes) {
    // These must measure exactly 320 x 480; the other pictures need only decode with some width.
    const std::set<std::string> fullScreen = {assets::kBackgroundPicture, assets::kResultBackground, assets::kFinalResultBackground,
                                              format(assets::kCourtPicture, 2), format(assets::kCourtPicture, 3), format(assets::kCourtPicture, 4),
                                              format(assets::kCourtPicture, 5), format(assets::kCourtPicture, 6)};
    for (const std::string& name : pictureFiles()) {
        Surface s = loadPng(name);
        ASSERT_TRUE(s) << name << ": " << IMG_GetError();
        EXPECT_GT(s->w, 0);
        if (fullScreen.count(name)) {
            EXPECT_EQ(s->w, 320) << name;
            EXPECT_EQ(s->h, 480) << name;
        }
    }
}

// The court's lines are where the match logic puts them: lines at y = 35, 153, 275, 395
// (from the bottom) and the centre line at x = 160 are bright, the grass beside them is not.
TEST_F(AssetPack, CourtLinesLieAtTheMatchGeometry) {
    // Gives red, green and blue added up, from 0 to 765. designY counts up from the bottom while
    // surface rows count down from the top, so 35 in a picture 480 high reads row 445.
    auto brightness = [](SDL_Surface* s, int x, int designY) {
        Uint8 r, g, b, a;
        SDL_LockSurface(s);
        const int y = s->h - designY;
        Uint32 pixel = 0;
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
        // Copies only the bytes one pixel has, so a 24-bit picture does not pick up a byte of the
        // neighbouring pixel; the rest of the value stays zero.
        std::memcpy(&pixel, p, s->format->BytesPerPixel);
        SDL_UnlockSurface(s);
        SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
        return r + g + b;
    };
    for (int opponent = 2; opponent <= kTeamCount; ++opponent) {
        const std::string name = lantag::teams::courtPicture(opponent);
        Surface s = loadPng(name);
        ASSERT_TRUE(s) << name;
        for (int lineY : {35, 153, 275, 395}) {
            // x = 100 is well away from the centre line, and the grass is read 12 points above
            // each line, so the line at 35 is compared with 47.
            EXPECT_GT(brightness(s.get(), 100, lineY), brightness(s.get(), 100, lineY + 12) + 150)
                << name << " line at " << lineY;
        }
        // 214 is halfway between the lines at 153 and 275, so only the centre line can be bright
        // there. The grass is read 10 points to its left and a little higher.
        EXPECT_GT(brightness(s.get(), 160, 214), brightness(s.get(), 150, 230) + 150) << name;
    }
}

TEST_F(AssetPack, FontsOpen) {
    for (const std::string& name : fonts()) {
        TTF_Font* f = TTF_OpenFont(packPath(name).c_str(), 31);
        ASSERT_NE(f, nullptr) << name << ": " << TTF_GetError();
        int w = 0, h = 0;
        // Measuring a clock text makes the library load glyphs, which goes further than opening
        // the file; 0 means success.
        EXPECT_EQ(TTF_SizeUTF8(f, "01:59", &w, &h), 0);
        EXPECT_GT(w, 0);
        TTF_CloseFont(f);
    }
}

TEST_F(AssetPack, EffectsDecodeAndAreShort) {
    for (const std::string& name : soundEffects()) {
        Mix_Chunk* c = Mix_LoadWAV(packPath(name).c_str());
        ASSERT_NE(c, nullptr) << name << ": " << Mix_GetError();
        // 22050 Hz mono 16-bit: two bytes a sample
        const double seconds = c->alen / 2.0 / 22050.0;
        // At 44100 bytes a second the limits are 1323 and 198450 bytes of decoded sound, so an
        // effect that decodes to next to nothing fails too.
        EXPECT_GT(seconds, 0.03) << name;
        EXPECT_LT(seconds, 4.5) << name;
        Mix_FreeChunk(c);
    }
}

TEST_F(AssetPack, MusicTracksDecodeAndLastTwentyToFortySeconds) {
    for (const std::string& name : musicTracks()) {
        Mix_Music* m = Mix_LoadMUS(packPath(name).c_str());
        ASSERT_NE(m, nullptr) << name << ": " << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(m), MUS_MP3) << name;
        const double seconds = Mix_MusicDuration(m);
        // The limits leave a little room around 20 and 40 seconds, since MP3 stores whole blocks
        // of samples and seldom ends on a round second. The mixer answers -1 when it cannot tell
        // the length, which fails here as well.
        EXPECT_GE(seconds, 19.9) << name;
        EXPECT_LE(seconds, 40.5) << name;
        Mix_FreeMusic(m);
    }
}

}  // namespace
