/*
 * Builds JSON values in memory and turns them into one line of text. write() walks a value
 * recursively through writeTo(), which sends strings and keys through quote() and doubles through
 * formatNumber(), and appends everything to one output string. push() and set() leave the type of
 * a value as it is, and writeTo() writes only the part that the type selects, so a value has to
 * start as array() or object() before it is filled.
 */
#include "hosts/gamerunner/Json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lantag::headless::json {

Value& Value::push(Value v) {
    items_.push_back(std::move(v));
    // The reference points into the vector, so it holds only until the next push, which may move
    // the items.
    return items_.back();
}

Value& Value::set(const std::string& key, Value v) {
    // Appends without looking for the key, so callers add each key once. After a repeat, find()
    // would give the older member and write() would emit both.
    members_.emplace_back(key, std::move(v));
    return members_.back().second;
}

const Value* Value::find(const std::string& key) const {
    for (const auto& member : members_) {
        if (member.first == key) return &member.second;
    }
    return nullptr;
}

namespace {

/// Values this large have no meaningful decimals (and would take hundreds of digits).
constexpr double kLargeNumber = 1e15;

/// The shortest exponent form that reads back as exactly `value` ("1e+300").
std::string shortestExponentForm(double value) {
    char buffer[32];
    // 17 significant digits tell any double from its neighbours, so the last try always reads back
    // exactly. 1.5e300 fails with one digit and stops at two, as "1.5e+300".
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

/// The length of the UTF-8 sequence that starts `text` at `at`, or 0 when the bytes there
/// are not one (a stray continuation byte, a truncated or overlong sequence, a surrogate,
/// a code point past U+10FFFF).
std::size_t utf8SequenceAt(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    // Has to come before the reads below, which would run past the end. A lone C3 as the last byte
    // of the text needs two bytes and gives 0.
    if (at + length > text.size()) return 0;
    // Only the second byte has a narrowed range. E0 80 80 fails here because 80 is below the A0
    // that E0 asks for.
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

void appendEscaped(std::string& out, unsigned char c) {
    // The longest result is a backslash, "u", four hex digits and the terminator, seven bytes in
    // all.
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
    out += escaped;
}

}  // namespace

std::string formatNumber(double value) {
    // JSON has no way to write NaN or infinity as a number.
    if (!std::isfinite(value)) return "null";
    if (std::fabs(value) >= kLargeNumber) return shortestExponentForm(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string text(buffer);
    const auto dot = text.find('.');
    // The point stops the trimming, so zeros of the whole part survive: "100.000000" becomes
    // "100." and then "100", while "2.500000" becomes "2.5".
    if (dot != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A small negative such as -0.0000001 prints as "-0.000000" and is trimmed to "-0".
    if (text == "-0") text = "0";
    return text;
}

std::string quote(const std::string& text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            // A byte that is not part of UTF-8 stands for itself, as the character of that number.
            const std::size_t length = utf8SequenceAt(text, at);
            if (length == 0) {
                appendEscaped(out, c);
            } else {
                out.append(text, at, length);
                // The loop's own increment steps over the last byte of the sequence.
                at += length - 1;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    appendEscaped(out, c);
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

namespace {

void writeTo(std::string& out, const Value& value) {
    switch (value.type()) {
        case Value::Type::Null: out += "null"; break;
        case Value::Type::Bool: out += value.asBool() ? "true" : "false"; break;
        case Value::Type::Int: out += std::to_string(value.asInt()); break;
        case Value::Type::Number: out += formatNumber(value.asNumber()); break;
        case Value::Type::String: out += quote(value.asString()); break;
        case Value::Type::Array: {
            out += '[';
            bool first = true;
            for (const auto& item : value.items()) {
                if (!first) out += ',';
                first = false;
                writeTo(out, item);
            }
            out += ']';
            break;
        }
        case Value::Type::Object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.members()) {
                if (!first) out += ',';
                first = false;
                out += quote(key);
                out += ':';
                writeTo(out, member);
            }
            out += '}';
            break;
        }
    }
}

}  // namespace

std::string write(const Value& value) {
    std::string out;
    writeTo(out, value);
    return out;
}

}  // namespace lantag::headless::json
