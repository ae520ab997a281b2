#pragma once

#include <vector>

#include "systems/controls.hpp"
#include "systems/runtime/device_site.hpp"
#include "systems/tick_output.hpp"

namespace engine::systems {

/// Wheels, propulsors and control surfaces: where the systems hand over to the physics. Each driven part takes an equal
/// share of its shaft's power, for as long as the shaft's energy lasts.
class Drives {
 public:
  explicit Drives(const std::vector<PipeNetworkRuntime>& networks);

  void add(const DeviceSite& site);
  SystemsTickOutput tick(const Step& step, const SystemControlInput& controls) const;

 private:
  struct DrivenPart {
    parts::Cell anchor;
    std::uint32_t shaft;
    LogicSlot control;
    bool is_wheel;
  };

  struct Surface {
    parts::Cell anchor;
    LogicSlot deflection;
  };

  std::vector<float> load_counts_;  ///< by network; generators count too
  std::vector<DrivenPart> driven_;
  std::vector<Surface> surfaces_;
};

}  // namespace engine::systems
