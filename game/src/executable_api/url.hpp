#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game::executable_api {

/// An absolute URL, taken apart by the parser that will also send to it.
struct Url {
  std::string text;  ///< normalised
  std::string scheme;
  std::string host;
  std::string port;  ///< written, or implied by the scheme
  std::string path;
  bool has_extras = false;  ///< user info, a query or a fragment, even an empty one

  static std::optional<Url> parse(const std::string& text);

  /// Whether this is that very path on the host of `base_url`, over HTTPS on port 443.
  bool is_endpoint_of(const std::string& base_url, std::string_view expected_path) const;
};

}  // namespace game::executable_api
