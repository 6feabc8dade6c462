// The web build's XML reader: elements, their character data (entities and CDATA resolved, line
// ends made "\n" as XML has them), comments, processing instructions and a document type
// skipped, attributes read past. It is what property lists need, and it rejects text that is
// not well-formed in those respects.
#include "platform/resources/XmlTree.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace platform::xml {
namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    bool document(Element& root, std::string& error) {
        if (const std::size_t nul = s_.find('\0'); nul != std::string::npos) {
            pos_ = nul;
            return fail(error, "a NUL character, which XML does not allow");
        }
        skipMisc();
        if (!at("<") || !element(root, 0)) return fail(error, "no document element");
        skipMisc();
        if (pos_ != s_.size()) return fail(error, "text after the document element");
        return true;
    }

private:
    bool fail(std::string& error, const char* fallback) {
        error = (why_.empty() ? fallback : why_) + " at offset " + std::to_string(pos_);
        return false;
    }
    bool bad(const char* why) {
        if (why_.empty()) why_ = why;
        return false;
    }
    bool at(const char* token) const { return s_.compare(pos_, std::char_traits<char>::length(token), token) == 0; }
    /// At `open`: past the `close` that ends it (searched for after `open`, so "<!-->" opens a
    /// comment and does not close it).
    bool skipPast(const char* open, const char* close) {
        const std::size_t end = s_.find(close, pos_ + std::char_traits<char>::length(open));
        if (end == std::string::npos) return bad("unclosed markup");
        pos_ = end + std::char_traits<char>::length(close);
        return true;
    }
    void skipSpace() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
    }
    static bool isNameChar(char c) {
        return c != '\0' && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '/' && c != '>' && c != '=' && c != '<';
    }

    // Outside the document element: space, comments, processing instructions, the doctype.
    void skipMisc() {
        while (true) {
            skipSpace();
            if (at("<?")) {
                if (!skipPast("<?", "?>")) return;
            } else if (at("<!--")) {
                if (!skipPast("<!--", "-->")) return;
            } else if (at("<!DOCTYPE")) {
                if (!skipDoctype()) return;
            } else {
                return;
            }
        }
    }
    // At "<!DOCTYPE": past its end, the internal subset's declarations with it. Quoted
    // literals, comments and processing instructions inside may hold '>' and the like.
    bool skipDoctype() {
        pos_ += 2;
        int depth = 0;  // declarations open inside the document type
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (at("<![")) {
                if (!skipIgnoredSection()) return false;
            } else if (at("<!--")) {
                if (!skipPast("<!--", "-->")) return false;
            } else if (at("<?")) {
                if (!skipPast("<?", "?>")) return false;
            } else if (at("<!")) {
                pos_ += 2;
                ++depth;
            } else if (c == '"' || c == '\'') {
                const std::size_t end = s_.find(c, pos_ + 1);
                if (end == std::string::npos) return bad("unclosed literal in the document type");
                pos_ = end + 1;
            } else if (c == '<') {
                return bad("markup in the document type");
            } else {
                ++pos_;
                if (c == '>' && depth-- == 0) return true;
            }
        }
        return bad("unclosed document type");
    }
    // At "<![": past the matching "]]>", sections inside it counted.
    bool skipIgnoredSection() {
        pos_ += 3;
        for (int depth = 0; pos_ < s_.size();) {
            if (at("<![")) {
                pos_ += 3;
                ++depth;
            } else if (at("]]>")) {
                pos_ += 3;
                if (depth-- == 0) return true;
            } else {
                ++pos_;
            }
        }
        return bad("unclosed section in the document type");
    }

    std::string name() {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
        return s_.substr(start, pos_ - start);
    }

    // At '<' of a start tag.
    bool element(Element& out, int depth) {
        if (depth > kMaxDepth) return bad("elements nested too deep");
        ++pos_;
        out.name = name();
        if (out.name.empty()) return bad("element without a name");
        if (!attributes()) return false;
        if (at("/>")) {
            pos_ += 2;
            return true;
        }
        if (!at(">")) return bad("unclosed start tag");
        ++pos_;
        return content(out, depth);
    }
    bool attributes() {
        while (true) {
            skipSpace();
            if (pos_ >= s_.size()) return bad("unclosed start tag");
            if (at(">") || at("/>")) return true;
            if (name().empty()) return bad("bad attribute");
            skipSpace();
            if (!at("=")) return bad("attribute without a value");
            ++pos_;
            skipSpace();
            if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) return bad("attribute value not quoted");
            const char quote = s_[pos_++];
            const std::size_t end = s_.find(quote, pos_);
            if (end == std::string::npos) return bad("unclosed attribute value");
            pos_ = end + 1;
        }
    }
    // After the start tag, up to and including the matching end tag.
    bool content(Element& out, int depth) {
        while (pos_ < s_.size()) {
            if (at("</")) {
                pos_ += 2;
                if (name() != out.name) return bad("end tag does not match its start tag");
                skipSpace();
                if (!at(">")) return bad("unclosed end tag");
                ++pos_;
                return true;
            }
            if (at("<!--")) {
                if (!skipPast("<!--", "-->")) return false;
            } else if (at("<![CDATA[")) {
                pos_ += 9;
                const std::size_t end = s_.find("]]>", pos_);
                if (end == std::string::npos) return bad("unclosed CDATA section");
                for (; pos_ < end; ++pos_) appendNormalisingLineEnd(out.text, end);
                pos_ = end + 3;
            } else if (at("<?")) {
                if (!skipPast("<?", "?>")) return false;
            } else if (at("<")) {
                out.children.emplace_back();
                if (!element(out.children.back(), depth + 1)) return false;
            } else if (!characterData(out.text)) {
                return false;
            }
        }
        return bad("unclosed element");
    }
    bool characterData(std::string& text) {
        std::string run;
        bool onlySpace = true;
        while (pos_ < s_.size() && s_[pos_] != '<') {
            const char c = s_[pos_];
            if (c == '&') {
                if (!entity(run)) return false;
                onlySpace = false;
                continue;
            }
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') onlySpace = false;
            appendNormalisingLineEnd(run, s_.size());
            ++pos_;
        }
        // Space between elements is layout, not data (as pugixml reads it by default).
        if (!onlySpace) text += run;
        return true;
    }
    /// Appends the character at pos_; "\r\n" and a lone "\r" become "\n" (pos_ moves past the
    /// pair's "\r"), as XML reads line ends and pugixml does. `end`: where the text stops.
    void appendNormalisingLineEnd(std::string& text, std::size_t end) {
        if (s_[pos_] != '\r') {
            text += s_[pos_];
            return;
        }
        text += '\n';
        if (pos_ + 1 < end && s_[pos_ + 1] == '\n') ++pos_;
    }
    bool entity(std::string& text) {
        const std::size_t end = s_.find(';', pos_);
        if (end == std::string::npos || end - pos_ > 12) return bad("bad entity");
        const std::string ref = s_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        if (ref == "amp") text += '&';
        else if (ref == "lt") text += '<';
        else if (ref == "gt") text += '>';
        else if (ref == "quot") text += '"';
        else if (ref == "apos") text += '\'';
        else if (ref.size() > 1 && ref[0] == '#') return appendCodePoint(ref, text);
        else return bad("unknown entity");
        return true;
    }
    bool appendCodePoint(const std::string& ref, std::string& text) {
        const bool hex = ref[1] == 'x';  // XML writes hexadecimal references with a small x only
        const char* digits = ref.c_str() + (hex ? 2 : 1);
        // Digits only: strtoul alone would also take leading blanks, a sign or a "0x".
        for (const char* d = digits; *d; ++d) {
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(*d)) : std::isdigit(static_cast<unsigned char>(*d))))
                return bad("bad character reference");
        }
        char* end = nullptr;
        const unsigned long cp = std::strtoul(digits, &end, hex ? 16 : 10);
        if (end == digits || *end != '\0' || cp == 0 || cp > 0x10FFFF) return bad("bad character reference");
        if (cp < 0x80) {
            text += static_cast<char>(cp);
        } else if (cp < 0x800) {
            text += static_cast<char>(0xC0 | (cp >> 6));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            text += static_cast<char>(0xE0 | (cp >> 12));
            text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (cp >> 18));
            text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        }
        return true;
    }

    const std::string& s_;
    std::size_t pos_ = 0;
    std::string why_;
};

}  // namespace

bool parse(const std::string& text, Element& root, std::string& error) {
    root = {};
    return Reader(text).document(root, error);
}

}  // namespace platform::xml
