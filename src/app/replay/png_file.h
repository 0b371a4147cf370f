// The framebuffer as a 16-colour indexed PNG: palette index = colour number.
#pragma once

#include <string>

namespace replay {

// False when the file cannot be written.
bool WriteScreenshot(const std::string& path);

}  // namespace replay
