#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hosts/gamerunner/Json.h"

namespace lantag::headless::json {
namespace {

TEST(Json, NumbersHaveOneFixedFormat) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {1.0 / 60, "0.016667"},
        {16.216666666, "16.216667"},
        {-2.5, "-2.5"},
        {0.0000004, "0"},
        {-0.0000004, "0"},
        {123456789.0, "123456789"},
        {999999999999999.0, "999999999999999"},
        // Large numbers in full, in the shortest form that reads back as the same number.
        {1e15, "1e+15"},
        {1e300, "1e+300"},
        {-1.7976931348623157e308, "-1.7976931348623157e+308"},
        {123456789012345678.0, "1.2345678901234568e+17"},
        {std::numeric_limits<double>::infinity(), "null"},
        {std::nan(""), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(Json, StringsAreEscaped) {
    EXPECT_EQ(quote("plain"), "\"plain\"");
    EXPECT_EQ(quote("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(quote("line\nnext\ttab"), "\"line\\nnext\\ttab\"");
    EXPECT_EQ(quote(std::string("\x01", 1)), "\"\\u0001\"");
    EXPECT_EQ(quote("Team Pata "), "\"Team Pata \"");  // trailing spaces are kept
}

// Bytes that are not UTF-8 are escaped one by one; well-formed sequences are kept.
TEST(Json, StringsAreValidUtf8WhateverTheBytes) {
    const struct {
        std::string text;
        const char* json;
    } cases[] = {
        {"\xC3\x9C" "ber \xE2\x9C\x93 \xF0\x9F\x8E\xB2", "\"\xC3\x9C" "ber \xE2\x9C\x93 \xF0\x9F\x8E\xB2\""},
        {"\xFF", "\"\\u00ff\""},
        {"a\x80z", "\"a\\u0080z\""},                    // a stray continuation byte
        {"\xC3", "\"\\u00c3\""},                        // cut short at the end
        {"\xC3(", "\"\\u00c3(\""},                      // cut short by another character
        {"\xC0\xAF", "\"\\u00c0\\u00af\""},              // overlong '/'
        {"\xE0\x80\xAF", "\"\\u00e0\\u0080\\u00af\""},    // overlong, three bytes
        {"\xED\xA0\x80", "\"\\u00ed\\u00a0\\u0080\""},    // a surrogate
        {"\xF4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},  // past U+10FFFF
        {"\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\""},        // U+10FFFF itself
        {"\xEF\xBB\xBF", "\"\xEF\xBB\xBF\""},              // a byte order mark is a character
    };
    for (const auto& c : cases) EXPECT_EQ(quote(c.text), c.json);
}

TEST(Json, ObjectsKeepTheOrderTheirKeysWereAddedIn) {
    Value v = Value::object();
    v.set("t", 0.5);
    v.set("frame", 30);
    v.set("event", "scene");
    Value list = Value::array();
    list.push(true);
    list.push(nullptr);
    list.push(Value::object());
    v.set("list", std::move(list));
    EXPECT_EQ(write(v), R"({"t":0.5,"frame":30,"event":"scene","list":[true,null,{}]})");
}

}  // namespace
}  // namespace lantag::headless::json
