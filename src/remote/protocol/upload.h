#pragma once
// A file attached to a message sent over the link: its name and its bytes in standard base64.

#include <string>

namespace qc::remote {

struct Upload {
  std::string name;
  std::string data;  // base64, decoded by the host where it uses it
  bool operator==(const Upload&) const = default;
};

}  // namespace qc::remote
