#pragma once
// A small XML element tree (engine internal): what the atlas reader needs of a property list.
// Two parsers: pugixml on the desktop and the JNI library (XmlTreePugixml.cpp), a small reader
// of its own on the web (web/WebXmlTree.cpp), where pugixml is not available.

#include <string>
#include <vector>

namespace platform::xml {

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
/// when the text is not well-formed XML.
bool parse(const std::string& text, Element& root, std::string& error);

}  // namespace platform::xml
