// Windows icon files (.ico) of 16-colour indexed images: each image as a 32-bit picture with
// its transparent colour see-through, the form every Windows since XP shows, and one of 256
// pixels as PNG, as Windows keeps its largest icons.
#pragma once

#include <string>
#include <vector>

#include "app/png_file.h"

namespace icon {

// The images from the smallest up; false when the file cannot be written.
bool WriteIconFile(const std::string& path, const std::vector<png::IndexedImage>& images);

}  // namespace icon
