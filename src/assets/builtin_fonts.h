#pragma once

#include <QByteArray>
#include <QString>
#include <span>
#include <vector>

namespace qc {

// One font file compiled into the program.
struct FontBlock {
  QString name;      // file name, for the error text
  QByteArray bytes;  // a view of the program's constant data
};

// The seven built-in fonts in registration order: Geist Regular, Medium, SemiBold,
// Bold, Geist Mono Regular, Medium, Geist Pixel Circle.
std::vector<FontBlock> builtin_font_blocks();

// Registers the built-in fonts with the GUI's font database (a QGuiApplication must
// exist). On failure writes one line "quorline-code: failed to load the bundled
// fonts: <error>" to stderr and returns normally.
void install_builtin_fonts();

// The same for any list of blocks; every block is tried, one line reports the failures.
void install_builtin_fonts(std::span<const FontBlock> blocks);

}  // namespace qc
