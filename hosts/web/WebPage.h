#pragma once
// The page around the game: the canvas fitted to the window (320 x 480 design area, portrait,
// at the device's pixel ratio), its WebGL context, and the page's events turned into the
// game's input (pointer events as touches, Escape and the back gesture as the back key,
// visibility as the background). Also what the page shows of the game's state to scripts
// (window.lantag: the scene, the first frame's time) and the end of the game.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace lantag::web {

class WebGame;

namespace page {

/// Sends log lines to the browser's console by their level.
void routeLogToConsole();
/// Makes the canvas's WebGL context current, for the engine's GL ES 2 renderer; its drawing
/// buffer's size in pixels, or none (`reportNoWebGl` said so) when the browser has no WebGL.
std::optional<platform::Size> makeCanvasContextCurrent();
/// Says on the console and on the page that the game cannot be drawn, and why.
void reportNoWebGl(const std::string& why);
/// The pack's font files (every .ttf under `folder`), for handing to the browser.
std::vector<std::string> packFonts(const std::string& folder);
/// Sends the page's events to `game` from now on, fits the canvas to the window and sets the
/// game's speed from the page's address (?speed=N, for tests).
void connect(WebGame& game);
/// The page's clock in milliseconds since navigation.
double now();
/// Tells the page the scene class now running.
void sceneEntered(const std::string& name);
/// Notes the time of a moment of the start as window.lantag.<moment>Ms ("main", "start").
void mark(const char* moment);
/// Tells the page the first frame of the game was drawn (scripts read the time).
void firstFrameShown();
/// Tells the page that the game runs and every file of its build is here: it may keep them
/// for offline play, and a newer build waiting may take over.
void everyFileHere();
/// Notes a frame of the page that began at `atMs` and took `workMs` (scripts read them).
void frameTimed(double atMs, double workMs);
/// Shows that the game has ended itself.
void showEnded();
/// Shows that the game is open in another tab, which holds the saved game.
void showAlreadyOpen();
/// Shows, until `showSaved`, that what the game flushed could not be saved, and why, with a
/// way to try again (`WebGame::saveAgain`).
void showNotSaved(const std::string& why);
/// Takes that notice away: everything flushed is kept.
void showSaved();

}  // namespace page
}  // namespace lantag::web
