/*
 * Turns an asset name into a picture: drawAsset tries the tables' patterns in order, and the first
 * that readName can fit hands the numbers and letters it read to that entry's draw function.
 */
#include "assets/gen/Art.h"

#include <cctype>

namespace lantag::assetgen {

bool readName(const char* pattern, const std::string& name, NameParts& parts) {
    parts = {};
    std::size_t at = 0;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && (p[1] == 'd' || p[1] == 's')) {
            const bool digits = p[1] == 'd';
            const std::size_t from = at;
            auto fits = [&](char c) {
                const auto u = static_cast<unsigned char>(c);
                return digits ? std::isdigit(u) != 0 : std::islower(u) != 0;
            };
            while (at < name.size() && fits(name[at]) && at - from < 9) ++at;
            // A placeholder needs at least one character, so "p_5.png" does not fit "p%d_%d.png".
            if (at == from) return false;
            const std::string piece = name.substr(from, at - from);
            // The nine-character limit keeps the largest number at 999999999, which stoi can still
            // return as an int.
            if (digits)
                parts.numbers.push_back(std::stoi(piece));
            else
                parts.letters.push_back(piece);
            ++p;
        } else if (at < name.size() && name[at] == *p) {
            ++at;
        } else {
            return false;
        }
    }
    // Leftover characters fail the match: "p3_5.pngx" ends the pattern with at = 8 of 9.
    return at == name.size();
}

Image drawAsset(const std::string& name) {
    for (auto table : {teamDrawings, matchDrawings, menuDrawings, showDrawings, splashDrawings, backgroundDrawings})
        for (const Drawing& drawing : table()) {
            NameParts parts;
            if (readName(drawing.name, name, parts)) return drawing.draw(parts);
        }
    return {};
}

}  // namespace lantag::assetgen
