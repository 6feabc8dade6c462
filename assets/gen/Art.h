// The drawings of the pack, found by the names of the table of names (generated/Names.h).
#pragma once

#include "assets/gen/Canvas.h"
#include "generated/Names.h"

#include <string>
#include <vector>

namespace lantag::assetgen {

// What a numbered name is made of: "p3_5.png" by "p%d_%d.png" holds the numbers {3, 5};
// "team4-3e2.png" by "team%d-%d%s%d.png" the numbers {4, 3, 2} and the letters {"e"}.
struct NameParts {
    std::vector<int> numbers;
    std::vector<std::string> letters;
};

// One entry of a module's table: a name of the table of names (a numbered one stands for all
// its members) and what draws it.
struct Drawing {
    const char* name;
    Image (*draw)(const NameParts& parts);
};

// Reads `name` by `pattern`, where %d stands for a number and %s for lower-case letters; false
// when it does not fit. A pattern without placeholders fits only itself.
bool readName(const char* pattern, const std::string& name, NameParts& parts);

// Draws the frame or picture of that name through the modules' tables; an empty image for a
// name no table holds.
Image drawAsset(const std::string& name);

// The modules' tables.
const std::vector<Drawing>& teamDrawings();        // team figures, selection cards, portraits
const std::vector<Drawing>& matchDrawings();       // match interface, markers, power-ups, pop-up
const std::vector<Drawing>& menuDrawings();        // menus, titles, buttons, panels, the logo
const std::vector<Drawing>& showDrawings();        // versus, results, trophy screen
const std::vector<Drawing>& splashDrawings();      // the maker's mascot, the splash pictures
const std::vector<Drawing>& backgroundDrawings();  // full-screen pictures and courts

}  // namespace lantag::assetgen
