// The pack's sounds: effects and music synthesised here, voice lines spoken by espeak-ng,
// all encoded to MP3 with LAME.
#pragma once

#include <string>

namespace lantag::assetgen {

// Makes the named sound (an effect, a music track or a voice line) at path. On failure
// returns false with the reason in error. workDir is for temporary files.
bool makeSound(const std::string& name, const std::string& path, const std::string& workDir,
               std::string& error);

}  // namespace lantag::assetgen
