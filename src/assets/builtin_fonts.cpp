#include "assets/builtin_fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <array>
#include <cstdio>

#include "assets/resource_bytes.h"

namespace qc {

namespace {

constexpr std::array kFontFiles = {
    u"Geist-Regular.ttf",     u"Geist-Medium.ttf",     u"Geist-SemiBold.ttf",    u"Geist-Bold.ttf",
    u"GeistMono-Regular.ttf", u"GeistMono-Medium.ttf", u"GeistPixel-Circle.ttf",
};

void report(const QString& error) {
  const QByteArray line = "quorline-code: failed to load the bundled fonts: " + error.toUtf8() + "\n";
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
  std::fflush(stderr);
}

}  // namespace

std::vector<FontBlock> builtin_font_blocks() {
  std::vector<FontBlock> blocks;
  blocks.reserve(kFontFiles.size());
  for (const char16_t* file : kFontFiles) {
    const QString name = QString::fromUtf16(file);
    blocks.push_back({name, detail::resource_bytes(QStringLiteral(":/assets/fonts/") + name)});
  }
  return blocks;
}

void install_builtin_fonts() {
  const auto blocks = builtin_font_blocks();
  install_builtin_fonts(blocks);
}

void install_builtin_fonts(std::span<const FontBlock> blocks) {
  if (qGuiApp == nullptr) {
    report(QStringLiteral("the GUI application is not running"));
    return;
  }
  // Every block is tried so that one bad file costs only its own face.
  QStringList failures;
  for (const auto& block : blocks) {
    if (block.bytes.isEmpty()) {
      failures.push_back(block.name + QStringLiteral(": no data"));
      continue;
    }
    if (QFontDatabase::addApplicationFontFromData(block.bytes) < 0) {
      failures.push_back(block.name + QStringLiteral(": not a usable font file"));
    }
  }
  if (failures.isEmpty()) return;
  QString error = QStringLiteral("couldn't register ") + failures.front();
  if (failures.size() > 1) error += QStringLiteral(" (and %1 more)").arg(failures.size() - 1);
  report(error);
}

}  // namespace qc
