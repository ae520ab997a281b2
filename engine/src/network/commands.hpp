#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "atmosphere/scenarios.hpp"
#include "network/world_identity.hpp"
#include "parts/grid.hpp"
#include "systems/controls.hpp"

// What a client may ask for. docs/protocol.md says what each command does.
namespace engine::network {

struct StartSandbox {
  WorldIdentity world_identity;
};
constexpr auto schema_of(schema::Of<StartSandbox>) {
  using Self = StartSandbox;
  return schema::record("StartSandbox", QM_FIELD(world_identity));
}

struct ReturnToMenu {};
constexpr auto schema_of(schema::Of<ReturnToMenu>) { return schema::record("ReturnToMenu"); }

/// Holds until the next one. The axes are relative to the yaw.
struct SetCharacterInput {
  float forward = 0.0f;
  float right = 0.0f;
  float yaw_rad = 0.0f;
  bool jump = false;
  bool sprint = false;
};
constexpr auto schema_of(schema::Of<SetCharacterInput>) {
  using Self = SetCharacterInput;
  return schema::record("SetCharacterInput", QM_FIELD(forward), QM_FIELD(right), QM_FIELD(yaw_rad), QM_FIELD(jump),
                        QM_FIELD(sprint));
}

struct PurchaseBase {
  std::string base_id;
};
constexpr auto schema_of(schema::Of<PurchaseBase>) {
  using Self = PurchaseBase;
  return schema::record("PurchaseBase", QM_FIELD(base_id));
}

struct CreateBuildFrame {
  std::string base_id;
  std::string project_name;
};
constexpr auto schema_of(schema::Of<CreateBuildFrame>) {
  using Self = CreateBuildFrame;
  return schema::record("CreateBuildFrame", QM_FIELD(base_id), QM_FIELD(project_name));
}

struct SetDesign {
  std::uint64_t vehicle_id = 0;
  parts::VehicleGrid grid;
};
constexpr auto schema_of(schema::Of<SetDesign>) {
  using Self = SetDesign;
  return schema::record("SetDesign", QM_FIELD(vehicle_id), QM_FIELD(grid));
}

struct SpawnVehicle {
  std::uint64_t vehicle_id = 0;
};
constexpr auto schema_of(schema::Of<SpawnVehicle>) {
  using Self = SpawnVehicle;
  return schema::record("SpawnVehicle", QM_FIELD(vehicle_id));
}

struct EnterVehicle {
  std::uint64_t vehicle_id = 0;
};
constexpr auto schema_of(schema::Of<EnterVehicle>) {
  using Self = EnterVehicle;
  return schema::record("EnterVehicle", QM_FIELD(vehicle_id));
}

struct ExitVehicle {};
constexpr auto schema_of(schema::Of<ExitVehicle>) { return schema::record("ExitVehicle"); }

struct SetControls {
  systems::SystemControlInput controls;
};
constexpr auto schema_of(schema::Of<SetControls>) { return schema::wrapper("SetControls", &SetControls::controls); }

struct ClaimContract {
  std::string id;
};
constexpr auto schema_of(schema::Of<ClaimContract>) {
  using Self = ClaimContract;
  return schema::record("ClaimContract", QM_FIELD(id));
}

struct AbandonContract {
  std::string id;
};
constexpr auto schema_of(schema::Of<AbandonContract>) {
  using Self = AbandonContract;
  return schema::record("AbandonContract", QM_FIELD(id));
}

struct SaveBlueprint {
  std::string name;
  parts::VehicleGrid grid;
};

/// A grid read as every other, but whose schema allows no key that it does not know, in the grid or in a block: the
/// command is refused with a notice that names such a key.
struct AsBlueprintGrid {
  static void read(json::Reader& reader, parts::VehicleGrid& grid);
  static void write(json::Writer& writer, const parts::VehicleGrid& grid);
  static json::Value describe(json::SchemaWriter& writer);
};

constexpr auto schema_of(schema::Of<SaveBlueprint>) {
  using Self = SaveBlueprint;
  return schema::record("SaveBlueprint", QM_FIELD(name), QM_FIELD(grid).via<AsBlueprintGrid>());
}

struct LoadBlueprint {
  std::string name;
};
constexpr auto schema_of(schema::Of<LoadBlueprint>) {
  using Self = LoadBlueprint;
  return schema::record("LoadBlueprint", QM_FIELD(name));
}

struct ListBlueprints {};
constexpr auto schema_of(schema::Of<ListBlueprints>) { return schema::record("ListBlueprints"); }

struct SaveWorld {};
constexpr auto schema_of(schema::Of<SaveWorld>) { return schema::record("SaveWorld"); }

struct InitializeWeatherScenario {
  atmosphere::WeatherScenario scenario{};
};
constexpr auto schema_of(schema::Of<InitializeWeatherScenario>) {
  using Self = InitializeWeatherScenario;
  return schema::record("InitializeWeatherScenario", QM_FIELD(scenario));
}

struct SetTimeOfDay {
  float day_phase = 0.0f;
};
constexpr auto schema_of(schema::Of<SetTimeOfDay>) {
  using Self = SetTimeOfDay;
  return schema::record("SetTimeOfDay", QM_FIELD(day_phase));
}

using ClientCommand =
    std::variant<StartSandbox, ReturnToMenu, SetCharacterInput, PurchaseBase, CreateBuildFrame, SetDesign, SpawnVehicle,
                 EnterVehicle, ExitVehicle, SetControls, ClaimContract, AbandonContract, SaveBlueprint, LoadBlueprint,
                 ListBlueprints, SaveWorld, InitializeWeatherScenario, SetTimeOfDay>;

/// A command as a client sent it. One that could be read but must not be carried out holds the reason instead.
struct ReadCommand {
  Result<ClientCommand> command;
};

/// Reads the body of a command frame, which comes from a stranger. Fails for a body that is no command; a command that
/// names more parts unknown here than the connection may bring in is refused.
Result<ReadCommand> decode_command(std::string_view body, parts::PlaceholderAllowance& placeholders);

}  // namespace engine::network
