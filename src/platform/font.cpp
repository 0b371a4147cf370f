#include "platform/font.h"

namespace platform {
namespace {

// Generated at build time from font8x8.txt.
#include "font8x8.inc"

}  // namespace

const Glyph& GlyphOf(unsigned char code) {
  return kFont[code];
}

}  // namespace platform
