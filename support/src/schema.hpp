#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "support/result.hpp"

// A type states its stored form once, in a function `schema_of` beside it. Its JSON reader, its JSON writer and its
// binary form all follow from that:
//
//   constexpr auto schema_of(schema::Of<Tank>) {
//     using Self = Tank;
//     return schema::record("Tank", QM_FIELD(substance), QM_FIELD(stored_m3).or_default());
//   }
//
// A `std::variant` of such types is a tagged union: tagged by schema name in JSON and by index in binary.
inline namespace support {
namespace schema {

template <class T>
struct Of {};

template <class T>
concept Stated = requires {
  schema_of(Of<T>{});
};

template <Stated T>
inline constexpr auto of = schema_of(Of<T>{});

/// What a JSON record means when it lacks a field.
enum class Absence {
  Refused,
  None,     ///< a `std::optional`: empty, though the array form must still hold its place
  Default,  ///< the member keeps its initial value
};

template <class Owner, class Member, class Codec = void>
struct Field {
  using JsonCodec = Codec;  ///< void for the codec of the member's type

  std::string_view key;
  Member Owner::*member;
  Absence absence;

  constexpr Field or_default() const { return {key, member, Absence::Default}; }

  /// For an optional member whose key must be there even when its value is null.
  constexpr Field required() const { return {key, member, Absence::Refused}; }

  /// Gives the member another JSON form: `Other` has the `read` and `write` of a `json::Codec`.
  template <class Other>
  constexpr Field<Owner, Member, Other> via() const {
    return {key, member, absence};
  }
};

template <class Owner, class Member>
constexpr Field<Owner, Member> field(std::string_view key, Member Owner::*member) {
  return {key, member, Absence::Refused};
}

template <class Owner, class Value>
constexpr Field<Owner, std::optional<Value>> field(std::string_view key, std::optional<Value> Owner::*member) {
  return {key, member, Absence::None};
}

/// The field of `Self` whose key is its member's name.
#define QM_FIELD(member) ::support::schema::field(#member, &Self::member)

enum class Shape { Record, Wrapper, Enumeration };

template <class... Fields>
struct Record {
  static constexpr Shape shape = Shape::Record;
  static constexpr std::size_t size = sizeof...(Fields);

  std::string_view name;
  bool refuses_unknown_keys;
  std::tuple<Fields...> fields;

  template <class Visit>
  constexpr void for_each_field(Visit visit) const {
    std::apply([&](const Fields&... each) { (visit(each), ...); }, fields);
  }
};

/// A record whose JSON reader skips keys that it does not know. Without fields, it is a variant without data.
template <class... Fields>
constexpr Record<Fields...> record(std::string_view name, Fields... fields) {
  return {name, false, {fields...}};
}

/// A record whose JSON reader refuses keys that it does not know.
template <class... Fields>
constexpr Record<Fields...> strict_record(std::string_view name, Fields... fields) {
  return {name, true, {fields...}};
}

template <class Owner, class Member>
struct Wrapper {
  static constexpr Shape shape = Shape::Wrapper;

  std::string_view name;
  Member Owner::*member;
};

/// A type that is stored as its one member: an id, or a variant that holds a single value.
template <class Owner, class Member>
constexpr Wrapper<Owner, Member> wrapper(std::string_view name, Member Owner::*member) {
  return {name, member};
}

template <std::size_t Count>
struct Enumeration {
  static constexpr Shape shape = Shape::Enumeration;

  std::array<std::string_view, Count> names;
};

/// An `enum class` that counts from 0, with its names in that order.
template <class... Names>
constexpr Enumeration<sizeof...(Names)> enumeration(Names... names) {
  return {{names...}};
}

template <class T, Shape shape>
concept HasShape = Stated<T> && decltype(schema_of(Of<T>{}))::shape == shape;

template <class T>
concept IsRecord = HasShape<T, Shape::Record>;
template <class T>
concept IsWrapper = HasShape<T, Shape::Wrapper>;
template <class T>
concept IsEnumeration = HasShape<T, Shape::Enumeration>;

template <IsEnumeration E>
constexpr std::string_view name_of(E value) {
  return of<E>.names[static_cast<std::size_t>(value)];
}

/// Every value of an enumeration, in order.
template <IsEnumeration E>
inline constexpr auto values_of = [] {
  std::array<E, of<E>.names.size()> values{};
  for (std::size_t index = 0; index < values.size(); ++index) values[index] = static_cast<E>(index);
  return values;
}();

/// A map from keys to values, ordered or not.
template <class T>
concept IsMap = requires {
  typename T::key_type;
  typename T::mapped_type;
};

/// A list or a set: it grows by `insert` at its end.
template <class T>
concept IsSequence =
    !IsMap<T> && !std::is_convertible_v<T, std::string_view> && requires(T values, typename T::value_type value) {
  values.insert(values.end(), std::move(value));
};

}  // namespace schema
}  // namespace support
