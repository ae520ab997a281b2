#include "matter/substance.hpp"

#include <map>
#include <string>

#include "support/functional.hpp"
#include "support/text.hpp"

namespace engine::matter {

std::optional<Substance> substance_from_package_name(std::string_view name) {
  static const auto by_name = [] {
    std::map<std::string, Substance, std::less<>> substances;
    for (const Substance each : schema::values_of<Substance>)
      substances[text::snake_case(schema::name_of(each))] = each;
    return substances;
  }();
  const Substance* substance = find_value(by_name, name);
  return substance ? std::optional(*substance) : std::nullopt;
}

}  // namespace engine::matter
