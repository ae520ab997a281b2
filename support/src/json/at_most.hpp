#pragma once

#include <cstddef>
#include <vector>

#include "support/json/codec.hpp"

inline namespace support {
namespace json {

/// The JSON form of a list that ends the read when it grows too long. It is for documents from outside whose items take
/// far more room in memory than in text.
template <std::size_t Limit>
struct AtMost {
  template <class Item>
  static void read(Reader& reader, std::vector<Item>& items) {
    reader.array("a sequence", [&] {
      if (items.size() == Limit) reader.refuse(fmt::format("a list has more than {} items", Limit));
      items.push_back(read_value<Item>(reader));
    });
  }

  template <class Item>
  static void write(Writer& writer, const std::vector<Item>& items) {
    write_value(writer, items);
  }

  template <class Items>
  static Value describe(SchemaWriter& writer) {
    return describe_list<typename Items::value_type>(writer, 0, Limit);
  }
};

}  // namespace json
}  // namespace support
