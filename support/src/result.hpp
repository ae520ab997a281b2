#pragma once

#include <concepts>
#include <expected>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

/// What every folder builds on. The namespace is inline, so `Result` and `json::read` need no prefix.
inline namespace support {

/// A value, or the reason why there is none. The reason is a message unless callers have to tell reasons apart.
template <class T = void, class Error = std::string>
using Result = std::expected<T, Error>;

/// A type with a function `describe(value)` beside it, which gives its text for people. Such a type can be formatted,
/// and as an error it turns into its text wherever a message is wanted.
template <class T>
concept Describable = requires(const T& value) {
  { describe(value) } -> std::convertible_to<std::string_view>;
};

/// A failed `Result` with a message: `return failure("save is {} bytes", size);`
template <class... Args>
[[nodiscard]] std::unexpected<std::string> failure(fmt::format_string<Args...> format, Args&&... args) {
  return std::unexpected(fmt::format(format, std::forward<Args>(args)...));
}

/// The same result, with its error put after a few words and a colon.
template <class T, class Error>
Result<T> with_context(std::string_view context, Result<T, Error> result) {
  if (!result) return failure("{}: {}", context, result.error());
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return *std::move(result);
  }
}

/// Something that the program's own logic rules out has happened. Caught only at the top of a thread.
class BrokenInvariant : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class... Args>
[[noreturn, gnu::cold]] void broken_invariant(fmt::format_string<Args...> format, Args&&... args) {
  throw BrokenInvariant(fmt::format(format, std::forward<Args>(args)...));
}

inline void ensure(bool holds, std::string_view invariant) {
  if (!holds) broken_invariant("{}", invariant);
}

/// The value of a result that cannot have failed, for the reason that `invariant` states.
template <class T, class Error>
T must(Result<T, Error> result, std::string_view invariant) {
  if (!result) broken_invariant("{}: {}", invariant, result.error());
  if constexpr (!std::is_void_v<T>) return *std::move(result);
}

template <class T>
T must(std::optional<T> value, std::string_view invariant) {
  ensure(value.has_value(), invariant);
  return *std::move(value);
}

/// An error on its way up through `QM_TRY`, ready to become whichever result the function returns.
template <class Error>
struct PassedError {
  Error error;

  template <class T, class Wanted>
  operator Result<T, Wanted>() && {
    if constexpr (std::same_as<Wanted, std::string> && Describable<Error>) {
      return std::unexpected(std::string(describe(error)));
    } else {
      return std::unexpected(Wanted(std::move(error)));
    }
  }
};

}  // namespace support

template <Describable T>
struct fmt::formatter<T> : fmt::formatter<fmt::string_view> {
  auto format(const T& value, fmt::format_context& context) const {
    return fmt::formatter<fmt::string_view>::format(std::string_view(describe(value)), context);
  }
};

/// The value of a `Result`; if it failed, the enclosing function returns its error.
#define QM_TRY(...) QM_TRY_NAMED(QM_JOIN(tried_, __COUNTER__), __VA_ARGS__)
#define QM_TRY_NAMED(result, ...)                                          \
  ({                                                                       \
    auto result = (__VA_ARGS__);                                           \
    if (!result) return ::support::PassedError{std::move(result).error()}; \
    *std::move(result);                                                    \
  })
#define QM_JOIN(a, b) QM_JOIN_EXPANDED(a, b)
#define QM_JOIN_EXPANDED(a, b) a##b
