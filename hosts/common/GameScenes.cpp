/*
 * Delegates to one registration function per scene folder, so the order of folders is set here.
 */
#include "hosts/common/GameScenes.h"

#include "frontend/Scenes.h"
#include "results/Scenes.h"
#include "runner/Scenes.h"
#include "tagger/Scenes.h"

namespace lantag {

void registerGameScenes() {
    registerFrontendScenes();
    registerRunnerScenes();
    registerTaggerScenes();
    registerResultScenes();
}

}  // namespace lantag
