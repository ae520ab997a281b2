/*
 * Holds the fixed tables behind contract generation and looks up their rows by enumerator. Each
 * lookup uses the enumerator's value as an index without a bounds check, so rows and enumerators
 * must keep the same order and number.
 */
#include "contracts/rules.hpp"

namespace engine::contracts {
namespace {

using enum ContractSiteKind;
using enum matter::CargoHandling;
using enum matter::Substance;
using worldgen::FacilityKind;

constexpr Cargo packaged{"packaged cargo", PackagedCargo, UnitLoad};
// The generator picks a cargo by its index, so a change to the order or length of a list changes
// which cargo a given seed yields.
constexpr Cargo freight[] = {
    {"grain", Grain, LooseBulk}, {"coal", Coal, LooseBulk}, {"sand", Sand, LooseBulk}, packaged};
constexpr Cargo medical[] = {{"medical supplies", MedicalSupplies, UnitLoad}};
constexpr Cargo fuel[] = {{"diesel fuel", Diesel, PumpedLiquid}};
constexpr Cargo marine_supply[] = {packaged};
constexpr Cargo salvage[] = {{"scrap metal", ScrapMetal, LooseBulk}};

// The cargo spans point into the arrays above, which live as long as the program.
constexpr FamilyRules families[] = {
    {"freight", "FREIGHT", Depot, Outpost, freight, {500.0f, 8'000.0f}},
    {"medical", "MEDICAL SUPPLY", Clinic, Outpost, medical, {180.0f, 600.0f}},
    {"fuel", "FUEL", FuelTerminal, Outpost, fuel, {500.0f, 8'000.0f}},
    {"marine-supply", "MARINE SUPPLY", Harbor, Harbor, marine_supply, {500.0f, 8'000.0f}},
    {"salvage", "SALVAGE", SalvageSite, Harbor, salvage, {1'500.0f, 10'000.0f}},
};

// Outposts share the depot facilities and salvage sites the harbors; only label and difficulty set
// them apart.
constexpr SiteRules sites[] = {
    {"Depot", "Depot", FacilityKind::Depot, 0.05f},
    {"Clinic", "Clinic", FacilityKind::Clinic, 0.1f},
    {"Fuel Terminal", "FuelTerminal", FacilityKind::FuelTerminal, 0.1f},
    {"Harbor", "Harbor", FacilityKind::Harbor, 0.3f},
    {"Outpost", "Outpost", FacilityKind::Depot, 0.35f},
    {"Salvage Site", "SalvageSite", FacilityKind::Harbor, 0.8f},
};

// Each range starts where the one before it ends, so no distance from zero upwards is left without
// a class.
constexpr Interval route_distances_km[] = {{0.0f, 12.0f}, {12.0f, 30.0f}, {30.0f, 60.0f}, {60.0f, infinity<float>}};

}  // namespace

const FamilyRules& rules_of(ContractKind kind) { return families[std::to_underlying(kind)]; }

const SiteRules& rules_of(ContractSiteKind kind) { return sites[std::to_underlying(kind)]; }

Interval distances_km(RouteClass route_class) { return route_distances_km[std::to_underlying(route_class)]; }

}  // namespace engine::contracts
