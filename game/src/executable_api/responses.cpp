/*
 * Turns unwelcome HTTP responses into `ApiError` values and reads the "retry-after" header. An
 * unreadable error body never hides the failure itself, since the status still yields a message.
 */
#include "executable_api/responses.hpp"

#include <charconv>

#include <curl/curl.h>

#include "support/numbers.hpp"
#include "support/text.hpp"

namespace game::executable_api {
namespace {

struct ErrorBody {
  std::optional<std::string> message;
  FieldErrors errors;
};

constexpr auto schema_of(schema::Of<ErrorBody>) {
  using Self = ErrorBody;
  return schema::record("ErrorBody", QM_FIELD(message), QM_FIELD(errors).or_default());
}

}  // namespace

std::string service_message(std::string_view message) {
  constexpr std::size_t max_characters = 2048;
  return std::string(text::first_characters(message, max_characters));
}

ApiError response_error(const HttpResponse& response, std::optional<std::uint64_t> retry_after_seconds) {
  // A body that is too large or is not the expected JSON counts as empty, so a bare 503 reads "API
  // request failed with HTTP 503."
  ErrorBody body = parse_json_limited<ErrorBody>(response, max_error_body_size).value_or(ErrorBody{});
  const std::string fallback = fmt::format("API request failed with HTTP {}.", response.status);
  return {retry_after_seconds, service_message(body.message.value_or(fallback)), std::move(body.errors),
          response.status};
}

std::optional<std::uint64_t> parse_retry_after(const std::string& value, UtcTime now) {
  // `from_chars` takes no leading plus sign, so one is skipped: the bool becomes offset 1, and
  // "+5" gives 5.
  const std::string_view digits = std::string_view(value).substr(value.starts_with('+'));
  std::uint64_t seconds = 0;
  const auto [end, error] = std::from_chars(digits.begin(), digits.end(), seconds);
  // Trailing characters or overflow fail this test and, without a colon, end in no value.
  if (error == std::errc{} && end == digits.end()) return seconds;

  // libcurl would also take a bare run of digits for a date, so insist on a time of day.
  const std::time_t date = value.contains(':') ? curl_getdate(value.c_str(), nullptr) : -1;
  if (date < 0) return std::nullopt;
  // A date already past gives 0 rather than a huge unsigned number.
  return saturating_cast<std::uint64_t>(now.seconds_until({date}));
}

}  // namespace game::executable_api
