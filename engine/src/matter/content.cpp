/*
 * Normalizes and mixes the contents of pipes and loads. Fractions are summed in `Shares`, a fixed
 * table with one slot per substance, and `normalize_to` writes them back in order, scaled to 1.
 * `normalized` and `mix_in` both end there, and `mix` is `mix_in` on a copy. `mix_in` makes all
 * its tests before it changes a member, so a refusal leaves the content as it was.
 */
#include "matter/content.hpp"

#include <algorithm>
#include <bit>

#include "support/numbers.hpp"

namespace engine::matter {
namespace {

constexpr float sea_water_salinity = 0.035f;

// NaN fails the first comparison, so it is left out too.
bool counts_as_share(float fraction) { return fraction > 0.0f && fraction < infinity<float>; }

/// A running sum for each substance that has been given a value.
class Shares {
 public:
  void add(Substance substance, float value) {
    sums_[std::to_underlying(substance)] += value;
    // One bit per substance, kept apart from the sums because a sum of zero can still have been
    // added.
    present_ |= 1u << std::to_underlying(substance);
  }

  bool empty() const { return present_ == 0; }

  /// In the order of the substances.
  template <class Visit>
  void for_each(Visit visit) const {
    // Each round clears the lowest set bit: 0b10010 visits substance 1, then 4.
    for (unsigned left = present_; left != 0; left &= left - 1) {
      const int index = std::countr_zero(left);
      visit(static_cast<Substance>(index), sums_[index]);
    }
  }

 private:
  std::array<float, substance_count> sums_{};
  unsigned present_ = 0;
};

/// Gives the content these shares, scaled to a sum of 1, and brings the rest of it into range.
void normalize_to(const Shares& shares, ContentMetadata& content) {
  // Without shares neither visit runs, so nothing is divided by a total of zero and the
  // composition ends empty.
  float total = 0.0f;
  shares.for_each([&](Substance, float sum) { total += sum; });
  content.composition.clear();
  shares.for_each([&](Substance substance, float sum) { content.composition.push_back({substance, sum / total}); });
  content.contamination = std::clamp(content.contamination, 0.0f, 1.0f);
  content.salinity = std::clamp(content.salinity, 0.0f, 1.0f);
}

}  // namespace

ContentMetadata ContentMetadata::pure(Substance substance) {
  return {.composition = {{substance, 1.0f}}, .salinity = substance == Substance::SeaWater ? sea_water_salinity : 0.0f};
}

std::optional<TransportDomain> ContentMetadata::domain() const {
  bool has_power = false;
  bool has_matter = false;
  for (const auto& [substance, fraction] : composition) {
    if (fraction > 0.0f) (substance == Substance::MechanicalPower ? has_power : has_matter) = true;
  }
  // Equal flags mean neither kind or both, and neither case has a single domain.
  if (has_power == has_matter) return std::nullopt;
  return has_power ? TransportDomain::Rotation : TransportDomain::Matter;
}

// Repeated substances merge: Diesel 1, Diesel 1 and Oil 2 become Diesel 0.5 and Oil 0.5.
ContentMetadata ContentMetadata::normalized() const {
  Shares shares;
  for (const auto& [substance, fraction] : composition) {
    if (counts_as_share(fraction)) shares.add(substance, fraction);
  }
  ContentMetadata content = *this;
  normalize_to(shares, content);
  return content;
}

std::optional<ContentMetadata> ContentMetadata::mix(float amount, const ContentMetadata& other,
                                                    float other_amount) const {
  ContentMetadata mixed = *this;
  if (!mixed.mix_in(amount, other, other_amount)) return std::nullopt;
  return mixed;
}

bool ContentMetadata::mix_in(float amount, const ContentMetadata& other, float other_amount) {
  const std::optional<TransportDomain> own_domain = domain();
  const float own_weight = max_number(amount, 0.0f);
  const float other_weight = max_number(other_amount, 0.0f);
  const float total = own_weight + other_weight;
  if (!own_domain || own_domain != other.domain() || total <= 0.0f) return false;

  // Both sides are merged before filtering, so a substance is judged by its joint share. The old
  // composition is read to its end before `normalize_to` clears it.
  Shares amounts;
  for (const auto& [substance, fraction] : composition) amounts.add(substance, fraction * own_weight);
  for (const auto& [substance, fraction] : other.composition) amounts.add(substance, fraction * other_weight);
  Shares shares;
  amounts.for_each([&](Substance substance, float sum) {
    if (counts_as_share(sum / total)) shares.add(substance, sum / total);
  });
  // Vanishing amounts can all round to zero.
  if (shares.empty()) return false;

  // A mean by amount: 3 parts at 300 K and 1 part at 280 K give 1,180 / 4 = 295 K.
  const auto weighted = [&](float own, float others) { return (own * own_weight + others * other_weight) / total; };
  temperature_k = weighted(temperature_k, other.temperature_k);
  contamination = weighted(contamination, other.contamination);
  salinity = weighted(salinity, other.salinity);
  normalize_to(shares, *this);
  return true;
}

}  // namespace engine::matter
