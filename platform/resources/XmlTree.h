#pragma once
// A small XML element tree (engine internal): what the atlas reader needs of a property list.
// Two parsers: pugixml on the desktop and the JNI library (XmlTreePugixml.cpp), a small reader
// of its own on the web (web/WebXmlTree.cpp), where pugixml is not available.

#include <string>
#include <vector>

namespace platform::xml {

/// How deep elements may nest. Atlases need a handful of levels; the tree is copied and freed
/// recursively, so a deeper document (however well-formed) is refused rather than let run the
/// stack out.
inline constexpr int kMaxDepth = 256;

struct Element {
    std::string name;
    std::string text;  // the character data directly inside the element, entities resolved
    std::vector<Element> children;

    /// The first child named `childName`, or null.
    const Element* child(const char* childName) const {
        for (const Element& c : children) {
            if (c.name == childName) return &c;
        }
        return nullptr;
    }
};

/// Parses a whole document; `root` becomes its document element. False with `error` set
/// when the text is not well-formed XML or nests elements deeper than kMaxDepth.
bool parse(const std::string& text, Element& root, std::string& error);

}  // namespace platform::xml
