#include "records/delegation.h"

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace qc {

namespace {
using records::Need;
constexpr records::Field kFields[] = {
    {"parent", Need::required}, {"delivered", Need::defaulted}, {"cancelled", Need::defaulted}};
}  // namespace

constexpr records::Shape records::delegation_shape{"struct Delegation", kFields};

void Delegation::serialize(std::string& out) const {
  using namespace records;
  out += '{';
  key(out, "parent");
  put(out, parent);
  key(out, "delivered");
  put(out, delivered);
  key(out, "cancelled");
  put(out, cancelled);
  out += '}';
}

records::Status take(json::Value& v, Delegation& out) {
  using namespace records;
  return read_struct(v, delegation_shape, [&](std::size_t i, Value& f) -> Status {
    switch (i) {
      case 0: return take(f, out.parent);
      case 1: return take(f, out.delivered);
      default: return take(f, out.cancelled);
    }
  });
}

QC_DEFINE_RECORD_READERS(Delegation, records::delegation_shape)

}  // namespace qc
