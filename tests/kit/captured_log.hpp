#pragma once

#include <mutex>
#include <string>

namespace kit {

/// Collects what every thread logs while it lives.
class CapturedLog {
 public:
  CapturedLog();
  ~CapturedLog();

  /// One line for each message: "warn game::server: the message".
  std::string text() const;

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

}  // namespace kit
