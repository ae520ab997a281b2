/*
 * Turns a diagnostic into one line of text that names its kind and lists its fields.
 */
#include "systems/diagnostics.hpp"

#include "support/functional.hpp"
#include "support/text.hpp"

namespace engine::systems {

// The match picks the handler by the type held, so a new alternative in SystemDiagnostic needs a
// handler here too.
std::string describe(const SystemDiagnostic& diagnostic) {
  using parts::cell_text;
  return match(
      diagnostic,
      [](const PortWithoutPipe& flaw) {
        // Doubled braces are how fmt prints a single literal brace, giving text such as
        // PortWithoutPipe { block: ..., port: ... }.
        return fmt::format("PortWithoutPipe {{ block: {}, port: {} }}", cell_text(flaw.block), text::quoted(flaw.port));
      },
      [](const IncompatibleContent& flaw) {
        return fmt::format("IncompatibleContent {{ network: {}, block: {}, port: {} }}", flaw.network,
                           cell_text(flaw.block), text::quoted(flaw.port));
      },
      [](const LogicTypeMismatch& flaw) {
        return fmt::format("LogicTypeMismatch {{ from: {}, to: {} }}", flaw.link.from, flaw.link.to);
      },
      [](const InvalidLogicDirection& flaw) {
        return fmt::format("InvalidLogicDirection {{ from: {}, to: {} }}", flaw.link.from, flaw.link.to);
      },
      [](const InvalidPartPort& flaw) {
        return fmt::format("InvalidPartPort {{ block: {}, message: {} }}", cell_text(flaw.block),
                           text::quoted(flaw.message));
      });
}

}  // namespace engine::systems
