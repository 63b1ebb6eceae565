#include "records/record_writer.h"

namespace qc::records {

bool nests_deeper_than(const json::Value& v, int levels) {
  if (!v.is_structured()) return false;
  if (levels <= 0) return true;
  for (const auto& inner : v)
    if (nests_deeper_than(inner, levels - 1)) return true;
  return false;
}

}  // namespace qc::records
