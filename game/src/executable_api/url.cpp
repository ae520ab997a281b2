/*
 * Takes URLs apart with libcurl and compares the pieces with an expected endpoint. A piece that
 * the URL lacks becomes an empty string.
 */
#include "executable_api/url.hpp"

#include <curl/curl.h>

#include "support/owned.hpp"
#include "support/text.hpp"

namespace game::executable_api {

std::optional<Url> Url::parse(const std::string& text) {
  const Owned<CURLU, curl_url_cleanup> url(curl_url());
  // `c_str()` would end at an embedded NUL, and curl would then judge only the front of the text.
  if (!url || text.contains('\0')) return std::nullopt;
  if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return std::nullopt;

  const auto part = [&](CURLUPart which, unsigned flags = 0) -> std::optional<std::string> {
    char* value = nullptr;
    if (curl_url_get(url.get(), which, &value, flags) != CURLUE_OK) return std::nullopt;
    // The string is copied into the result before the temporary owner frees curl's buffer.
    return Owned<char, curl_free>(value).get();
  };
  return Url{.text = part(CURLUPART_URL).value_or(""),
             .scheme = part(CURLUPART_SCHEME).value_or(""),
             .host = text::ascii_lowercase(part(CURLUPART_HOST).value_or("")),
             .port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT).value_or(""),
             .path = part(CURLUPART_PATH).value_or(""),
             .has_extras = part(CURLUPART_USER) || part(CURLUPART_PASSWORD) || text.find_first_of("?#") != text.npos};
}

bool Url::is_endpoint_of(const std::string& base_url, std::string_view expected_path) const {
  const std::optional<Url> base = parse(base_url);
  return base && scheme == "https" && host == base->host && port == "443" && path == expected_path && !has_extras;
}

}  // namespace game::executable_api
