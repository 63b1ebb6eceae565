#pragma once
// SipHash-1-3 with both keys 0: a number for the same bytes on every run and machine, for ids and
// colours that must not change between runs (not a security measure).

#include <cstddef>
#include <cstdint>

namespace qc::text {

std::uint64_t siphash13(const void* data, std::size_t size);

}  // namespace qc::text
