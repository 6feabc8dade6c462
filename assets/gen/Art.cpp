#include "assets/gen/Art.h"

namespace lantag::assetgen {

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
