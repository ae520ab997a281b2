/*
 * Performs one HTTPS exchange at a time on a reused libcurl handle. `execute` resets the handle,
 * applies policy, route and request in turn, and lets `Transfer::receive` collect the body up to a
 * limit that depends on the status. libcurl keeps pointers to the header lists, the body and the
 * `Transfer` instead of copying them, so these must live until the transfer ends. Once a final
 * status has arrived the call succeeds, and a broken or oversized body is noted in the response.
 */
#include "executable_api/http.hpp"

#include <algorithm>
#include <cstring>

#include <curl/curl.h>

#include "support/version.hpp"

namespace game::executable_api {
namespace {

constexpr long connect_timeout_s = 8;
// Covers the whole transfer, with the connecting time included.
constexpr long request_timeout_s = 15;

/// Lines for libcurl, wiped afterwards because one of them may carry a token.
class LineList {
 public:
  LineList() = default;
  // A copy would free the same nodes twice. Declaring this also rules out moves.
  LineList(const LineList&) = delete;
  ~LineList() {
    // Has to come before the list is freed, while the nodes can still be read.
    for (curl_slist* line = lines_; line; line = line->next) crypto::wipe(line->data, std::strlen(line->data));
    curl_slist_free_all(lines_);
  }

  void add(std::string_view prefix, std::string_view value) {
    Secret line(prefix);
    line.append(value);
    // Adds one NUL byte, because `curl_slist_append` reads a C string. It copies the line, so
    // `line` may go out of scope.
    line.append({"", 1});
    curl_slist* const longer = curl_slist_append(lines_, line.expose().data());
    // On failure `lines_` still holds the old list, which the destructor wipes and frees.
    if (!longer) throw std::bad_alloc();
    lines_ = longer;
  }

  curl_slist* get() const { return lines_; }

 private:
  curl_slist* lines_ = nullptr;
};

// libcurl gets the address of this object as the write callback's context, so it must not move
// during the transfer.
struct Transfer {
  CURL* handle;
  HttpResponse response;

  // Gives 0 as long as no response has arrived.
  std::uint16_t status() const {
    long code = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
    return static_cast<std::uint16_t>(code);
  }

  static std::size_t receive(char* data, std::size_t, std::size_t size, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    // A 2xx body may reach 1,048,576 bytes, any other 65,536.
    const std::size_t limit = transfer.status() / 100 == 2 ? max_success_body_size : max_error_body_size;
    // Stays at -1 when the length is not declared. `std::cmp_greater` compares by value; a plain
    // comparison would turn -1 into a huge unsigned number and refuse the body.
    curl_off_t declared_size = -1;
    curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared_size);
    if (std::cmp_greater(declared_size, limit) || transfer.response.body.size() + size > limit) {
      transfer.response.body_too_large = true;
      // Makes libcurl abort the transfer. `execute` still returns the response, with the status
      // and the mark set above.
      return CURL_WRITEFUNC_ERROR;
    }
    transfer.response.body.append({data, size});
    return size;
  }
};

// Refuses CR and LF among others, so a value cannot start a header line of its own. An empty value
// passes.
bool is_header_value(std::string_view value) {
  return std::ranges::all_of(value, [](char byte) { return byte == '\t' || (byte >= ' ' && byte <= '~'); });
}

void set_policy(CURL* handle) {
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its timeouts, which would be a hazard in a program with
  // several threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, connect_timeout_s);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, request_timeout_s);
  // libcurl copies string options like this one, so the temporary may die here.
  curl_easy_setopt(handle, CURLOPT_USERAGENT, fmt::format("QuillMarrowden/{}", program_version()).c_str());
}

void set_route(CURL* handle, ServiceRoute& route, LineList& detours) {
  if (route.fixed_address) {
    // The empty host and port before the address match every connection. Only the connection is
    // diverted: the host name in the URL is still the one that the certificate must carry.
    detours.add("::", describe(*route.fixed_address));
    curl_easy_setopt(handle, CURLOPT_CONNECT_TO, detours.get());
    // An empty string turns proxies off, those from the environment included.
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
  }
  if (route.trust_root_pem) {
    // The copy flag is needed because `root` is gone after this block.
    curl_blob root{route.trust_root_pem->data(), route.trust_root_pem->size(), CURL_BLOB_COPY};
    curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &root);
  }
}

void set_request(CURL* handle, const HttpRequest& request, LineList& headers) {
  headers.add("accept: ", "application/json");
  headers.add("content-type: ", request.content_type);
  if (request.bearer_token) headers.add("authorization: Bearer ", request.bearer_token->expose());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (request.body) {
    // The bytes are not copied, so `request.body` must outlive the transfer. The size is passed
    // separately because the body need not end in NUL.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body->expose().data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
  }
}

std::optional<std::string> first_header(CURL* handle, const char* name) {
  curl_header* header = nullptr;
  if (curl_easy_header(handle, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK) return std::nullopt;
  // A value with bytes outside the permitted range is treated as if the header were absent.
  return is_header_value(header->value) ? std::optional<std::string>(header->value) : std::nullopt;
}

}  // namespace

HttpClient::HttpClient(ServiceRoute route, void* handle)
    : route_(std::move(route)), handle_(handle, curl_easy_cleanup) {}

Result<HttpClient> HttpClient::create(ServiceRoute route) {
  // As a static local it runs once per process, even with several threads, and its result holds
  // for later calls too.
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* const handle = started == CURLE_OK ? curl_easy_init() : nullptr;
  if (!handle) return failure("the HTTPS client could not be set up");
  return HttpClient(std::move(route), handle);
}

Result<HttpResponse> HttpClient::execute(const HttpRequest& request) {
  if (request.bearer_token && !is_header_value(request.bearer_token->expose())) {
    return failure("the token is not a valid header value");
  }

  CURL* const handle = handle_.get();
  Transfer transfer{handle};
  LineList headers, detours;
  // Also drops the pointers that the previous call left to its own locals, which no longer exist.
  curl_easy_reset(handle);  // keeps the open connections
  set_policy(handle);
  set_route(handle, route_, detours);
  set_request(handle, request, headers);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Transfer::receive);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);

  const CURLcode outcome = curl_easy_perform(handle);
  HttpResponse& response = transfer.response;
  response.status = transfer.status();
  // Catches 0, when nothing arrived, and a transfer that ended on a 1xx interim answer.
  if (response.status < 200) return failure("{}", curl_easy_strerror(outcome));
  if (outcome != CURLE_OK) response.body_error = curl_easy_strerror(outcome);
  response.retry_after = first_header(handle, "retry-after");
  // `response` is a reference, so without the move the body would be copied.
  return std::move(response);
}

}  // namespace game::executable_api
