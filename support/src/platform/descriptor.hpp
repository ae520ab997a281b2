#pragma once

#include <string>
#include <utility>

#include "support/result.hpp"

inline namespace support {
namespace platform {

/// Why the operating system refused, in its own words.
struct IoError {
  enum class Kind { NotFound, NotAFile, TooLarge, Other };

  Kind kind;
  std::string message;

  /// The failure of the system call that this thread has just made.
  static IoError last();
};

inline const std::string& describe(const IoError& error) { return error.message; }

template <class T = void>
using IoResult = Result<T, IoError>;

/// The outcome of a system call that returns a negative status when it fails.
IoResult<> checked(long status);

/// An open file or socket, closed with its owner.
class Descriptor {
 public:
  explicit Descriptor(int number = -1) : number_(number) {}
  Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
  Descriptor& operator=(Descriptor other) noexcept {
    std::swap(number_, other.number_);
    return *this;
  }
  ~Descriptor();

  explicit operator bool() const { return number_ >= 0; }
  int number() const { return number_; }

 private:
  int number_;
};

}  // namespace platform
}  // namespace support
