/*
 * Reads a record from an array by position or from an object by key. The codec template supplies
 * the layout and a callback that reads the field at an index, so the loops here need not know the
 * record's type. A field left out is not touched and keeps what the record held before.
 */
#include "support/json/records.hpp"

#include <algorithm>

inline namespace support {
namespace json {
namespace {

using schema::Absence;

template <class ReadField>
void read_array_form(Reader& reader, const RecordLayout& layout, ReadField read_field) {
  const std::size_t count = reader.bounded_array(layout.expected, layout.keys.size(), read_field);
  const auto has_default = [](Absence absence) { return absence == Absence::Default; };
  // Elements fill the fields from the front, so only a tail can be missing: with three fields and
  // two elements, absences[2] alone is checked, and it must be Default.
  if (!std::ranges::all_of(layout.absences.subspan(count), has_default)) {
    const std::size_t size = layout.keys.size();
    reader.refuse_length(count, fmt::format("{} with {} element{}", layout.expected, size, size == 1 ? "" : "s"));
  }
}

template <class ReadField>
void read_object_form(Reader& reader, const RecordLayout& layout, ReadField read_field) {
  const auto keys = layout.keys;
  std::uint64_t seen = 0;
  std::size_t next = 0;  // keys nearly always come in the order in which we write them
  reader.object(layout.expected, [&](std::string_view key) {
    const bool is_next = next < keys.size() && keys[next] == key;
    // With keys a, b, c and a document in the order a, c, b, `a` matches at once; `c` is searched
    // for and moves `next` to 3, so `b` is searched for too.
    const std::size_t index = is_next ? next : std::ranges::find(keys, key) - keys.begin();
    // An unknown key changes neither `seen` nor `next`, so it may repeat where the layout lets it
    // be skipped.
    if (index == keys.size()) return layout.refuses_unknown_keys ? reader.refuse_field(key, keys) : reader.skip();
    if (seen >> index & 1) reader.refuse(fmt::format("duplicate field `{}`", key));
    // The shift needs an index below 64, which the codec's assertion on the table size ensures.
    seen |= std::uint64_t{1} << index;
    next = index + 1;
    read_field(index);
  });

  for (std::size_t index = 0; index < keys.size(); ++index) {
    if (!(seen >> index & 1) && layout.absences[index] == Absence::Refused) {
      reader.refuse(fmt::format("missing field `{}`", keys[index]));
    }
  }
}

}  // namespace

Value value_of_text(std::string_view written) {
  Reader reader(written);
  return read_value<Value>(reader);
}

void read_record(Reader& reader, const RecordLayout& layout, void* record,
                 void (*read_field)(Reader&, void*, std::size_t)) {
  const auto read_at = [&](std::size_t index) { read_field(reader, record, index); };
  if (reader.peek() == Token::Array) return read_array_form(reader, layout, read_at);
  read_object_form(reader, layout, read_at);
}

}  // namespace json
}  // namespace support
