/*
 * Derives a country's naming style and name from its culture hash, and adjectives from names.
 */
#pragma once

#include "worldgen/countries.hpp"

namespace engine::worldgen {

const NamingStyle& naming_style_of(std::uint64_t culture_hash);

std::string country_name(std::uint64_t culture_hash);

/// "Balnalia" gives "Balnalian".
std::string country_adjective(std::string_view name);

}  // namespace engine::worldgen
