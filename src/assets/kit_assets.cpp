#include "assets/kit_assets.h"

#include <algorithm>
#include <array>
#include <vector>

#include "assets/resource_bytes.h"

namespace qc {

namespace {

constexpr std::array kKitIcons = {
    u"check", u"chevron-down", u"chevron-right", u"circle-alert", u"circle-check",
    u"copy",  u"info",         u"loader-circle", u"search",       u"triangle-alert",
};

struct KitEntry {
  QString path;
  QByteArray bytes;
};

const std::vector<KitEntry>& kit_entries() {
  static const std::vector<KitEntry> entries = [] {
    std::vector<KitEntry> out;
    out.reserve(kKitIcons.size());
    for (const char16_t* name : kKitIcons) {
      const QString file = QString::fromUtf16(name) + QStringLiteral(".svg");
      out.push_back(
          {QStringLiteral("icons/") + file, detail::resource_bytes(QStringLiteral(":/assets/kit-icons/") + file)});
    }
    return out;
  }();
  return entries;
}

class KitAssetSource final : public AssetSource {
 public:
  AssetLoad load(QStringView path) const override {
    for (const auto& entry : kit_entries()) {
      if (entry.path == path && !entry.bytes.isEmpty()) return AssetLoad::found(entry.bytes);
    }
    return AssetLoad::none();
  }

  AssetList list(QStringView prefix) const override {
    QStringList paths;
    for (const auto& entry : kit_entries()) {
      if (entry.path.startsWith(prefix)) paths.push_back(entry.path);
    }
    return AssetList::of(std::move(paths));
  }
};

}  // namespace

const AssetSource& kit_asset_source() {
  static const KitAssetSource source;
  return source;
}

}  // namespace qc
