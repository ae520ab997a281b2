/*
 * Decides whether a message may be logged and delivers it to standard error or to a redirected
 * sink. Loggers hold just a target name; the filter, the sink and the console live in one Output,
 * created on first use. A message is checked against the filter, formatted, stripped of control
 * characters and then written under the mutex. The filter is read and replaced without that mutex,
 * which is why configuration has to come before other threads start.
 */
#include "support/log.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <ranges>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/ansicolor_sink.h>

#include "support/text.hpp"

inline namespace support {
namespace logging {
namespace {

std::optional<Level> level_named(std::string_view name) {
  // The position in level_names is the enum value, so both must keep the same order: " Debug" is
  // trimmed and lowercased, then found at 4.
  const auto found = std::ranges::find(level_names, text::ascii_lowercase(text::trim(name)));
  if (found == level_names.end()) return std::nullopt;
  return static_cast<Level>(found - level_names.begin());
}

bool covers(std::string_view parent, std::string_view target) {
  // The "::" check keeps matches on name boundaries: "game" covers "game::server" but not
  // "gameplay".
  return parent.empty() || target == parent ||
         (target.starts_with(parent) && target.substr(parent.size()).starts_with("::"));
}

std::string_view environment_variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

struct Output {
  Output() {
    console.set_formatter(std::make_unique<spdlog::pattern_formatter>("[%Y-%m-%dT%H:%M:%S.%eZ %^%-7l%$ %n] %v",
                                                                      spdlog::pattern_time_type::utc));
  }

  void write(Level level, std::string_view target, std::string_view message) {
    using namespace spdlog::level;
    constexpr std::array console_levels{off, err, warn, info, debug, trace};
    const std::scoped_lock lock(mutex);
    // The sink runs with the mutex held, so it must not log or call redirect, which would lock the
    // same mutex again.
    if (redirection) return redirection(level, target, message);
    console.log({target, console_levels[std::to_underlying(level)], message});
  }

  Filter filter;
  std::mutex mutex;
  Sink redirection;
  spdlog::sinks::ansicolor_stderr_sink_st console;
};

Output& output() {
  static Output instance;
  return instance;
}

}  // namespace

Filter::Filter(std::string_view directives) {
  for (const auto piece : std::views::split(directives, ',')) {
    const std::string_view directive = text::trim({piece.begin(), piece.end()});
    if (directive.empty()) continue;
    const std::size_t equals = directive.find('=');
    if (equals == directive.npos) {
      // A word alone is the level of every target, or else a target that says everything.
      const auto level = level_named(directive);
      directives_.push_back(level ? Directive{"", *level} : Directive{std::string(directive), Level::Trace});
    } else if (const auto level = level_named(directive.substr(equals + 1))) {
      directives_.push_back({std::string(text::trim(directive.substr(0, equals))), *level});
    } else {
      ignored_.emplace_back(directive);
    }
  }
  // Targets that cover one name are all prefixes of it, so longer means more specific. level_of
  // searches from the back, and the stable sort lets the later of two equal targets win:
  // "game=info,game=debug" gives Debug.
  std::ranges::stable_sort(directives_, {}, [](const Directive& directive) { return directive.target.size(); });
}

Level Filter::level_of(std::string_view target) const {
  for (const Directive& directive : std::views::reverse(directives_)) {
    if (covers(directive.target, target)) return directive.level;
  }
  return Level::Info;
}

void configure_from_environment() {
  const std::string_view style = environment_variable("QUILLMARROWDEN_LOG_STYLE");
  if (style == "always") output().console.set_color_mode(spdlog::color_mode::always);
  if (style == "never") output().console.set_color_mode(spdlog::color_mode::never);

  output().filter = Filter(environment_variable("QUILLMARROWDEN_LOG"));
  // The new filter is already in place, so "off,game=loud" also silences the warning about
  // "game=loud".
  for (const std::string& directive : output().filter.ignored()) {
    Logger("support::log").warn("ignoring log directive {}: unknown level", text::quoted(directive));
  }
}

void redirect(Sink sink) {
  const std::scoped_lock lock(output().mutex);
  output().redirection = std::move(sink);
}

}  // namespace logging

void Logger::write(logging::Level level, fmt::string_view format, fmt::format_args args) const {
  if (level > logging::output().filter.level_of(target_)) return;
  // Messages quote what peers, mods and services sent, which must not forge a line or drive the terminal.
  logging::output().write(level, target_, text::without_control_characters(fmt::vformat(format, args)));
}

}  // namespace support
