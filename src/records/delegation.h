#pragma once
// The link from a thread made by a delegated task to the thread that delegated it.

#include <string>

#include "records/record_types.h"

namespace qc {

struct Delegation {
  std::string parent;      // id of the delegating thread
  bool delivered = false;  // the outcome was handed to the parent
  bool cancelled = false;

  bool operator==(const Delegation&) const = default;

  // Appends {"parent":…,"delivered":…,"cancelled":…}.
  void serialize(std::string& out) const;
  QC_RECORD_READERS(Delegation)
};

namespace records {
extern const Shape delegation_shape;
}  // namespace records

records::Status take(json::Value& v, Delegation& out);

}  // namespace qc
