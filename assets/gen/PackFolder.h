// The pack folder as the generator leaves it: only what the table names.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace lantag::assetgen {

// Removes from `dir` every file that is not in `keep` (names relative to `dir`, such as
// "button.mp3" or "licences/fonts-play.txt"). Only plain files and links directly in `dir` and
// in the folders `keep` names files in are looked at; nothing outside `dir` is touched. A name
// renamed in the table leaves no file of its old name behind. Returns the names removed; a file
// that cannot be removed is added to `errors`.
std::vector<std::string> removeFilesNotIn(const std::string& dir, const std::set<std::string>& keep,
                                          std::vector<std::string>& errors);

}  // namespace lantag::assetgen
