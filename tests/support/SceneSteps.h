#pragma once
// A scene's entry or exit as the tests list a run's story ("enter MainMenu"), and a driver
// script's wait for a scene, built from the scene's name in the table.

#include <string>

namespace lantag::test {

inline std::string entered(const char* scene) { return std::string("enter ") + scene; }
inline std::string left(const char* scene) { return std::string("exit ") + scene; }
/// The driver script's line that waits at most `seconds` for `scene`.
inline std::string untilScene(const char* scene, const char* seconds) {
    return std::string("until-scene ") + scene + " " + seconds + "\n";
}

}  // namespace lantag::test
