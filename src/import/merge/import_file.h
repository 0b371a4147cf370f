// Reading the file to import, whole, from wherever the user names it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace importer {

// A book holds at most 25 drivers with 48 times each; a results file of every lap of a season
// is a few megabytes. A larger file is no lap-time file, and is not read.
inline constexpr std::size_t kLargestFile = 32 * 1024 * 1024;

// The bytes of the file into bytes; an empty text, or why the file cannot be read.
std::string ReadImportFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace importer
