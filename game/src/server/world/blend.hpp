#pragma once

#include <span>

#include "atmosphere/sample.hpp"
#include "server/persistence/engine_names.hpp"

namespace game::server {

struct WeightedSample {
  double weight = 0.0;
  atmosphere::CoupledAtmosphereSample sample;
};

/// The weighted mean of one or more samples, with the newest of their revisions and times. It sorts them first, so
/// the sums do not depend on the order in which they came.
atmosphere::CoupledAtmosphereSample blend(std::span<WeightedSample> samples);

}  // namespace game::server
