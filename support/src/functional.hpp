#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

inline namespace support {

template <class Signature>
class FunctionRef;

/// A callable borrowed for the length of one call: a parameter type that neither allocates nor needs a template.
template <class Return, class... Args>
class FunctionRef<Return(Args...)> {
 public:
  template <std::invocable<Args...> Function>
  FunctionRef(const Function& function)
      : function_(std::addressof(function)), call_([](const void* erased, Args... args) -> Return {
          return (*static_cast<const Function*>(erased))(std::forward<Args>(args)...);
        }) {}

  Return operator()(Args... args) const { return call_(function_, std::forward<Args>(args)...); }

 private:
  const void* function_;
  Return (*call_)(const void*, Args...);
};

template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};

/// Calls the case that takes the variant's current alternative.
template <class Variant, class... Cases>
decltype(auto) match(Variant&& variant, Cases&&... cases) {
  return std::visit(Overloaded{std::forward<Cases>(cases)...}, std::forward<Variant>(variant));
}

/// Calls a function when its scope ends, however it ends.
template <class Function>
class OnExit {
 public:
  explicit OnExit(Function function) : function_(std::move(function)) {}
  OnExit(const OnExit&) = delete;
  ~OnExit() { function_(); }

 private:
  Function function_;
};

/// The value that a map holds under a key, or null.
template <class Map, class Key>
auto* find_value(Map& map, const Key& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace support
