/*
 * Keeps one process-wide pointer to the reader in use, the real one at first; a reader put in is
 * not owned here.
 */
#include "platform/host/dir_reader.h"

namespace platform {
namespace {

DirectoryReader real_reader;
DirectoryReader* current = &real_reader;

}  // namespace

EntryInfo DirectoryReader::Inspect(const std::string& name) {
  return InspectEntry(name);
}

void UseDirectoryReader(DirectoryReader* reader) {
  current = reader != nullptr ? reader : &real_reader;
}

DirectoryReader& CurrentDirectoryReader() {
  return *current;
}

}  // namespace platform
