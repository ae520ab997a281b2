/*
 * Takes the dedicated server through its life. Mods, identity, admission policy and TLS are
 * prepared before the port is bound, and the simulation starts after that, joined to the listener
 * by a shared handle. The calling thread then polls until the simulation ends or a shutdown is
 * requested, and stops the simulation. A published server is listed with the online service and
 * takes join grants, while an unpublished one prints an invite for the operator to pass on.
 */
#include "host.hpp"

#include <iostream>
#include <thread>

#include "executable_api/publication.hpp"
#include "network/invite.hpp"
#include "network/listener.hpp"
#include "parts/mods.hpp"
#include "server/simulation_thread.hpp"
#include "support/base64.hpp"
#include "support/log.hpp"
#include "support/platform/signals.hpp"
#include "support/version.hpp"

namespace game::bin {
namespace {

using engine::admission::AdmissionPolicy;
using engine::network::SecureListener;
using engine::tls::TlsIdentity;
using executable_api::Publication;

constexpr Logger logger("quillmarrowden_server");
// The pause between two checks, which sets how soon a shutdown request is noticed and how often
// the player count is passed on.
constexpr std::chrono::milliseconds control_period{200};

// A rejected part is logged and does not stop the start. Only loaded parts are counted, so a
// folder with nothing but rejected ones leaves the server listed as unmodded.
std::size_t load_mods() {
  const engine::parts::PartLoadReport report = engine::parts::load_mod_parts("mods");
  logger.info("loaded {} mod part definition(s)", report.loaded);
  for (const std::string& rejection : report.rejected) logger.warn("rejected mod part: {}", rejection);
  return report.loaded;
}

Result<TlsIdentity> identity_for(const Options& options) {
  if (!options.tls) return TlsIdentity::generate("localhost");
  return TlsIdentity::load(options.tls->certificate, options.tls->key, options.tls->server_name);
}

Result<AdmissionPolicy> policy_for(const Options& options, const TlsIdentity& identity) {
  AdmissionPolicy policy{identity.fingerprint()};
  if (!options.publish) return policy;

  engine::admission::GrantVerifier verifier = QM_TRY(engine::admission::GrantVerifier::built_in());
  if (verifier.keys.empty()) logger.warn("this build has no key to verify join grants with, so nobody can join");
  // Set only for a published server; listing_for relies on it.
  policy.grants = {std::move(verifier)};
  return policy;
}

// Reads the policy's grants without a check, so it may only be called when publishing. The
// bindings come from the same policy that the listener was given, so the listing and the admission
// agree.
executable_api::RegisterServerRequest listing_for(const Options& options, const TlsIdentity& identity,
                                                  const AdmissionPolicy& policy, std::uint16_t port, bool modded) {
  return {.name = options.name,
          .description = options.description,
          .port = port,
          .region = options.region,
          .version = std::string(program_version()),
          .world_name = options.world_name,
          .modded = modded,
          .tls_certificate_der_base64url = base64::encode_url(identity.certificate_der),
          .tls_certificate_sha256_base64url = identity.fingerprint(),
          .tls_server_name = identity.server_name,
          .server_binding = policy.server_binding,
          .session_binding = policy.grants->session_binding};
}

// Failing to start the client costs the listing and not the server: the caller gets nothing and
// carries on.
std::optional<Publication> try_publishing(const TlsIdentity& identity, executable_api::RegisterServerRequest listing) {
  auto runtime = executable_api::ApiRuntime::production_server_publisher(
      platform::Vault(platform::Vault::default_folder(), identity.private_key_der));
  if (runtime) return Publication(*std::move(runtime), std::move(listing), print_line);
  logger.warn("the online service client could not start, so the server runs unlisted: {}", runtime.error());
  return std::nullopt;
}

void run_control_loop(const server::SimulationThread& simulation, std::optional<Publication>& publication) {
  while (simulation.is_running()) {
    // Only leaves the loop; the save itself comes from the stop that host calls next.
    if (platform::shutdown_requested()) return logger.info("shutdown requested; saving the session");
    if (publication) publication->update(simulation.players_in_game());
    std::this_thread::sleep_for(control_period);
  }
}

}  // namespace

Result<> host(const Options& options) {
  const bool modded = load_mods() > 0;
  const TlsIdentity identity = QM_TRY(identity_for(options));
  const AdmissionPolicy policy = QM_TRY(policy_for(options, identity));
  const engine::tls::TlsContext tls = QM_TRY(engine::tls::TlsContext::for_server(identity));

  // Installed before the world loads, so that a Ctrl-C during the load is left for the control
  // loop instead of ending the process.
  platform::install_shutdown_handler();
  // Declared before the listener and the simulation, and so destroyed after both. The publication
  // is declared last and goes first.
  engine::network::ServerHandle handle;
  const SecureListener listener = QM_TRY(SecureListener::bind(options.bind, {tls, policy, handle}));
  logger.info("QuillMarrowden Alpha v{} dedicated server listening on {}", program_version(), listener.address());
  if (!options.publish) {
    // The bound address can stand in here because the option checks refuse an unspecified one when
    // neither --advertise nor --publish is given.
    print_line(engine::network::Invite::to(options.advertise.value_or(describe(listener.address())), identity).token());
  }

  server::SimulationThread simulation = QM_TRY(server::spawn_with_config({.world = options.world}, handle));
  // Comes after the simulation has started, so a server whose world fails to load is never listed.
  std::optional<Publication> publication =
      options.publish
          ? try_publishing(identity, listing_for(options, identity, policy, listener.address().port, modded))
          : std::nullopt;

  run_control_loop(simulation, publication);

  // The save comes before the delisting, which can wait minutes for a slow service.
  return simulation.stop();
}

// The flush matters when output goes to a pipe or file, where an invite could otherwise sit in the
// buffer while the server runs.
void print_line(std::string_view line) { std::cout << line << std::endl; }

}  // namespace game::bin
