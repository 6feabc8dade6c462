/*
 * Builds a tree of JSON values and writes it as compact text, with no spaces or line breaks
 * between its parts. push and set grow arrays and objects; write walks the finished tree through
 * writeTo, which leaves fractional numbers to formatNumber and strings and keys to quote. Members
 * come out in the order they were set.
 */
#include "hosts/headless/Json.h"

#include <cmath>
#include <cstdio>

namespace lantag::headless::json {

Value& Value::push(Value v) {
    items_.push_back(std::move(v));
    return items_.back();
}

// Appends without looking for an equal key: after two calls with the same key, find returns the
// first value and write puts out both.
Value& Value::set(const std::string& key, Value v) {
    members_.emplace_back(key, std::move(v));
    return members_.back().second;
}

const Value* Value::find(const std::string& key) const {
    for (const auto& member : members_) {
        if (member.first == key) return &member.second;
    }
    return nullptr;
}

std::string formatNumber(double value) {
    // JSON has no way to write NaN or an infinity.
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string text(buffer);
    const auto dot = text.find('.');
    // Six decimals are cut to what is needed: 0.5 goes from "0.500000" to "0.5", and 3 from
    // "3.000000" through "3." to "3".
    if (dot != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A tiny negative such as -0.0000001 prints as "-0.000000" and is trimmed to "-0".
    if (text == "-0") text = "0";
    return text;
}

std::string quote(const std::string& text) {
    std::string out = "\"";
    // Unsigned, so that the bytes of UTF-8 text from 0x80 up do not turn negative and fall into
    // the c < 0x20 branch.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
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
