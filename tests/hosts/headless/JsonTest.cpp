#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hosts/headless/Json.h"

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
