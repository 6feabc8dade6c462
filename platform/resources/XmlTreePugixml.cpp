#include "platform/resources/XmlTree.h"

#include <pugixml.hpp>

namespace platform::xml {
namespace {

/// Copies pugixml's element into ours; false when elements nest deeper than kMaxDepth
/// (pugixml itself reads any depth without recursing, the copy would not).
bool copyElement(const pugi::xml_node& from, Element& to, int depth) {
    if (depth > kMaxDepth) return false;
    to.name = from.name();
    for (pugi::xml_node node = from.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) {
            to.children.emplace_back();
            if (!copyElement(node, to.children.back(), depth + 1)) return false;
        } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            to.text += node.value();
        }
    }
    return true;
}

}  // namespace

bool parse(const std::string& text, Element& root, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    root = {};
    if (!result) {
        error = result.description();
        return false;
    }
    pugi::xml_node element = doc.document_element();
    if (element && !copyElement(element, root, 0)) {
        root = {};
        error = "elements nested too deep";
        return false;
    }
    return true;
}

}  // namespace platform::xml
