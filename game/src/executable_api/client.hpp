/*
 * Joins a base URL, an HTTP client and a clock into the one object through which the account
 * service and the registry are called. JSON requests such as `discovery` go through `send`, which
 * retries, while the OAuth form posts go through `post_form`, which tries once and takes a full
 * URL. The member functions are defined in several source files, by subject.
 */
#pragma once

#include <chrono>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "executable_api/api_error.hpp"
#include "executable_api/clock.hpp"
#include "executable_api/http.hpp"
#include "executable_api/oauth/discovery.hpp"
#include "executable_api/oauth/tokens.hpp"
#include "executable_api/registry/records.hpp"
#include "executable_api/session.hpp"

namespace game::executable_api {

/// One logical request, which may take several attempts.
struct ApiRequest {
  std::string method;
  std::string path;  ///< below "/api/v1"
  std::optional<Secret> bearer_token;
  std::optional<Secret> body;
  // When false, the first failure is final.
  bool retry = true;
  // Any status outside this list becomes an error, even another 2xx. A caller that sets the list
  // must name 200 again if it still counts.
  std::vector<std::uint16_t> accepted_statuses{http_status::ok};
  // The pause after the first failure; it doubles after the next one.
  std::chrono::milliseconds base_delay{750};
};

using FormPairs = std::initializer_list<std::pair<std::string_view, std::string_view>>;

/// Every call to the account service and the server registry. Calls block, and none of them logs.
class ApiClient {
 public:
  // The only way to a client from outside, since the constructor is private and setting up HTTP
  // can fail.
  static ApiResult<ApiClient> create(ServiceRoute route, ServiceClock clock);
  // The empty braces keep the default functions of `ServiceClock`, which are the real clocks and a
  // real sleep.
  static ApiResult<ApiClient> production() { return create(ServiceRoute::production(), {}); }

  const std::string& base_url() const { return base_url_; }
  const ServiceClock& clock() const { return clock_; }

  /// Makes up to three attempts while the service is unreachable, overloaded or failing.
  ApiResult<HttpResponse> send(const ApiRequest& request);

  ApiResult<OAuthDiscovery> discovery();
  ApiResult<SessionResponse> session(const TokenSet& tokens);

  OAuthResult<DeviceAuthorizationResponse> device_authorization(const Url& endpoint, FormPairs form);
  OAuthResult<OAuthTokenResponse> oauth_token(const Url& endpoint, FormPairs form);

  ApiResult<Registration> register_server(const Secret& access_token, const RegisterServerRequest& request);
  ApiResult<HeartbeatResponse> heartbeat(const PublisherRegistration& listing, const HeartbeatRequest& request);
  ApiResult<> remove_server(const PublisherRegistration& listing);

 private:
  ApiClient(std::string base_url, HttpClient http_client, ServiceClock clock)
      : base_url_(std::move(base_url)), http_client_(std::move(http_client)), clock_(std::move(clock)) {}

  ApiResult<HttpResponse> attempt(const ApiRequest& request);
  Duration retry_delay(const ApiRequest& request, const ApiError& error, int failed_attempt) const;

  // Defined in oauth/tokens.cpp, so it can be instantiated only there.
  template <class Record>
  OAuthResult<Record> post_form(const Url& endpoint, FormPairs form);

  // Holds no trailing slash: request paths bring their own, and the discovery issuer is compared
  // with this string exactly.
  std::string base_url_;
  HttpClient http_client_;
  ServiceClock clock_;
};

}  // namespace game::executable_api
