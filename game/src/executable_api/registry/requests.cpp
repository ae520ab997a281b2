/*
 * Builds the registry calls of `ApiClient`: create or update a listing, keep it alive, and remove
 * it. Registration is authorized by the operator's access token, while the other two use the
 * server token that registration returned. Paths that name a listing come from `listing_path`,
 * which refuses ids that would change the target.
 */
#include "executable_api/client.hpp"
#include "executable_api/responses.hpp"
#include "support/percent.hpp"

namespace game::executable_api {
namespace {

/// The id comes from the registry, and must not be able to lead a request anywhere else.
ApiResult<std::string> listing_path(std::string_view server_id) {
  // Percent-encoding leaves dots as they are, so "." and ".." would survive it as path segments
  // and have to be refused by name. An empty id would address the collection itself.
  if (server_id.empty() || server_id == "." || server_id == "..") {
    return api_failure("The registry returned an unusable listing id.");
  }
  std::string path = "/servers/";
  percent::append_encoded(path, server_id);
  return path;
}

}  // namespace

ApiResult<Registration> ApiClient::register_server(const Secret& access_token, const RegisterServerRequest& request) {
  const ApiRequest registration{.method = "POST",
                                .path = "/servers",
                                .bearer_token = access_token,
                                .body = json::write_secret(request),
                                .accepted_statuses = {http_status::ok, http_status::created}};
  const HttpResponse answer = QM_TRY(send(registration));
  RegistrationResponse response = QM_TRY(parse_json_limited<RegistrationResponse>(answer));
  // Run only for its check, and the path is dropped. An unusable id thus fails the registration at
  // once instead of every later heartbeat and the removal.
  QM_TRY(listing_path(response.data.id));
  // Status 201 means a new listing, 200 an update of an existing one.
  return Registration{answer.status == http_status::created, std::move(response)};
}

ApiResult<HeartbeatResponse> ApiClient::heartbeat(const PublisherRegistration& listing,
                                                  const HeartbeatRequest& request) {
  const std::string path = QM_TRY(listing_path(listing.server_id));
  const ApiRequest beat{.method = "PUT",
                        .path = path + "/heartbeat",
                        .bearer_token = listing.server_token,
                        .body = json::write_secret(request),
                        .base_delay = std::chrono::milliseconds(500)};
  return parse_json_limited<HeartbeatResponse>(QM_TRY(send(beat)));
}

ApiResult<> ApiClient::remove_server(const PublisherRegistration& listing) {
  const std::string path = QM_TRY(listing_path(listing.server_id));
  const ApiRequest removal{.method = "DELETE",
                           .path = path,
                           .bearer_token = listing.server_token,
                           .retry = false,
                           .accepted_statuses = {http_status::no_content}};
  QM_TRY(send(removal));
  return {};
}

}  // namespace game::executable_api
