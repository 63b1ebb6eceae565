#include "assets/builtin_fonts.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <string>

namespace {

TEST(BuiltinFonts, SevenBlocksInOrder) {
  const auto blocks = qc::builtin_font_blocks();
  QStringList names;
  for (const auto& b : blocks) {
    names.push_back(b.name);
    EXPECT_GT(b.bytes.size(), 100000) << b.name.toStdString();
    EXPECT_TRUE(b.bytes.startsWith(QByteArray("\x00\x01\x00\x00", 4))) << b.name.toStdString();  // TrueType
  }
  EXPECT_EQ(names, (QStringList{"Geist-Regular.ttf", "Geist-Medium.ttf", "Geist-SemiBold.ttf", "Geist-Bold.ttf",
                                "GeistMono-Regular.ttf", "GeistMono-Medium.ttf", "GeistPixel-Circle.ttf"}));
}

TEST(BuiltinFonts, RegistersTheThreeFamiliesSilently) {
  testing::internal::CaptureStderr();
  qc::install_builtin_fonts();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  const QStringList families = QFontDatabase::families();
  for (const char* family : {"Geist", "Geist Mono", "Geist Pixel"}) {
    EXPECT_TRUE(families.contains(QString::fromLatin1(family))) << family;
  }
  for (const char* style : {"Regular", "Medium", "SemiBold", "Bold"}) {
    EXPECT_TRUE(QFontDatabase::styles("Geist").contains(QString::fromLatin1(style))) << style;
  }
  QFont bold("Geist");
  bold.setWeight(QFont::Bold);
  EXPECT_EQ(QFontInfo(bold).family(), "Geist");
  EXPECT_EQ(QFontInfo(QFont("Geist Mono")).family(), "Geist Mono");
}

TEST(BuiltinFonts, AFailurePrintsOneLineAndRegistersTheRest) {
  const auto good = qc::builtin_font_blocks();
  const std::vector<qc::FontBlock> blocks = {
      good[4],
      {"broken.ttf", QByteArrayLiteral("this is not a font")},
      {"empty.ttf", QByteArray()},
  };
  testing::internal::CaptureStderr();
  qc::install_builtin_fonts(blocks);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "quorline-code: failed to load the bundled fonts: couldn't register broken.ttf: "
            "not a usable font file (and 1 more)\n");
  EXPECT_TRUE(QFontDatabase::families().contains("Geist Mono"));
}

}  // namespace
