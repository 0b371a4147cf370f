// The book's "Drivers.txt": how the games name the book's drivers, one line "name as the game
// gives it = First Last" each (blank lines and # comments allowed, written by hand, as
// "Tracks.txt"), for a driver whose game name is a nickname, is cut short or is spelt another
// way than the book's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace importer {

inline constexpr std::string_view kDriverNamesFile = "Drivers.txt";

struct DriverName {
  std::string game;  // as the game gives it, tidied (UTF-8)
  std::string book;  // "First Last", tidied (UTF-8)
};

// The lines of the book's "Drivers.txt", read by LoadDriverNames, and what in it could not be
// read: one line each.
inline std::vector<DriverName> DriverNames;
inline std::vector<std::string> DriverNameFaults;

// Reads "Drivers.txt" of the book in the current directory; a book without one has no names.
void LoadDriverNames();
// The names of a text in the form of the file.
void ReadDriverNames(std::string_view text);

// The book's name of a driver as a game gives the name, letter case and doubled blanks aside;
// empty where "Drivers.txt" does not name them.
std::string BookNameOf(std::string_view game_name);

// Whether two names (UTF-8) are one, letter case (accented letters too) and blanks at the ends
// and doubled inside aside.
bool SameName(std::string_view a, std::string_view b);
// A key of a name (UTF-8): names alike for SameName have one key.
std::string NameKeyOf(std::string_view name);

}  // namespace importer
