/*
 * Turns the XML text of a property-list atlas into frame entries and the name of their texture.
 * The parse function walks the frames dictionary, where keys and values are siblings, and
 * parseFrame fills one entry at a time, reading its geometry strings through parseNumbers. Several
 * values are looked up under two spellings, the first one present being used. A bad frame ends the
 * parse with false, and `out` then still holds the frames read before it.
 */
#include "platform/resources/AtlasFile.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "platform/resources/XmlTree.h"

namespace platform::atlas {
namespace {

using xml::Element;

// The value element after <key>name</key> in a property-list dictionary, or null.
const Element* dictValue(const Element* dict, const char* key) {
    if (!dict) return nullptr;
    const std::vector<Element>& items = dict->children;
    // Stopping one short of the end keeps a last key without a value from reaching past the list.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i].name == "key" && items[i].text == key) return &items[i + 1];
    }
    return nullptr;
}

// The first of several spellings of a key that the dictionary has.
const Element* dictValueAny(const Element* dict, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (const Element* value = dictValue(dict, key)) return value;
    }
    return nullptr;
}

bool readBool(const Element* value) {
    if (!value) return false;
    // A property list writes a boolean as the element's name, with no text inside.
    if (value->name == "true") return true;
    if (value->name == "integer") return std::atoi(value->text.c_str()) != 0;
    return false;
}

bool parseFrame(const Element* dict, FrameEntry& entry, std::string& error) {
    double r[4];
    const Element* frame = dictValueAny(dict, {"frame", "textureRect"});
    if (!frame || !parseNumbers(frame->text, r, 4) || r[2] < 0 || r[3] < 0) {
        error = "frame \"" + entry.name + "\" has no readable rectangle";
        return false;
    }
    entry.rect = {r[0], r[1], r[2], r[3]};
    entry.rotated = readBool(dictValueAny(dict, {"rotated", "textureRotated"}));

    // A frame without a source size counts as untrimmed, with the rectangle's own size as the
    // original.
    double s[2] = {r[2], r[3]};
    if (const Element* source = dictValueAny(dict, {"sourceSize", "spriteSourceSize"})) {
        if (!parseNumbers(source->text, s, 2)) {
            error = "frame \"" + entry.name + "\" has no readable source size";
            return false;
        }
    }
    entry.originalSize = {s[0], s[1]};

    double o[2] = {0, 0};
    if (const Element* offset = dictValueAny(dict, {"offset", "spriteOffset"})) {
        if (!parseNumbers(offset->text, o, 2)) {
            error = "frame \"" + entry.name + "\" has no readable offset";
            return false;
        }
    } else if (const Element* colorRect = dictValue(dict, "sourceColorRect")) {
        // The trimmed part's place in the original, from its top-left.
        double c[4];
        // Unlike an unreadable offset, an unreadable rectangle here does not fail the frame; the
        // offset stays 0, 0.
        if (parseNumbers(colorRect->text, c, 4)) {
            // From the original's centre to the trimmed part's centre, with y turned to point up:
            // a 40 x 20 part at 10, 5 in a 100 x 50 original gives -20, 10.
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
        // Braces count as mere separators, so nesting is not checked: "{{2,3},{64,32}}" reads as
        // 2, 3, 64, 32.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t' || *p == '\n') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const double value = std::strtod(p, &end);
        // The count is tested before the store, so a surplus number fails instead of overrunning
        // the caller's array; too few fail at the end.
        if (end == p || !std::isfinite(value) || found == count) return false;
        numbers[found++] = value;
        p = end;
    }
    return found == count;
}

bool parse(const std::string& xmlText, AtlasData& out, std::string& error) {
    Element document;
    std::string why;
    if (!xml::parse(xmlText, document, why)) {
        error = "not XML (" + why + ")";
        return false;
    }
    const Element* root = document.name == "plist" ? document.child("dict") : nullptr;
    const Element* frames = dictValue(root, "frames");
    if (!root || !frames || frames->name != "dict") {
        error = "no frames dictionary";
        return false;
    }
    out = {};
    const std::vector<Element>& items = frames->children;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Value elements are stepped over here, since their own name is not "key".
        if (items[i].name != "key") continue;
        const Element* dict = i + 1 < items.size() ? &items[i + 1] : nullptr;
        FrameEntry entry;
        entry.name = items[i].text;
        if (!dict || dict->name != "dict") {
            error = "frame \"" + entry.name + "\" is not a dictionary";
            return false;
        }
        if (!parseFrame(dict, entry, error)) return false;
        out.frames.push_back(std::move(entry));
    }
    if (const Element* metadata = dictValue(root, "metadata")) {
        if (const Element* texture = dictValueAny(metadata, {"textureFileName", "realTextureFileName"})) {
            out.textureFile = texture->text;
        }
    }
    return true;
}

}  // namespace platform::atlas
