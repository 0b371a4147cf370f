// The screenshot: the framebuffer as it is, written as a 16-colour indexed PNG.
#include "app/png_file.h"
#include "platform/graphics.h"

namespace png {

bool WriteScreenshot(const std::string& path) {
  const platform::Framebuffer& frame = platform::FramebufferPixels();
  IndexedImage image;
  image.width = platform::kScreenWidth;
  image.height = platform::kScreenHeight;
  image.pixels.assign(frame.begin(), frame.end());
  return WriteIndexedPng(path, image);
}

}  // namespace png
