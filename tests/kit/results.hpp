#pragma once

#include <string>

#include "support/result.hpp"

namespace kit {

/// The value of a result; a failure ends the test with its message.
template <class T, class Error>
T value_of(Result<T, Error> result) {
  return must(std::move(result), "expected success");
}

/// The message of a failed result, or "ok".
template <class T, class Error>
std::string outcome_of(const Result<T, Error>& result) {
  return result ? "ok" : fmt::format("{}", result.error());
}

}  // namespace kit
