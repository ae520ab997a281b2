/*
 * Holds the fixed facts of each base tier in one table and serves them in two ways: as a base
 * without a place, and as the list of objects read from the tier's embedded JSON document. The
 * schemas tell the JSON reader which fields an object and a layout have. Both functions index the
 * table by the tier's number, so rows and enumerators must keep the same order.
 */
#include "worldgen/bases/tiers.hpp"

#include "support/bytes.hpp"
#include "support/json.hpp"

QM_EMBEDDED_FILE(starter_layout)
QM_EMBEDDED_FILE(municipal_layout)
QM_EMBEDDED_FILE(regional_layout)
QM_EMBEDDED_FILE(heavy_layout)

namespace engine::worldgen {

constexpr auto schema_of(schema::Of<BaseLayoutObjectAsset>) {
  using Self = BaseLayoutObjectAsset;
  return schema::record("BaseLayoutObjectAsset", QM_FIELD(object_id), QM_FIELD(local_position), QM_FIELD(yaw_degrees),
                        QM_FIELD(scale));
}

constexpr auto schema_of(schema::Of<BaseLayoutAsset>) {
  using Self = BaseLayoutAsset;
  return schema::record("BaseLayoutAsset", QM_FIELD(objects));
}

namespace {

struct Tier {
  std::string_view id;
  std::string_view name;
  std::uint64_t purchase_cost_credits;
  WorkspaceBounds workspace;
  // A function rather than the bytes themselves, called when a layout is read.
  ByteView (*layout)();
};

/// By `BaseTier`.
const Tier tiers[] = {
    {"base:starter-yard", "Starter Yard", 0, {{-6, 0, -10}, {6, 8, 10}}, starter_layout},
    {"base:municipal-works", "Municipal Works", 4'000, {{-10, 0, -16}, {10, 12, 16}}, municipal_layout},
    {"base:regional-engineering",
     "Regional Engineering Centre",
     18'000,
     {{-18, 0, -24}, {18, 18, 24}},
     regional_layout},
    {"base:heavy-fabrication", "Heavy Fabrication Dock", 60'000, {{-31, 0, -31}, {31, 30, 31}}, heavy_layout},
};

}  // namespace

BaseDefinition unplaced_base(BaseTier tier) {
  const Tier& row = tiers[std::to_underlying(tier)];
  return {.id = std::string(row.id),
          .name = std::string(row.name),
          .tier = tier,
          .purchase_cost_credits = row.purchase_cost_credits,
          .workspace = row.workspace};
}

BaseLayoutAsset base_layout(BaseTier tier) {
  // Rows count from 0 and the message from 1, so a bad document in the first row is reported as
  // tier-1.
  const int index = std::to_underlying(tier);
  return must(json::read<BaseLayoutAsset>(text_of(tiers[index].layout())),
              fmt::format("invalid tier-{} base layout", index + 1));
}

}  // namespace engine::worldgen
