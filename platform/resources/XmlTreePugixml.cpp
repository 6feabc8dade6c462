#include "platform/resources/XmlTree.h"

#include <pugixml.hpp>

namespace platform::xml {
namespace {

void copyElement(const pugi::xml_node& from, Element& to) {
    to.name = from.name();
    for (pugi::xml_node node = from.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) {
            to.children.emplace_back();
            copyElement(node, to.children.back());
        } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            to.text += node.value();
        }
    }
}

}  // namespace

bool parse(const std::string& text, Element& root, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        error = result.description();
        return false;
    }
    root = {};
    if (pugi::xml_node element = doc.document_element()) copyElement(element, root);
    return true;
}

}  // namespace platform::xml
