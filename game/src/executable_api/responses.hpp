#pragma once

#include "executable_api/api_error.hpp"
#include "executable_api/http.hpp"
#include "support/json/secrets.hpp"
#include "support/utc.hpp"

namespace game::executable_api {

/// The response's body as a record. Bodies carry tokens, so a failure quotes none of their values.
template <class Record>
ApiResult<Record> parse_json_limited(const HttpResponse& response, std::size_t limit = max_success_body_size) {
  if (response.body_too_large || response.body.size() > limit) return api_failure("API response was too large.");
  if (response.body_error) return api_failure("could not read API response: {}", *response.body_error);
  Result<Record> record = json::read_secret<Record>(response.body);
  if (!record) return api_failure("invalid API response: {}", record.error());
  return *std::move(record);
}

/// As much of a message of the service's as is worth keeping.
std::string service_message(std::string_view message);

/// The error that a response with an unwanted status stands for.
ApiError response_error(const HttpResponse& response, std::optional<std::uint64_t> retry_after_seconds);

/// The seconds that a "retry-after" header asks for, as a number or as a date.
std::optional<std::uint64_t> parse_retry_after(const std::string& value, UtcTime now);

}  // namespace game::executable_api
