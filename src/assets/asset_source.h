#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace qc {

// One answer of an asset source to `load`: the bytes, nothing (the source has no
// such path), or a failure with a text for the user.
struct AssetLoad {
  enum class Status { found, missing, failed };

  Status status = Status::missing;
  QByteArray bytes;  // found: for built-in assets a view of constant data, never a copy
  QString error;     // failed: what went wrong

  static AssetLoad found(QByteArray bytes) { return {Status::found, std::move(bytes), {}}; }
  static AssetLoad none() { return {}; }
  static AssetLoad failure(QString error) { return {Status::failed, {}, std::move(error)}; }

  bool has_data() const { return status == Status::found; }
  bool failed() const { return status == Status::failed; }
};

// One answer of an asset source to `list`: the paths, or a failure.
struct AssetList {
  QStringList paths;
  QString error;
  bool is_failure = false;

  static AssetList of(QStringList paths) { return {std::move(paths), {}, false}; }
  static AssetList failure(QString error) { return {{}, std::move(error), true}; }

  bool failed() const { return is_failure; }
};

// Where views get the bytes behind an asset path ("icons/x.svg").
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  virtual AssetLoad load(QStringView path) const = 0;
  // Paths beginning with `prefix` (a plain text prefix, not a folder test).
  virtual AssetList list(QStringView prefix) const = 0;
};

}  // namespace qc
