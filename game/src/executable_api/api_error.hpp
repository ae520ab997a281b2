#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/result.hpp"

namespace game::executable_api {

namespace http_status {
inline constexpr std::uint16_t ok = 200;
inline constexpr std::uint16_t created = 201;
inline constexpr std::uint16_t no_content = 204;
inline constexpr std::uint16_t unauthorized = 401;
inline constexpr std::uint16_t forbidden = 403;
inline constexpr std::uint16_t not_found = 404;
inline constexpr std::uint16_t too_many_requests = 429;
inline constexpr std::uint16_t first_server_error = 500;
}  // namespace http_status

using FieldErrors = std::map<std::string, std::vector<std::string>>;

/// A failed call to the service. Callers tell failures apart by `status`.
struct ApiError {
  std::optional<std::uint64_t> retry_after_seconds;
  std::string message;
  FieldErrors errors;
  std::optional<std::uint16_t> status;  ///< none unless the service itself refused
};

inline const std::string& describe(const ApiError& error) { return error.message; }

template <class T = void>
using ApiResult = Result<T, ApiError>;

/// A failure that did not come with a status.
template <class... Args>
std::unexpected<ApiError> api_failure(fmt::format_string<Args...> format, Args&&... args) {
  return std::unexpected(ApiError{.message = fmt::format(format, std::forward<Args>(args)...)});
}

}  // namespace game::executable_api
