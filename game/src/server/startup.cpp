/*
 * Brings a server from its configuration to a session that is ready to tick. It picks a slot,
 * locks it, clears a leftover draft, loads the save, restores it or builds a new world, and hands
 * the session, weather, lock and save writer to StubServer. A step that fails ends the start with
 * its error, except the draft removal, which only warns. The draft and the save are touched only
 * once the lock is held.
 */
#include "server/startup.hpp"

#include "planet/canonical.hpp"
#include "server/presence.hpp"
#include "support/log.hpp"
#include "support/text.hpp"

namespace game::server {
namespace {

using persistence::SessionSave;
using persistence::SessionStore;

constexpr Logger logger("game::server");
constexpr std::uint64_t starting_credits = 2500;

// A given slot is opened by its id, and start_server refuses it later if no save is found there.
// LatestSave takes the front of the list and, when the list is empty, falls through to a fresh
// slot as a new world does.
Result<SessionStore> resolve_slot(const ServerConfig& config) {
  const platform::Path& root = config.session_root;
  if (const auto* given = std::get_if<GivenSlot>(&config.world)) {
    return with_context("invalid configured save slot", SessionStore::open(root, given->slot_id));
  }
  if (std::holds_alternative<LatestSave>(config.world)) {
    const auto worlds = QM_TRY(with_context("could not inspect saved worlds", SessionStore::list(root)));
    // Counts on list() putting the latest save first.
    if (!worlds.empty()) return SessionStore::open(root, worlds.front().slot_id);
  }
  return SessionStore::create(root);
}

/// Beside the saves, since a world takes seconds on every processor to generate.
platform::Path world_cache_folder(const ServerConfig& config) { return config.session_root.parent_path() / "cache"; }

// Creates the folder that holds the slot before locking, as a first run may not have one yet.
Result<platform::Descriptor> lock_slot(const SessionStore& store) {
  QM_TRY(platform::create_folders(store.path().parent_path()));
  return store.lock();
}

/// A server killed while it saved leaves a draft that nothing reads; it goes once the slot is ours.
void remove_unfinished_draft(const SessionStore& store, const platform::Descriptor& lock) {
  const Result<bool> removed = store.remove_draft(lock);
  if (!removed) return logger.warn("authoritative startup: {}", removed.error());
  if (*removed) logger.info("authoritative startup: removed the draft that an interrupted save left of this slot");
}

// Also used when the latest save was asked for and none exists; no NewWorld is held then, so the
// name falls back to "New World".
Session new_session(const WorldLoad& world) {
  const auto* named = std::get_if<NewWorld>(&world);
  constexpr std::uint64_t seed = worldgen::canonical_world_seed;
  Session session{.identity = {planet::canonical_planet_identity().fingerprint, seed},
                  .display_name = named ? std::string(text::trim(named->name)) : "New World",
                  .credits = starting_credits,
                  .bases = place_bases(worldgen::planet_inhabited(seed)),
                  .contracts = ContractDirector(seed)};
  // The session starts out owning its first base, so place_bases must return at least one; front()
  // on an empty list is undefined.
  session.owned_base_ids.insert(session.bases.front().definition.id);
  return session;
}

/// Everyone starts parked.
Result<Session> restored_session(SessionSave& save) {
  const std::uint64_t seed = save.world_identity.simulation_seed;
  // Contracts, and further down the projects, are moved out of the save. Its atmospheres are left
  // alone, for start_server still needs them for the weather.
  ContractDirector contracts =
      QM_TRY(with_context("the saved contract market cannot be restored",
                          ContractDirector::restore(seed, std::move(save.contracts), save.contract_next_sequence)));
  Session session{.identity = save.world_identity,
                  .display_name = save.display_name,
                  .tick = save.tick,
                  .environment_time_offset_s = save.environment_time_offset_s,
                  .credits = save.credits,
                  .bases = place_bases(worldgen::planet_inhabited(seed)),
                  .owned_base_ids = {save.owned_base_ids.begin(), save.owned_base_ids.end()},
                  .contracts = std::move(contracts)};
  for (const persistence::SavedPlayer& player : save.players)
    session.parked_players.emplace(player.account_subject, ParkedPlayer{player, save.tick});
  for (persistence::SavedProject& project : save.projects) {
    // A new vehicle must not reuse a saved id: with saved ids 4 and 9, the next one is at least
    // 10.
    session.next_vehicle_id = std::max(session.next_vehicle_id, project.vehicle_id + 1);
    session.parked_projects[project.account_subject].push_back(std::move(project));
  }
  forget_idle_players(session);
  return session;
}

}  // namespace

Result<StubServer> start_server(const ServerConfig& config, network::ServerHandle& handle) {
  // Has to be set before any world is generated, which new_session and restored_session ask for
  // through planet_inhabited.
  worldgen::keep_generated_worlds_in(world_cache_folder(config));
  logger.info("authoritative startup: resolving the requested save slot");
  const SessionStore store = QM_TRY(resolve_slot(config));
  // Has to stay held for as long as the server uses the slot, so it is moved into the save slot
  // below.
  platform::Descriptor lock = QM_TRY(with_context("could not open world", lock_slot(store)));

  logger.info("authoritative startup: save locked at {}; loading save and planet metadata", store.path().string());
  remove_unfinished_draft(store, lock);
  std::optional<SessionSave> save = QM_TRY(with_context("session save could not be loaded", store.load()));
  // Finding no save is normal for a fresh slot and leads to a new world, but a slot asked for by
  // id must not silently turn into one.
  if (!save && std::holds_alternative<GivenSlot>(config.world)) {
    return failure("requested save slot does not exist: {}", store.path().string());
  }

  Session session = save ? QM_TRY(restored_session(*save)) : new_session(config.world);
  Weather weather(session.identity.simulation_seed);
  // The seed alone builds the weather; a resumed world then gets its saved atmospheres back.
  if (save) QM_TRY(with_context("the saved weather cannot be restored", weather.restore(std::move(save->atmospheres))));

  BlueprintShelf blueprints = QM_TRY(with_context(
      "could not count the blueprints", BlueprintShelf::count(config.blueprint_root, config.blueprint_limits)));
  logger.info("authoritative startup: {} accounts keep {} bytes of blueprints", blueprints.folders, blueprints.bytes);

  // Captures a copy of the store, because this function's own is gone by the time later saves are
  // written.
  const auto write = [store](SessionSave document) { return store.write(std::move(document)); };
  auto writer = QM_TRY(with_context("could not open world persistence", persistence::PersistenceWorker::spawn(write)));

  logger.info("authoritative startup: world {} is ready at tick {}", text::quoted(session.display_name), session.tick);
  return StubServer(std::move(session), std::move(weather), {store, std::move(lock), std::move(writer)},
                    std::move(blueprints), handle);
}

}  // namespace game::server
