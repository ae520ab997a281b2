/*
 * Makes up country names from a culture hash. The hash picks one of six styles, and the name is
 * two or three syllables of that style's letters with its suffix behind them. The same hash gives
 * the same name.
 */
#include "worldgen/country/names.hpp"

#include <bit>

#include "worldgen/hashing.hpp"

namespace engine::worldgen {
namespace {

constexpr std::uint64_t length_salt = 0x11;
constexpr std::uint64_t syllable_multiplier = 0x9E3779B9;

constexpr std::array<NamingStyle, 6> naming_styles{{
    {0, "bdfgklmnprstv", "aeiou", "lnrst", "ia"},
    {1, "ghklmnrstv", "aeiouy", "kmnr", "en"},
    {2, "bdjlmnrstw", "aeio", "lns", "ara"},
    {3, "fklmnprsz", "aeiou", "mnrst", "or"},
    {4, "bckmnrst", "aeou", "lnrd", "land"},
    {5, "dglmnrvy", "aeiou", "lnvy", "ea"},
}};

char pick(std::string_view letters, std::uint64_t hash) { return letters[hash % letters.size()]; }

}  // namespace

const NamingStyle& naming_style_of(std::uint64_t culture_hash) {
  return naming_styles[culture_hash % naming_styles.size()];
}

std::string country_name(std::uint64_t culture_hash) {
  const NamingStyle& style = naming_style_of(culture_hash);
  const std::uint64_t syllable_count = 2 + mix64(culture_hash ^ length_salt) % 2;
  std::string name;
  for (std::uint64_t syllable = 0; syllable < syllable_count; ++syllable) {
    // Each syllable has a hash of its own, and the rotations below let its letters draw on
    // different bits.
    const std::uint64_t hash = mix64(culture_hash ^ (syllable * syllable_multiplier));
    name += pick(style.onsets, hash);
    name += pick(style.vowels, std::rotl(hash, 19));
    // One value in four closes the syllable with a coda.
    if (hash % 4 == 0) name += pick(style.codas, std::rotl(hash, 37));
  }
  // The first letter is a lower-case ASCII onset, so the shift makes "b" into "B".
  name.front() += 'A' - 'a';
  return name.append(style.suffix);
}

std::string country_adjective(std::string_view name) {
  for (const std::string_view ending : {"land", "ia"}) {
    // The ending is dropped first: "Bokaland" gives "Bokaian", while "Gaken" keeps its whole name
    // and gives "Gakenian".
    if (name.ends_with(ending)) return fmt::format("{}ian", name.substr(0, name.size() - ending.size()));
  }
  return fmt::format("{}ian", name);
}

}  // namespace engine::worldgen
