// Standard output and standard error carry exactly the bytes the program writes, on every
// system: a replay run's output is compared byte for byte with that of another system.
#pragma once

namespace platform {

void UseBinaryStandardStreams();

}  // namespace platform
