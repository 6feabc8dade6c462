// The browser build's XML reader against pugixml's (the desktop's and the phone's): on any
// text both take, they must build the same tree, so that an atlas reads alike everywhere.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/resources/XmlTree.h"

namespace {

using platform::xml::Element;

/// pugixml's reading of the text, as the native build's tree makes it; false when it nests
/// deeper than the readers allow.
bool fromPugi(const pugi::xml_node& from, Element& to, int depth) {
    if (depth > platform::xml::kMaxDepth) return false;
    to.name = from.name();
    for (pugi::xml_node node = from.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) {
            to.children.emplace_back();
            if (!fromPugi(node, to.children.back(), depth + 1)) return false;
        } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            to.text += node.value();
        }
    }
    return true;
}

bool same(const Element& a, const Element& b) {
    if (a.name != b.name || a.text != b.text || a.children.size() != b.children.size()) return false;
    for (std::size_t i = 0; i < a.children.size(); ++i) {
        if (!same(a.children[i], b.children[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Element ours;
    std::string error;
    if (!platform::xml::parse(text, ours, error)) return 0;
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) return 0;
    Element theirs;
    if (!fromPugi(doc.document_element(), theirs, 0)) return 0;
    lantag::fuzz::check(same(ours, theirs), "both readers build the same tree");
    return 0;
}
