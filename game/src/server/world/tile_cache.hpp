#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "planet/tiles.hpp"
#include "server/persistence/engine_names.hpp"
#include "support/pool.hpp"

namespace game::server {

using TileSet = std::set<planet::PlanetTileId>;

/// Something costly for each tile in use. Recently used tiles stay, so going back and forth over an edge costs nothing.
template <class Value>
class TileCache {
 public:
  struct Entry {
    Value value;
    std::uint64_t last_used = 0;  ///< a tick
  };

  /// It never evicts below `floor` entries.
  explicit TileCache(std::size_t floor) : floor_(floor) {}

  const std::map<planet::PlanetTileId, Entry>& entries() const { return entries_; }

  const Value* find(const planet::PlanetTileId& tile) const {
    const Entry* entry = find_value(entries_, tile);
    return entry ? &entry->value : nullptr;
  }

  const Value& at(const planet::PlanetTileId& tile) const {
    const Value* value = find(tile);
    ensure(value, "no entry found for key");
    return *value;
  }

  Value& at(const planet::PlanetTileId& tile) { return const_cast<Value&>(std::as_const(*this).at(tile)); }

  void insert(const planet::PlanetTileId& tile, Value value) { entries_.emplace(tile, Entry{std::move(value)}); }

  /// Makes the missing tiles in parallel, marks all as used, and evicts the least recently used of the others. Returns
  /// how many it made.
  template <class Make>
  std::size_t provide(const TileSet& needed, std::uint64_t tick, const Make& make) {
    std::vector<planet::PlanetTileId> missing;
    std::ranges::copy_if(needed, std::back_inserter(missing), [this](const auto& tile) { return !find(tile); });
    std::vector<Value> made = pool::map(missing.size(), [&](std::size_t index) { return make(missing[index]); });
    for (std::size_t index = 0; index < made.size(); ++index) insert(missing[index], std::move(made[index]));

    for (const planet::PlanetTileId& tile : needed) entries_.at(tile).last_used = tick;
    evict_beyond(std::max(needed.size(), floor_), needed);
    return made.size();
  }

 private:
  void evict_beyond(std::size_t keep, const TileSet& needed) {
    if (entries_.size() <= keep) return;
    std::vector<std::pair<std::uint64_t, planet::PlanetTileId>> candidates;
    for (const auto& [tile, entry] : entries_) {
      if (!needed.contains(tile)) candidates.emplace_back(entry.last_used, tile);
    }
    std::ranges::sort(candidates);
    candidates.resize(entries_.size() - keep);
    for (const auto& [last_used, tile] : candidates) entries_.erase(tile);
  }

  std::size_t floor_;
  std::map<planet::PlanetTileId, Entry> entries_;
};

}  // namespace game::server
