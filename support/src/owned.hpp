#pragma once

#include <memory>

inline namespace support {

template <auto release>
struct Releaser {
  void operator()(auto* object) const { release(object); }
};

/// An object of a C library, with the function that frees it: `Owned<X509, X509_free>`.
template <class T, auto release>
using Owned = std::unique_ptr<T, Releaser<release>>;

}  // namespace support
