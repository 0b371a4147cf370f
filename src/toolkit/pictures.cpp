#include "toolkit/pictures.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/text_file.h"
#include "toolkit/calibration.h"
#include "toolkit/frames.h"
#include "toolkit/mouse.h"

namespace pictures {
namespace {

// Every one of the S x S pixels is written, whatever the letters are; colours outside the
// palette fold into it as the adapter takes them. A short file gives the end-of-file
// character for the missing pixels, and a CR read inside a row counts as a pixel.
void ReadPicture(platform::TextReader& file, int x, int y, int size) {
  for (int i = 1; i <= size; ++i) {
    for (int j = 1; j <= size; ++j) {
      const auto ch = static_cast<unsigned char>(file.ReadChar());
      platform::putpixel(x + j, y + i, ch - 97);
    }
    file.SkipLine();
  }
}

// A picture that cannot be opened is reported, and the caller goes on as if it was drawn.
bool Opened(platform::TextReader& file, std::string_view name) {
  if (file.Open(name) == 0) return true;
  platform::outtextxy(1, 1, "File Not Found !!!!");
  platform::Bell();
  return false;
}

void DrawPictureFile(int x, int y, std::string_view name, int size) {
  platform::TextReader file;
  if (!Opened(file, name)) return;
  ReadPicture(file, x, y, size);
  file.Close();
}

}  // namespace

void DrawPicture(std::int16_t x, std::int16_t y, std::string_view name) {
  DrawPictureFile(x, y, name, 32);
}

void DrawMarker(std::int16_t x, std::int16_t y, std::string_view name) {
  DrawPictureFile(x, y, name, 13);
}

void ExitAnimation() {
  mouse::MouseHide();
  frames::Frame3D(10, 410, 50, 450, true);
  // Only the animation depends on this file: without it the program still ends as x does,
  // and the selection of this run is saved.
  platform::TextReader file;
  if (!Opened(file, "Exit_10.plm")) return;
  for (int frame = 1; frame <= 10; ++frame) {
    ReadPicture(file, 14, 414, 32);
    calibration::ScaledDelay(150);
  }
  file.Close();
}

}  // namespace pictures
