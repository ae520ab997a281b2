#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/crypto.hpp"

inline namespace support {

/// A token or a key. Its memory is overwritten whenever it is released, and it cannot be formatted by accident.
class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string_view text) { append(text); }

  /// Takes over a plain text and wipes it.
  static Secret take(std::string&& text) {
    Secret secret(text);
    crypto::wipe(text.data(), text.capacity());
    return secret;
  }

  void append(std::string_view text) { characters_.insert(characters_.end(), text.begin(), text.end()); }

  std::string_view expose() const { return {characters_.data(), characters_.size()}; }
  std::size_t size() const { return characters_.size(); }

 private:
  template <class T>
  struct WipingAllocator {
    using value_type = T;

    T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* memory, std::size_t count) {
      crypto::wipe(memory, count * sizeof(T));
      std::allocator<T>().deallocate(memory, count);
    }
    bool operator==(const WipingAllocator&) const = default;
  };

  std::vector<char, WipingAllocator<char>> characters_;
};

}  // namespace support
