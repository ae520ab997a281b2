/*
 * Turns package archives and bare ids into part definitions, and hands out the kinds that stand
 * for them. Lookups by id try a shared lock first; a method that may add something then takes the
 * exclusive lock and looks again. Every new definition goes through `bind`, which stores it, picks
 * its kind from a hash of the id, and fills both maps. A placeholder and the real part that later
 * takes over its id share one kind, so kinds already handed out stay good.
 */
#include "parts/catalog.hpp"

#include <algorithm>
#include <mutex>

#include "parts/package/builtin.hpp"
#include "parts/package/decode.hpp"
#include "parts/validation.hpp"
#include "support/fnv.hpp"
#include "support/snake_case.hpp"

namespace engine::parts {
namespace {

Result<BlockKind> install(PartCatalog& catalog, ByteView archive) {
  const PackageMembers members = QM_TRY(read_archive(archive));
  return catalog.register_part(QM_TRY(decode_package(members)));
}

}  // namespace

std::unique_ptr<PartCatalog> PartCatalog::core() {
  auto built = std::make_unique<PartCatalog>();
  for (const auto& [name, archive] : builtin_part_packages()) {
    must(install(*built, archive), "invalid built-in " + name);
  }
  // Registration has listed the kinds in the order of the packages. No lock is needed, as no other
  // thread has the catalog yet.
  std::ranges::sort(built->kinds_);
  return built;
}

Result<BlockKind> PartCatalog::register_part(PartDefinition definition) {
  // An adapter name that the enumeration lacks becomes `Other` instead of an error. This comes
  // before `validate`, which thus sees the adapter already set.
  definition.adapter = schema::from_snake_case<Adapter>(definition.simulation.adapter).value_or(Adapter::Other);
  QM_TRY(validate(definition));

  const std::unique_lock lock(mutex_);
  const BlockKind* known = find_value(ids_, definition.id);
  // Only an installed definition blocks the id. A placeholder passes, and `bind` then points its
  // kind at the new definition.
  if (known && definitions_.at(known->value)->installed) return failure("duplicate canonical ID {}", definition.id);
  return kinds_.emplace_back(bind(std::move(definition)));
}

BlockKind PartCatalog::resolve(std::string_view id) {
  if (const std::optional<BlockKind> known = find(id)) return *known;
  const std::unique_lock lock(mutex_);
  // `find` gave up its lock, so another thread may have added the id since. Without this second
  // look, `bind` could put a placeholder in place of a part that was just registered.
  const BlockKind* added_meanwhile = find_value(ids_, id);
  return added_meanwhile ? *added_meanwhile : bind(missing_definition(id));
}

Result<BlockKind> PartCatalog::resolve_for_client(std::string_view id, PlaceholderAllowance& allowance) {
  if (const std::optional<BlockKind> known = find(id)) return *known;
  if (allowance.used == PlaceholderAllowance::per_connection) {
    return failure("a connection may name at most {} parts that this server lacks",
                   PlaceholderAllowance::per_connection);
  }
  const std::unique_lock lock(mutex_);
  if (const BlockKind* added_meanwhile = find_value(ids_, id)) return *added_meanwhile;
  // Both counters change only after all the checks, so a refused or already known id costs the
  // connection nothing. The shared count never goes down, even when a package later replaces the
  // placeholder.
  if (client_placeholders_ == max_client_placeholders)
    return failure("the server has no room for more parts that it lacks");
  ++client_placeholders_;
  ++allowance.used;
  return bind(missing_definition(id));
}

const PartDefinition& PartCatalog::definition(BlockKind kind) const {
  const std::shared_lock lock(mutex_);
  const PartDefinition* const* found = find_value(definitions_, kind.value);
  // The reference outlives the lock because `storage_` never drops an element, and a deque does
  // not move its elements when it grows at the end.
  return found ? **found : unknown_part();
}

std::vector<BlockKind> PartCatalog::kinds() const {
  const std::shared_lock lock(mutex_);
  return kinds_;
}

void PartCatalog::sort_kinds_by_id() {
  const std::unique_lock lock(mutex_);
  std::ranges::stable_sort(
      kinds_, {}, [&](BlockKind kind) -> const auto& { return definitions_.at(kind.value)->id; });
}

std::optional<BlockKind> PartCatalog::find(std::string_view id) const {
  const std::shared_lock lock(mutex_);
  const BlockKind* kind = find_value(ids_, id);
  return kind ? std::optional(*kind) : std::nullopt;
}

BlockKind PartCatalog::unused_kind(std::string_view id) const {
  // Probes upwards from the hash until a value is free or already belongs to this id. If two ids
  // both hash to 7, the first one bound gets 7 and the second gets 8, so on a collision the kinds
  // depend on the order of binding.
  for (BlockKind kind{fnv1a(id)};; ++kind.value) {
    const PartDefinition* const* holder = find_value(definitions_, kind.value);
    if (!holder || (*holder)->id == id) return kind;
  }
}

BlockKind PartCatalog::bind(PartDefinition definition) {
  const PartDefinition& stored = storage_.emplace_back(std::move(definition));
  const BlockKind kind = unused_kind(stored.id);
  definitions_[kind.value] = &stored;
  // The key is a view into the stored definition's own id, not into the caller's text. For an id
  // that had a placeholder, `emplace` changes nothing: the old key still views the placeholder's
  // id, which stays in `storage_`, and the kind is the same.
  ids_.emplace(stored.id, kind);
  return kind;
}

PartCatalog& catalog() {
  // Never destroyed: other threads may still hold definitions while the process ends.
  static PartCatalog& shared = *PartCatalog::core().release();
  return shared;
}

}  // namespace engine::parts
