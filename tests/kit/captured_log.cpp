/*
 * Redirects the program's log into a string that tests can search.
 */
#include "kit/captured_log.hpp"

#include "support/log.hpp"

namespace kit {

CapturedLog::CapturedLog() {
  logging::redirect([this](logging::Level level, std::string_view target, std::string_view message) {
    // Messages may arrive from several threads at once.
    const std::scoped_lock lock(mutex_);
    text_ += fmt::format("{} {}: {}\n", logging::level_names[std::to_underlying(level)], target, message);
  });
}

// The redirect holds a pointer to this object, so it must go first.
CapturedLog::~CapturedLog() { logging::redirect({}); }

std::string CapturedLog::text() const {
  const std::scoped_lock lock(mutex_);
  return text_;
}

}  // namespace kit
