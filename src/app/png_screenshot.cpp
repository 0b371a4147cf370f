// The screenshot: the framebuffer as it is, written as a 16-colour indexed PNG.
#include <cstdio>
#include <vector>

#include "app/png_file.h"
#include "platform/graphics.h"
#include "platform/host/screenshot_file.h"

namespace png {

// Returns an empty string on success, otherwise a reason that the replay prints after the file
// name. The picture is encoded in memory first, so a failed compression opens no file.
std::string WriteScreenshot(const std::string& name) {
  const platform::Framebuffer& frame = platform::FramebufferPixels();
  IndexedImage image;
  image.width = platform::kScreenWidth;
  image.height = platform::kScreenHeight;
  image.pixels.assign(frame.begin(), frame.end());
  std::vector<std::uint8_t> bytes;
  if (!EncodeIndexedPng(image, bytes)) return "the picture could not be compressed";
  std::FILE* file = nullptr;
  if (std::string refused = platform::OpenScreenshotFile(name, file); !refused.empty())
    return refused;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first so that a short write still closes the file; it also reports buffered bytes
  // that could not be written.
  return std::fclose(file) == 0 && written ? std::string() : "it could not be written";
}

}  // namespace png
