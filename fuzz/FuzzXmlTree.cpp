// The XML tree reader on any text: it reads it or refuses it with a reason, and never builds a
// tree deeper than it allows. Built once with each reader (pugixml's, the browser build's own).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/resources/XmlTree.h"

namespace {

using platform::xml::Element;

/// The depth of the deepest element, counted without recursing.
int depthOf(const Element& root) {
    struct Visit {
        const Element* element;
        int depth;
    };
    std::vector<Visit> pending{{&root, 0}};
    int deepest = 0;
    while (!pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        if (visit.depth > deepest) deepest = visit.depth;
        for (const Element& child : visit.element->children) pending.push_back({&child, visit.depth + 1});
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Element root;
    std::string error;
    if (platform::xml::parse(text, root, error)) {
        lantag::fuzz::check(!root.name.empty() || root.children.empty(), "a tree has a named root");
        lantag::fuzz::check(depthOf(root) <= platform::xml::kMaxDepth, "no tree nests deeper than allowed");
    } else {
        lantag::fuzz::check(!error.empty(), "a refusal says why");
    }
    return 0;
}
