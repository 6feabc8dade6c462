/*
 * Finds the module that draws a given name by asking each in turn and returning the first image
 * that is not empty, and reads numbers out of names for them.
 */
#include "assets/gen/Art.h"

#include <cstdio>

namespace lantag::assetgen {

bool parseNumberedName(const std::string& name, const char* pattern, int& n) {
    // The pattern's %3s and its end mark fit these eight bytes; a wider one may take seven at
    // most.
    char tail[8] = {0};
    return std::sscanf(name.c_str(), pattern, &n, tail) == 2 && std::string(tail) == "png";
}

bool parseNumberedName(const std::string& name, const char* pattern, int& a, int& b) {
    char tail[8] = {0};
    return std::sscanf(name.c_str(), pattern, &a, &b, tail) == 3 && std::string(tail) == "png";
}

Image drawFrame(const std::string& name) {
    for (auto draw : {drawTeamFrame, drawMatchFrame, drawMenuFrame, drawShowFrame, drawSplashFrame}) {
        Image img = draw(name);
        if (!img.empty()) return img;
    }
    return {};
}

Image drawPicture(const std::string& name) {
    for (auto draw : {drawBackground, drawTeamPicture, drawMatchPicture, drawMenuPicture,
                      drawSplashPicture}) {
        Image img = draw(name);
        if (!img.empty()) return img;
    }
    return {};
}

}  // namespace lantag::assetgen
