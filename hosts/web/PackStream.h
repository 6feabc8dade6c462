#pragma once
// The asset pack's second part: the page downloads the first part (what the splash shows, the
// fonts, the menu's sounds) before the game starts, and streams the rest (rest.data and the parts its header names, made by
// split-pack.py) while the splash plays, writing each file into the pack's folder as soon as
// its last byte is in, in the order the game needs them. A stream that fails starts again
// after a while, keeping the files already written.

namespace lantag::web::pack {

/// The parts of the stream a scene may wait for.
enum class Part {
    Menu,  // what the main menu, the info and the credits read
    All,   // every file of the pack
};

/// Starts streaming `url` into the pack's `folder`.
void streamRest(const char* url, const char* folder);
/// True once every file of `part` is in the pack's folder.
bool arrived(Part part);
/// Shows over the game that it waits for files, with the stream's progress, or hides that.
void showWaiting(bool waiting);

}  // namespace lantag::web::pack
