#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/json/secrecy.hpp"

inline namespace support {
namespace json {

enum class Layout {
  Compact,  ///< no white space at all
  Pretty,   ///< one member or element to a line, indented by two spaces
};

/// Builds a document value by value, and puts the commas, colons and line breaks between them.
class Writer {
 public:
  explicit Writer(Layout layout = Layout::Compact, Secrecy secrecy = Secrecy::Public)
      : pretty_(layout == Layout::Pretty), secrecy_(secrecy) {}

  void null() { raw("null"); }
  void boolean(bool value) { raw(value ? "true" : "false"); }
  void integer(std::int64_t value);
  void integer(std::uint64_t value);

  /// A value that is not finite is written as null.
  void real(float value);
  void real(double value);

  void string(std::string_view value);

  /// A value that is JSON already.
  void raw(std::string_view encoded) {
    begin_value();
    append(encoded);
  }

  template <class WriteElements>
  void array(WriteElements write_elements) {
    open('[');
    write_elements();
    close(']');
  }

  /// `write_members` writes a key before each value.
  template <class WriteMembers>
  void object(WriteMembers write_members) {
    open('{');
    write_members();
    close('}');
  }

  void key(std::string_view name) {
    string(name);
    end_key();
  }

  /// A key of the program's own, which holds nothing to escape.
  void plain_key(std::string_view name) {
    begin_value();
    append("\"");
    append(name);
    append("\"");
    end_key();
  }

  /// Makes room for that many more characters at once.
  void reserve(std::size_t count) { room_for(count); }

  std::size_t size() const { return size_; }

  std::string finish() && {
    buffer_.resize(size_);
    return std::move(buffer_);
  }

 private:
  enum class Place { AfterKey, AfterBracket, AfterValue };

  /// Where the next `count` characters go.
  char* room_for(std::size_t count) {
    if (buffer_.size() - size_ < count) grow(count);
    return buffer_.data() + size_;
  }

  void append(std::string_view characters) {
    characters.copy(room_for(characters.size()), characters.size());
    size_ += characters.size();
  }

  void begin_value() {
    if (place_ == Place::AfterValue) append(",");
    if (pretty_ && place_ != Place::AfterKey) begin_line();
    place_ = Place::AfterValue;
  }

  void end_key() {
    append(":");
    if (pretty_) append(" ");
    place_ = Place::AfterKey;
  }

  template <class Number>
  void number(Number value);
  void open(char bracket);
  void close(char bracket);
  void begin_line();
  void append_escape(char character);
  void grow(std::size_t count);

  std::string buffer_;  ///< in use up to `size_`
  std::size_t size_ = 0;
  std::size_t depth_ = 0;
  Place place_ = Place::AfterKey;
  bool pretty_;
  Secrecy secrecy_;
};

}  // namespace json
}  // namespace support
