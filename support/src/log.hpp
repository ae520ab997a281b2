#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>

inline namespace support {
namespace logging {

enum class Level { Off, Error, Warn, Info, Debug, Trace };
inline constexpr std::array<std::string_view, 6> level_names{"off", "error", "warn", "info", "debug", "trace"};

/// How much each target may say, from directives such as "info,game::server=debug". A directive covers its target and
/// everything below it, and the most specific one decides.
class Filter {
 public:
  explicit Filter(std::string_view directives = "");

  Level level_of(std::string_view target) const;

  /// The directives that named no known level and were passed over.
  const std::vector<std::string>& ignored() const { return ignored_; }

 private:
  struct Directive {
    std::string target;  ///< empty for every target
    Level level;
  };

  std::vector<Directive> directives_;
  std::vector<std::string> ignored_;
};

/// Reads QUILLMARROWDEN_LOG and QUILLMARROWDEN_LOG_STYLE. Called before any other thread exists.
void configure_from_environment();

using Sink = std::function<void(Level, std::string_view target, std::string_view message)>;

/// Sends the log to `sink`, one call at a time, in place of standard error. An empty sink ends that.
void redirect(Sink sink);

}  // namespace logging

/// A module's voice in the log: `constexpr Logger logger("game::server");`
class Logger {
 public:
  constexpr explicit Logger(std::string_view target) : target_(target) {}

  template <class... Args>
  void error(fmt::format_string<Args...> format, Args&&... args) const {
    write(logging::Level::Error, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void warn(fmt::format_string<Args...> format, Args&&... args) const {
    write(logging::Level::Warn, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void info(fmt::format_string<Args...> format, Args&&... args) const {
    write(logging::Level::Info, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void debug(fmt::format_string<Args...> format, Args&&... args) const {
    write(logging::Level::Debug, format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void trace(fmt::format_string<Args...> format, Args&&... args) const {
    write(logging::Level::Trace, format, fmt::make_format_args(args...));
  }

 private:
  void write(logging::Level level, fmt::string_view format, fmt::format_args args) const;

  std::string_view target_;
};

}  // namespace support
