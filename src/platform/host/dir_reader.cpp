#include "platform/host/dir_reader.h"

namespace platform {
namespace {

DirectoryReader real_reader;
DirectoryReader* current = &real_reader;

}  // namespace

void UseDirectoryReader(DirectoryReader* reader) {
  current = reader != nullptr ? reader : &real_reader;
}

DirectoryReader& CurrentDirectoryReader() {
  return *current;
}

}  // namespace platform
