/*
 * Sends JSON requests below one base URL and decides whether a failed one gets another try. `send`
 * loops over `attempt`, which turns each HTTP answer into a response or an `ApiError`; `may_pass`
 * judges that error and `retry_delay` sets the pause before the next round. The injected clock
 * does the sleeping, gives the jitter and is the time against which a retry-after header is read.
 */
#include "executable_api/client.hpp"

#include <algorithm>

#include "executable_api/responses.hpp"

namespace game::executable_api {
namespace {

constexpr int max_attempts = 3;
constexpr std::uint64_t max_retry_after_s = 30;
constexpr std::uint32_t max_jitter_ms = 250;

// A missing status counts as passing, like 429 and the server errors. Another status, such as 404,
// would come back the same, so `send` returns it at once.
bool may_pass(const ApiError& error) {
  return !error.status || error.status == http_status::too_many_requests ||
         error.status >= http_status::first_server_error;
}

}  // namespace

ApiResult<ApiClient> ApiClient::create(ServiceRoute route, ServiceClock clock) {
  std::string base_url = route.base_url.substr(0, route.base_url.find_last_not_of('/') + 1);
  Result<HttpClient> http_client = HttpClient::create(std::move(route));
  if (!http_client) return api_failure("{}", http_client.error());
  return ApiClient(std::move(base_url), *std::move(http_client), std::move(clock));
}

ApiResult<HttpResponse> ApiClient::send(const ApiRequest& request) {
  for (int index = 0;; ++index) {
    ApiResult<HttpResponse> outcome = attempt(request);
    // `index` runs from 0 to 2, so the third failure returns without a sleep.
    if (outcome || !request.retry || index + 1 == max_attempts || !may_pass(outcome.error())) return outcome;
    clock_.sleep(retry_delay(request, outcome.error(), index));
  }
}

ApiResult<HttpResponse> ApiClient::attempt(const ApiRequest& request) {
  Result<HttpResponse> response = http_client_.execute({.method = request.method,
                                                        .url = base_url_ + "/api/v1" + request.path,
                                                        .content_type = "application/json",
                                                        .bearer_token = request.bearer_token,
                                                        .body = request.body});
  if (!response) return api_failure("API unavailable: {}", response.error());
  if (std::ranges::count(request.accepted_statuses, response->status) > 0) return *std::move(response);
  return std::unexpected(
      response_error(*response, parse_retry_after(response->retry_after.value_or(""), clock_.utc_now())));
}

Duration ApiClient::retry_delay(const ApiRequest& request, const ApiError& error, int failed_attempt) const {
  // A delay named by the service replaces the back-off but is cut to 30 s, so 120 becomes 30.
  if (error.retry_after_seconds) return service_seconds(std::min(*error.retry_after_seconds, max_retry_after_s));
  const std::chrono::milliseconds jitter(clock_.utc_now().nanoseconds / 1'000'000 % (max_jitter_ms + 1));
  // With the default base of 750 ms the pauses are 750 and 1500 ms, each plus 0 to 250 ms of
  // jitter.
  return request.base_delay * (1 << failed_attempt) + jitter;
}

}  // namespace game::executable_api
