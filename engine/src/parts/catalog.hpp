#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "parts/block_kind.hpp"
#include "support/result.hpp"

namespace engine::parts {

/// How many placeholders all clients together can bring about in the life of the process.
inline constexpr std::size_t max_client_placeholders = 4096;

/// The part definitions by kind and by id. It only grows, and any thread may use it.
class PartCatalog {
 public:
  /// A catalog of the built-in parts, listed by kind value.
  static std::unique_ptr<PartCatalog> core();

  /// Validates the definition and installs it, under the kind of its id's placeholder if there is one.
  Result<BlockKind> register_part(PartDefinition definition);

  /// The kind of an id, which gets a placeholder if it is new.
  BlockKind resolve(std::string_view id);

  /// Like `resolve`, but a new id takes one of the connection's allowance, and fails beyond that or beyond
  /// `max_client_placeholders`.
  Result<BlockKind> resolve_for_client(std::string_view id, PlaceholderAllowance& allowance);

  /// `unknown_part()` for a kind that this catalog never issued.
  const PartDefinition& definition(BlockKind kind) const;

  /// The registered kinds, without placeholders.
  std::vector<BlockKind> kinds() const;

  void sort_kinds_by_id();

 private:
  std::optional<BlockKind> find(std::string_view id) const;

  // These need the lock held for writing.
  BlockKind unused_kind(std::string_view id) const;
  BlockKind bind(PartDefinition definition);

  mutable std::shared_mutex mutex_;
  std::deque<PartDefinition> storage_;  ///< replaced placeholders too, for whoever still holds one
  std::vector<BlockKind> kinds_;
  std::unordered_map<std::uint64_t, const PartDefinition*> definitions_;
  std::unordered_map<std::string_view, BlockKind> ids_;
  std::size_t client_placeholders_ = 0;
};

/// The process-wide catalog, built on first use.
PartCatalog& catalog();

}  // namespace engine::parts
