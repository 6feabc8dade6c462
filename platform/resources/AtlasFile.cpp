#include "platform/resources/AtlasFile.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform::atlas {
namespace {

// The value element after <key>name</key> in a property-list dictionary, or an empty node.
pugi::xml_node dictValue(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::strcmp(k.child_value(), key) == 0) return k.next_sibling();
    }
    return {};
}

// The first of several spellings of a key that the dictionary has.
pugi::xml_node dictValueAny(pugi::xml_node dict, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (pugi::xml_node value = dictValue(dict, key)) return value;
    }
    return {};
}

bool readBool(pugi::xml_node value) {
    if (!value) return false;
    if (std::strcmp(value.name(), "true") == 0) return true;
    if (std::strcmp(value.name(), "integer") == 0) return std::atoi(value.child_value()) != 0;
    return false;
}

bool parseFrame(pugi::xml_node dict, FrameEntry& entry, std::string& error) {
    double r[4];
    pugi::xml_node frame = dictValueAny(dict, {"frame", "textureRect"});
    if (!frame || !parseNumbers(frame.child_value(), r, 4) || r[2] < 0 || r[3] < 0) {
        error = "frame \"" + entry.name + "\" has no readable rectangle";
        return false;
    }
    entry.rect = {r[0], r[1], r[2], r[3]};
    entry.rotated = readBool(dictValueAny(dict, {"rotated", "textureRotated"}));

    double s[2] = {r[2], r[3]};
    if (pugi::xml_node source = dictValueAny(dict, {"sourceSize", "spriteSourceSize"})) {
        if (!parseNumbers(source.child_value(), s, 2)) {
            error = "frame \"" + entry.name + "\" has no readable source size";
            return false;
        }
    }
    entry.originalSize = {s[0], s[1]};

    double o[2] = {0, 0};
    if (pugi::xml_node offset = dictValueAny(dict, {"offset", "spriteOffset"})) {
        if (!parseNumbers(offset.child_value(), o, 2)) {
            error = "frame \"" + entry.name + "\" has no readable offset";
            return false;
        }
    } else if (pugi::xml_node colorRect = dictValue(dict, "sourceColorRect")) {
        // The trimmed part's place in the original, from its top-left.
        double c[4];
        if (parseNumbers(colorRect.child_value(), c, 4)) {
            o[0] = c[0] + c[2] / 2 - s[0] / 2;
            o[1] = s[1] / 2 - (c[1] + c[3] / 2);
        }
    }
    entry.offset = {o[0], o[1]};
    return true;
}

}  // namespace

bool parseNumbers(const std::string& text, double* numbers, int count) {
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t' || *p == '\n') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const double value = std::strtod(p, &end);
        if (end == p || !std::isfinite(value) || found == count) return false;
        numbers[found++] = value;
        p = end;
    }
    return found == count;
}

bool parse(const std::string& xml, AtlasData& out, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        error = std::string("not XML (") + result.description() + ")";
        return false;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = dictValue(root, "frames");
    if (!root || !frames || std::strcmp(frames.name(), "dict") != 0) {
        error = "no frames dictionary";
        return false;
    }
    out = {};
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node dict = key.next_sibling();
        FrameEntry entry;
        entry.name = key.child_value();
        if (std::strcmp(dict.name(), "dict") != 0) {
            error = "frame \"" + entry.name + "\" is not a dictionary";
            return false;
        }
        if (!parseFrame(dict, entry, error)) return false;
        out.frames.push_back(std::move(entry));
    }
    if (pugi::xml_node metadata = dictValue(root, "metadata")) {
        if (pugi::xml_node texture = dictValueAny(metadata, {"textureFileName", "realTextureFileName"})) {
            out.textureFile = texture.child_value();
        }
    }
    return true;
}

}  // namespace platform::atlas
