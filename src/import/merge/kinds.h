// The three kinds of time the book keeps a best lap of. Every source of times names its rows'
// kinds by these, so a results reader needs nothing of the CSV columns to say which it read.
#pragma once

#include <string_view>

namespace importer {

enum Kind { kPracticeKind, kQualifyingKind, kRaceKind, kKinds };

// "Practice", "Qualifying" or "Race", as messages and the report's columns name the kind.
constexpr std::string_view KindName(int kind) {
  constexpr std::string_view kKindNames[kKinds] = {"Practice", "Qualifying", "Race"};
  return kKindNames[kind];
}

}  // namespace importer
