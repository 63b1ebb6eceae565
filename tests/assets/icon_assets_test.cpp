#include "assets/icon_assets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <map>

namespace {

using qc::AssetList;
using qc::AssetLoad;
using qc::IconAssets;

const char* const kTable[] = {
    "alarm-clock",
    "alarm-clock-off",
    "archive",
    "archive-x",
    "archive-restore",
    "bell",
    "blocks",
    "brain",
    "chevrons-down-up",
    "chevrons-up-down",
    "code",
    "feather",
    "corner-down-right",
    "file-code",
    "file-diff",
    "folder-git-2",
    "folder-plus",
    "gauge",
    "github",
    "hard-drive",
    "git-branch",
    "git-commit-horizontal",
    "git-pull-request",
    "image",
    "keyboard",
    "laptop",
    "layers",
    "link-2",
    "list-ordered",
    "lock",
    "monitor-smartphone",
    "network",
    "lock-open",
    "message-circle-question-mark",
    "panel-left-close",
    "panel-left-open",
    "panel-right-close",
    "panel-right-open",
    "paperclip",
    "pencil",
    "pi",
    "pin",
    "pin-off",
    "plug",
    "plus",
    "rotate-ccw",
    "server",
    "settings-2",
    "shield-check",
    "square-dashed",
    "square-slash",
    "sliders-horizontal",
    "space",
    "sparkles",
    "square-pen",
    "swatch-book",
    "star",
    "trash",
    "undo-2",
    "zap",
    "bookmark",
    "bot",
    "circle-dot",
    "clock-3",
    "corner-up-right",
    "folder-git",
    "grip-vertical",
    "list-plus",
    "list-todo",
    "message-square-dashed",
    "minimize-2",
    "monitor",
    "pen-line",
    "pencil-ruler",
    "rotate-ccw-clock",
    "scale",
    "shield",
    "hammer",
    "message-circle",
    "terminal",
    "wrench",
    "quote",
    "download",
    "clock",
    "circle-dashed",
    "shield-question-mark",
    "timer",
    "folder-tree",
    "hash",
    "mail-open",
    "message-square-plus",
    "chart-no-axes-column",
    "square-menu",
    "maximize-2",
    "message-square",
    "link",
    "arrow-up-down",
    "x",
    "arrow-right-left",
    "git-pull-request-arrow",
    "git-merge",
    "git-pull-request-closed",
    "git-pull-request-draft",
    "list-filter",
    "cloud-upload",
    "cloud-download",
    "square",
    "square-split-horizontal",
    "square-split-vertical",
    "square-terminal",
    "smartphone",
    "house",
    "type",
    "camera",
    "picture-in-picture-2",
    "power",
    "grip-horizontal",
};
const char* const kForgeLogos[] = {"icons/brands/gitlab.svg", "icons/brands/azuredevops.svg",
                                   "icons/brands/bitbucket.svg", "icons/brands/forgejo.svg"};

QString path_of(const char* name) { return QStringLiteral("icons/%1.svg").arg(QLatin1String(name)); }

// A kit source that answers with a fixed marker, or fails, so it shows which source answered.
class FakeKit final : public qc::AssetSource {
 public:
  bool fail = false;
  AssetLoad load(QStringView path) const override {
    if (fail) return AssetLoad::failure(QStringLiteral("kit is broken"));
    if (path == u"icons/kit-only.svg") return AssetLoad::found(QByteArrayLiteral("<kit/>"));
    return AssetLoad::none();
  }
  AssetList list(QStringView prefix) const override {
    if (fail) return AssetList::failure(QStringLiteral("kit listing is broken"));
    QStringList out;
    for (const auto& p : {QStringLiteral("icons/kit-only.svg"), QStringLiteral("icons/pin-kit.svg")}) {
      if (p.startsWith(prefix)) out.push_back(p);
    }
    return AssetList::of(out);
  }
};

// The root element's attributes, or an empty map when the document isn't an SVG one.
std::map<std::string, std::string> root_attributes(const QByteArray& svg) {
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement) {
      if (xml.name() != u"svg" || xml.namespaceUri() != u"http://www.w3.org/2000/svg") return {};
      std::map<std::string, std::string> out;
      for (const auto& a : xml.attributes()) {
        out[a.qualifiedName().toString().toStdString()] = a.value().toString().toStdString();
      }
      return out;
    }
  }
  return {};
}

TEST(IconAssets, LoadAnswersOwnPathsExactlyAndPassesTheRestToTheKit) {
  FakeKit kit;
  const IconAssets assets(kit);
  struct Case {
    QString path;
    AssetLoad::Status status;
    bool own;  // when found: an own icon (else the kit's marker)
  };
  const Case cases[] = {
      {"icons/x.svg", AssetLoad::Status::found, true},
      {"icons/github.svg", AssetLoad::Status::found, true},
      {"icons/brands/gitlab.svg", AssetLoad::Status::found, true},
      {"icons/brands/forgejo.svg", AssetLoad::Status::found, true},
      {"icons/kit-only.svg", AssetLoad::Status::found, false},
      {"icons/X.svg", AssetLoad::Status::missing, false},   // case matters
      {"icons/x.svg ", AssetLoad::Status::missing, false},  // no trimming
      {"/icons/x.svg", AssetLoad::Status::missing, false},
      {"icons//x.svg", AssetLoad::Status::missing, false},
      {"icons/x", AssetLoad::Status::missing, false},
      {"icons/brands/github.svg", AssetLoad::Status::missing, false},
      {"", AssetLoad::Status::missing, false},
  };
  for (const auto& c : cases) {
    const AssetLoad got = assets.load(c.path);
    EXPECT_EQ(got.status, c.status) << c.path.toStdString();
    if (got.has_data()) {
      EXPECT_EQ(got.bytes != "<kit/>", c.own) << c.path.toStdString();
    }
  }
}

TEST(IconAssets, OwnIconsAreTheRightDrawings) {
  const auto x = qc::icon_assets().load(u"icons/x.svg");
  ASSERT_TRUE(x.has_data());
  EXPECT_TRUE(x.bytes.contains(R"(stroke="currentColor")"));
  EXPECT_TRUE(x.bytes.contains(R"(d="M18 6 6 18")"));
  const auto github = qc::icon_assets().load(u"icons/github.svg");
  ASSERT_TRUE(github.has_data());
  EXPECT_TRUE(github.bytes.contains("<title>GitHub</title>"));
  EXPECT_FALSE(github.bytes.contains("stroke="));
}

TEST(IconAssets, EveryBundledIconFileLoads) {
  // A drawing added to the folder but to neither table would show as a broken image.
  const QDir folder(QStringLiteral(":/assets/icons"));
  const QStringList files = folder.entryList({QStringLiteral("*.svg")}, QDir::Files);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& file : files) {
    EXPECT_TRUE(qc::icon_assets().load(QStringLiteral("icons/") + file).has_data()) << file.toStdString();
  }
}

TEST(IconAssets, LoadHandsOutTheConstantDataWithoutCopying) {
  auto a = qc::icon_assets().load(u"icons/pin.svg");
  const auto b = qc::icon_assets().load(u"icons/pin.svg");
  ASSERT_TRUE(a.has_data());
  EXPECT_EQ(a.bytes.constData(), b.bytes.constData());
  // Raw data: the array does not own (and so never allocated) its bytes.
  EXPECT_FALSE(a.bytes.data_ptr().isMutable());
}

TEST(IconAssets, KitFailuresComeBackUnchanged) {
  FakeKit kit;
  kit.fail = true;
  const IconAssets assets(kit);
  const auto own = assets.load(u"icons/x.svg");
  EXPECT_TRUE(own.has_data());  // the own part never fails
  const auto other = assets.load(u"icons/info.svg");
  ASSERT_TRUE(other.failed());
  EXPECT_EQ(other.error, "kit is broken");
  const auto listing = assets.list(u"icons/");
  ASSERT_TRUE(listing.failed());
  EXPECT_EQ(listing.error, "kit listing is broken");
  EXPECT_TRUE(listing.paths.isEmpty());
}

TEST(IconAssets, ListingIsAPlainPrefixInTableOrderThenTheKit) {
  FakeKit kit;
  const IconAssets assets(kit);
  QStringList table;
  for (const char* name : kTable) table.push_back(path_of(name));
  ASSERT_EQ(table.size(), 117);

  struct Case {
    QString prefix;
    QStringList expected;
  };
  const Case cases[] = {
      {"icons/pin", {"icons/pin.svg", "icons/pin-off.svg", "icons/pin-kit.svg"}},
      {"icons/brands/", {}},
      {"icons/git-pull-request",
       {"icons/git-pull-request.svg", "icons/git-pull-request-arrow.svg", "icons/git-pull-request-closed.svg",
        "icons/git-pull-request-draft.svg"}},
      {"icons/X", {}},
      {"icons/zzz", {}},
      {"", table + QStringList{"icons/kit-only.svg", "icons/pin-kit.svg"}},
      {"icons/", table + QStringList{"icons/kit-only.svg", "icons/pin-kit.svg"}},
  };
  for (const auto& c : cases) {
    const auto got = assets.list(c.prefix);
    ASSERT_FALSE(got.failed());
    EXPECT_EQ(got.paths, c.expected) << c.prefix.toStdString();
  }
}

TEST(IconAssets, TheDefaultKitServesItsGenericIcons) {
  const auto info = qc::icon_assets().load(u"icons/info.svg");
  ASSERT_TRUE(info.has_data());
  EXPECT_TRUE(QSvgRenderer(info.bytes).isValid());
  const auto listing = qc::icon_assets().list(u"icons/ch");
  ASSERT_FALSE(listing.failed());
  EXPECT_EQ(listing.paths,
            (QStringList{"icons/chevrons-down-up.svg", "icons/chevrons-up-down.svg", "icons/chart-no-axes-column.svg",
                         "icons/check.svg", "icons/chevron-down.svg", "icons/chevron-right.svg"}));
  EXPECT_FALSE(qc::kit_asset_source().load(u"icons/x.svg").has_data());
}

TEST(IconAssets, EveryIconIsAValidSvgWithItsCommonRoot) {
  const std::map<std::string, std::string> outline = {
      {"width", "24"},
      {"height", "24"},
      {"viewBox", "0 0 24 24"},
      {"fill", "none"},
      {"stroke", "currentColor"},
      {"stroke-width", "2"},
      {"stroke-linecap", "round"},
      {"stroke-linejoin", "round"},
  };
  QStringList filled = {path_of("github")};
  for (const char* logo : kForgeLogos) filled.push_back(QString::fromLatin1(logo));

  for (const char* name : kTable) {
    const QString path = path_of(name);
    const auto got = qc::icon_assets().load(path);
    ASSERT_TRUE(got.has_data()) << name;
    EXPECT_TRUE(QSvgRenderer(got.bytes).isValid()) << name;
    if (!filled.contains(path)) {
      EXPECT_EQ(root_attributes(got.bytes), outline) << name;
    }
  }
  for (const auto& path : filled) {
    const auto got = qc::icon_assets().load(path);
    ASSERT_TRUE(got.has_data()) << path.toStdString();
    EXPECT_TRUE(QSvgRenderer(got.bytes).isValid()) << path.toStdString();
    const auto attrs = root_attributes(got.bytes);
    ASSERT_TRUE(attrs.count("viewBox")) << path.toStdString();
    EXPECT_EQ(attrs.at("viewBox"), "0 0 24 24");
    for (const char* absent : {"width", "height", "fill", "stroke"}) EXPECT_FALSE(attrs.count(absent));
  }
}

}  // namespace
