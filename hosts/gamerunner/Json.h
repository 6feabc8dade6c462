#pragma once
// A small JSON value and writer for the trace. Objects keep their keys in the order they
// were added and numbers are written in one fixed format, so the same events always give
// the same bytes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lantag::headless::json {

class Value {
public:
    enum class Type { Null, Bool, Int, Number, String, Array, Object };
    using Member = std::pair<std::string, Value>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : type_(Type::Bool), bool_(b) {}
    Value(int i) : type_(Type::Int), int_(i) {}
    Value(long i) : type_(Type::Int), int_(i) {}
    Value(long long i) : type_(Type::Int), int_(i) {}
    Value(unsigned i) : type_(Type::Int), int_(i) {}
    Value(unsigned long i) : type_(Type::Int), int_(static_cast<int64_t>(i)) {}
    Value(unsigned long long i) : type_(Type::Int), int_(static_cast<int64_t>(i)) {}
    Value(double d) : type_(Type::Number), number_(d) {}
    Value(const char* s) : type_(Type::String), string_(s) {}
    Value(std::string s) : type_(Type::String), string_(std::move(s)) {}

    static Value array() { Value v; v.type_ = Type::Array; return v; }
    static Value object() { Value v; v.type_ = Type::Object; return v; }

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool asBool() const { return bool_; }
    int64_t asInt() const { return int_; }
    double asNumber() const { return type_ == Type::Int ? static_cast<double>(int_) : number_; }
    const std::string& asString() const { return string_; }

    /// Appends to an array.
    Value& push(Value v);
    /// Adds a member to an object (keys keep the order they were added in).
    Value& set(const std::string& key, Value v);
    /// The member `key` of an object, or null when there is none.
    const Value* find(const std::string& key) const;
    const std::vector<Value>& items() const { return items_; }
    const std::vector<Member>& members() const { return members_; }

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    int64_t int_ = 0;
    double number_ = 0;
    std::string string_;
    std::vector<Value> items_;
    std::vector<Member> members_;
};

/// A number with at most six decimals, trailing zeros trimmed ("0.016667", "1", "-2.5");
/// values that round to zero are "0", and values that are not finite are "null". From 1e15
/// on, where decimals mean nothing, the shortest exponent form that reads back as the same
/// number ("1e+300").
std::string formatNumber(double value);
/// `text` as a quoted JSON string. Valid UTF-8 is kept as it is; any other byte is written as
/// the character of its number ("\u00ff"), so the result is always valid JSON.
std::string quote(const std::string& text);
/// The value on one line, without spaces.
std::string write(const Value& value);

}  // namespace lantag::headless::json
