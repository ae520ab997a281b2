#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "executable_api/route.hpp"
#include "support/result.hpp"
#include "support/secret.hpp"

namespace game::executable_api {

struct HttpRequest {
  std::string method;
  std::string url;
  std::string content_type;
  std::optional<Secret> bearer_token;
  std::optional<Secret> body;
};

struct HttpResponse {
  std::uint16_t status = 0;
  std::optional<std::string> retry_after;  ///< the first such header
  Secret body;
  bool body_too_large = false;
  std::optional<std::string> body_error;  ///< why the body broke off
};

inline constexpr std::size_t max_success_body_size = 1'048'576;
inline constexpr std::size_t max_error_body_size = 65'536;

/// A blocking HTTPS client for one thread. It verifies the chain and the host name, and follows no redirect.
class HttpClient {
 public:
  static Result<HttpClient> create(ServiceRoute route);

  /// Fails only when no response arrived. A body is read no further than the limit for its status.
  Result<HttpResponse> execute(const HttpRequest& request);

 private:
  HttpClient(ServiceRoute route, void* handle);

  ServiceRoute route_;
  std::unique_ptr<void, void (*)(void*)> handle_;
};

}  // namespace game::executable_api
