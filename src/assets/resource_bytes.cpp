#include "assets/resource_bytes.h"

#include <QResource>

namespace qc::detail {

QByteArray resource_bytes(const QString& resource_path) {
  const QResource res(resource_path);
  if (!res.isValid() || res.data() == nullptr) return {};
  if (res.compressionAlgorithm() != QResource::NoCompression) {
    // Only reached if the build ever stores an asset compressed; callers keep the result.
    return res.uncompressedData();
  }
  return QByteArray::fromRawData(reinterpret_cast<const char*>(res.data()), static_cast<qsizetype>(res.size()));
}

}  // namespace qc::detail
