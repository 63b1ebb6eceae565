#pragma once
// A record's whole read as a Result, for the records' `deserialize`.

#include <utility>

#include "core/result.h"
#include "json/json.h"

namespace qc::device::detail {

template <class T>
Result<T> read_whole(const json::Value& value) {
  T out{};
  if (auto e = read_value(value, out)) return Failure(std::move(*e));
  return out;
}

}  // namespace qc::device::detail
