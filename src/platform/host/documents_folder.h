// The user's Documents folder, where games keep their settings (Assetto Corsa Competizione its
// broadcasting.json), in UTF-8. Empty where the system names none. Each system has its own
// form of this module.
#pragma once

#include <string>

namespace platform {

std::string DocumentsFolder();

}  // namespace platform
