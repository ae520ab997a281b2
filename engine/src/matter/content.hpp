#pragma once

#include <optional>
#include <vector>

#include "matter/substance.hpp"
#include "support/schema.hpp"

namespace engine::matter {

inline constexpr float ambient_temperature_k = 293.15f;

/// What an amount of content means: a volume in cubic metres, or shaft energy in joules.
enum class TransportDomain { Matter, Rotation };

constexpr auto schema_of(schema::Of<TransportDomain>) { return schema::enumeration("Matter", "Rotation"); }

/// One substance's share of a content's amount.
struct ContentFraction {
  Substance substance = Substance::MechanicalPower;
  float fraction = 0.0f;

  bool operator==(const ContentFraction&) const = default;
};

constexpr auto schema_of(schema::Of<ContentFraction>) {
  using Self = ContentFraction;
  return schema::record("ContentFraction", QM_FIELD(substance), QM_FIELD(fraction));
}

/// What a fluid or a bulk load is like. Whoever holds it keeps the amount.
struct ContentMetadata {
  std::vector<ContentFraction> composition;
  float temperature_k = ambient_temperature_k;
  float contamination = 0.0f;
  float salinity = 0.0f;

  static ContentMetadata pure(Substance substance);

  /// None for a content with no positive fraction, and for one that holds both shaft power and matter.
  std::optional<TransportDomain> domain() const;

  /// With each substance once and in order, positive fractions that sum to 1, and shares within 0 to 1.
  ContentMetadata normalized() const;

  /// What `amount` of this and `other_amount` of the other make together. None unless the two share a domain and
  /// amount to something.
  std::optional<ContentMetadata> mix(float amount, const ContentMetadata& other, float other_amount) const;

  /// `mix` in place, without allocating. False, with nothing changed, where that gives none.
  bool mix_in(float amount, const ContentMetadata& other, float other_amount);

  bool operator==(const ContentMetadata&) const = default;
};

constexpr auto schema_of(schema::Of<ContentMetadata>) {
  using Self = ContentMetadata;
  return schema::record("ContentMetadata", QM_FIELD(composition), QM_FIELD(temperature_k), QM_FIELD(contamination),
                        QM_FIELD(salinity));
}

}  // namespace engine::matter
