#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace engine::contracts {

/// A request for contracts that cannot be met.
struct ContractGenerationError {
  enum class Kind { SequenceStartsAtZero, BatchTooLarge, SequenceOverflow };

  Kind kind;
  std::size_t count = 0;  ///< for `BatchTooLarge` alone, as is the maximum
  std::size_t maximum = 0;
};

std::string describe(const ContractGenerationError& error);

/// The first rule that a contract breaks. Both texts are literals.
struct ContractValidationError {
  std::string_view field;
  std::string_view message;
};

std::string describe(const ContractValidationError& error);

template <class T = void>
using ValidationResult = Result<T, ContractValidationError>;

/// Succeeds if the rule holds, and blames the field if not.
inline ValidationResult<> require(bool holds, std::string_view field, std::string_view message) {
  if (holds) return {};
  return std::unexpected(ContractValidationError{field, message});
}

}  // namespace engine::contracts
