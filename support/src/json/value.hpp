#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

inline namespace support {
namespace json {

/// Any JSON value as a tree, for a document whose shape no record states. A number keeps its text, so that no digit of
/// a 64-bit integer is lost, and an object keeps its members in their order.
class Value {
 public:
  struct Number {
    std::string text;

    bool operator==(const Number&) const = default;
  };
  using Array = std::vector<Value>;
  using Members = std::vector<std::pair<std::string, Value>>;
  using Data = std::variant<std::nullptr_t, bool, Number, std::string, Array, Members>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool value) : data_(value) {}
  template <std::integral I>
  requires(!std::same_as<I, bool>) Value(I)
  = delete;  ///< see `integer`, which does not turn 0 into false
  Value(const char* text) : data_(std::string(text)) {}
  Value(std::string_view text) : data_(std::string(text)) {}
  Value(std::string text) : data_(std::move(text)) {}
  Value(Number number) : data_(std::move(number)) {}
  Value(Array elements) : data_(std::move(elements)) {}
  Value(Members members) : data_(std::move(members)) {}

  static Value integer(std::int64_t value);
  static Value integer(std::uint64_t value);

  const Data& data() const { return data_; }
  bool is_null() const { return std::holds_alternative<std::nullptr_t>(data_); }

  /// Null unless the value is a `T`: `bool`, `Number`, `std::string`, `Array` or `Members`.
  template <class T>
  const T* get() const {
    return std::get_if<T>(&data_);
  }

  template <class T>
  T* get() {
    return std::get_if<T>(&data_);
  }

  /// The value of the first member with this key; null when there is none, or when this is no object.
  const Value* find(std::string_view key) const;

  /// The value of the member with this key, added at the end as null if there is none. This must be an object.
  Value& operator[](std::string_view key);

  bool operator==(const Value&) const = default;

 private:
  Data data_;
};

}  // namespace json
}  // namespace support
