// The web build reads atlases with its own XML reader (pugixml is not there). It must see the
// same tree as pugixml does on every atlas of the pack, and refuse what is not well-formed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "platform/resources/AtlasFile.h"
#include "platform/resources/XmlTree.h"

namespace {

using platform::xml::Element;

// pugixml's reading of the same text, as the native build's tree makes it.
void fromPugi(const pugi::xml_node& from, Element& to) {
    to.name = from.name();
    for (pugi::xml_node node = from.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) {
            to.children.emplace_back();
            fromPugi(node, to.children.back());
        } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            to.text += node.value();
        }
    }
}

void expectSameTree(const Element& ours, const Element& theirs, const std::string& where) {
    ASSERT_EQ(ours.name, theirs.name) << where;
    EXPECT_EQ(ours.text, theirs.text) << where << "/" << ours.name;
    ASSERT_EQ(ours.children.size(), theirs.children.size()) << where << "/" << ours.name;
    for (std::size_t i = 0; i < ours.children.size(); ++i) {
        expectSameTree(ours.children[i], theirs.children[i], where + "/" + ours.name + "[" + std::to_string(i) + "]");
    }
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WebXmlTree, ReadsEveryAtlasOfThePackAsPugixmlDoes) {
    int atlases = 0;
    for (const auto& file : std::filesystem::directory_iterator(LANTAG_ASSET_DIR)) {
        if (file.path().extension() != ".plist") continue;
        ++atlases;
        const std::string text = readAll(file.path());
        Element ours;
        std::string error;
        ASSERT_TRUE(platform::xml::parse(text, ours, error)) << file.path() << ": " << error;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text.c_str()));
        Element theirs;
        fromPugi(doc.document_element(), theirs);
        expectSameTree(ours, theirs, file.path().filename().string());

        platform::atlas::AtlasData data;
        ASSERT_TRUE(platform::atlas::parse(text, data, error)) << file.path() << ": " << error;
        EXPECT_FALSE(data.frames.empty()) << file.path();
    }
    EXPECT_GT(atlases, 10);
}

TEST(WebXmlTree, ResolvesEntitiesCdataAndSkipsTheProlog) {
    const std::string text =
        "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n"
        "<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"http://x/PropertyList-1.0.dtd\">\n"
        "<plist version='1.0'><dict><key>a &amp; b &lt;c&gt; &#65;&#x42; &#xE9;</key>"
        "<string><![CDATA[<raw>]]></string><true/><!-- inside --></dict></plist>";
    Element root;
    std::string error;
    ASSERT_TRUE(platform::xml::parse(text, root, error)) << error;
    EXPECT_EQ(root.name, "plist");
    const Element* dict = root.child("dict");
    ASSERT_NE(dict, nullptr);
    ASSERT_EQ(dict->children.size(), 3u);
    EXPECT_EQ(dict->children[0].text, "a & b <c> AB \xC3\xA9");
    EXPECT_EQ(dict->children[1].text, "<raw>");
    EXPECT_EQ(dict->children[2].name, "true");
}

TEST(WebXmlTree, ReadsMarkupAtItsEdgesAsPugixmlDoes) {
    const char* cases[] = {
        // Written on another system: "\r\n" and a lone "\r" are "\n", in text and CDATA alike.
        "<plist>\r\n<key>a\r\nb\rc</key><string><![CDATA[x\r\ny\r]]></string>\r\n"
        "<string>\r\n{{0,0},{8,8}}\r\n</string></plist>",
        // A document type's literals, comments and declarations may hold '>' and ']'.
        "<!DOCTYPE plist PUBLIC \"-//x//a>b\" 'c>d'><plist><key>k</key></plist>",
        "<!DOCTYPE plist [ <!ELEMENT plist ANY> <!-- ]> --> <?pi ]>?> <![IGNORE[ <![x[ ]]> > ]]> ]><plist>v</plist>",
        // "<!-->" opens a comment; it does not close it.
        "<plist><!-->--><key>k</key></plist>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Element ours;
        std::string error;
        ASSERT_TRUE(platform::xml::parse(text, ours, error)) << error;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text));
        Element theirs;
        fromPugi(doc.document_element(), theirs);
        expectSameTree(ours, theirs, "");
    }
}

TEST(WebXmlTree, RefusesWhatIsNotWellFormed) {
    const char* cases[] = {
        "",                                  // no document element
        "plain text",                        // no markup at all
        "<plist><dict></plist>",             // end tag of another element
        "<plist><dict>",                     // unclosed elements
        "<plist a=1></plist>",               // attribute value not quoted
        "<plist>&nbsp;</plist>",             // an entity XML does not define
        "<plist>&#0;</plist>",               // a character that cannot be
        "<plist></plist><plist></plist>",    // two document elements
        "<plist><![CDATA[open</plist>",      // unclosed CDATA
        "<plist><!-- open </plist>",         // unclosed comment
        "<plist>&#X41;</plist>",             // a hexadecimal reference is written "&#x"
        "<plist>&#x\t41;</plist>",           // digits only: no blank,
        "<plist>&# 65;</plist>",
        "<plist>&#+65;</plist>",             // no sign,
        "<plist>&#x0x41;</plist>",           // no second "0x"
    };
    for (const char* text : cases) {
        Element root;
        std::string error;
        EXPECT_FALSE(platform::xml::parse(text, root, error)) << "accepted: " << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string withNul = "<plist>a";  // a character XML has no place for
    withNul += '\0';
    withNul += "b</plist>";
    Element root;
    std::string error;
    EXPECT_FALSE(platform::xml::parse(withNul, root, error)) << "accepted a NUL";
}

TEST(WebXmlTree, ReadsNestingUpToTheLimitAndRefusesDeeperBeforeTheStackRunsOut) {
    const struct {
        int depth;
        bool read;
    } cases[] = {{platform::xml::kMaxDepth + 1, true}, {platform::xml::kMaxDepth + 2, false}, {100000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        std::string text;
        for (int i = 0; i < c.depth; ++i) text += "<a>";
        for (int i = 0; i < c.depth; ++i) text += "</a>";
        Element root;
        std::string error;
        EXPECT_EQ(platform::xml::parse(text, root, error), c.read) << error;
    }
}

}  // namespace
