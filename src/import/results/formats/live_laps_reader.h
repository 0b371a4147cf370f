// The files lapvault-live keeps in the book's Live/ folder (import/live/live_file.h), one a
// session: each driver's fastest valid lap becomes their best of the session's kind. The laps
// go to the book's driver named with --driver when the file names one; else to the driver the
// game names, which only a game that names people (ACC's entry list) gives: an F1 persona
// ("Player") names nobody. These files never add a driver to the book.
#pragma once

#include "import/results/results.h"
#include "import/results/results_input.h"

namespace importer {

bool IsLiveLaps(ResultsInput& input);

Results ReadLiveLaps(ResultsInput& input);

}  // namespace importer
