/*
 * Turns contract errors into text; of the generation errors, only an oversized batch reports
 * numbers.
 */
#include "contracts/errors.hpp"

namespace engine::contracts {

std::string describe(const ContractGenerationError& error) {
  using enum ContractGenerationError::Kind;
  if (error.kind == BatchTooLarge) {
    // The doubled braces are format escapes and print as single ones.
    return fmt::format("BatchTooLarge {{ count: {}, maximum: {} }}", error.count, error.maximum);
  }
  return error.kind == SequenceStartsAtZero ? "SequenceStartsAtZero" : "SequenceOverflow";
}

std::string describe(const ContractValidationError& error) {
  return fmt::format("invalid contract {}: {}", error.field, error.message);
}

}  // namespace engine::contracts
