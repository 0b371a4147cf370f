/*
 * Turns hand-written lines that pair a game's spelling with the book's into a table in memory, and
 * looks names up in it. Loading empties the table and its list of faults and fills both anew, so a
 * lookup answers from whatever text was read last. Names are stored tidied but compared by a key.
 */
#include "import/results/driver_names.h"

#include <filesystem>
#include <optional>

#include "import/merge/import_cells.h"
#include "import/merge/import_file.h"
#include "import/results/results.h"
#include "import/results/text_lines.h"
#include "platform/cp437.h"
#include "platform/file_names.h"

namespace importer {

bool SameName(std::string_view a, std::string_view b) {
  return NameKeyOf(a) == NameKeyOf(b);
}

std::string NameKeyOf(std::string_view name) {
  // Two names that differ only in what the CP437 conversion drops get one key as well.
  return CaseKey(platform::Utf8ToCp437(TidyName(name)));
}

void ReadDriverNames(std::string_view text) {
  DriverNames.clear();
  DriverNameFaults.clear();
  int number = 0;
  for (const std::string_view text_line : TextLines(text)) {
    const std::string_view line = WithoutSurroundingBlanks(text_line);
    // Counted before blank lines and comments are skipped, so the number in a message is the
    // line's place in the file.
    ++number;
    if (line.empty() || line.starts_with('#')) continue;
    const std::string where =
        std::string(kDriverNamesFile) + " line " + std::to_string(number) + ": ";
    // The last "=": a game name may hold one ("=JO= Smithers"), a book's name does not.
    const std::size_t equals = line.rfind('=');
    const std::string game =
        equals == std::string_view::npos ? "" : TidyName(line.substr(0, equals));
    const std::string book =
        equals == std::string_view::npos ? "" : TidyName(line.substr(equals + 1));
    // Has to be asked first: without "=" both halves are empty too, and the next branch would give
    // the less exact message.
    if (equals == std::string_view::npos) {
      DriverNameFaults.push_back(where + Quoted(line) + " has no \"=\"; left out");
    } else if (game.empty() || book.empty()) {
      DriverNameFaults.push_back(where + Quoted(line) +
                                 " is not \"name in the game = First Last\"; left out");
    } else if (!platform::IsUtf8(game) || !platform::IsUtf8(book)) {
      DriverNameFaults.push_back(where + "not UTF-8 text; left out");
    } else {
      DriverNames.push_back({game, book});
    }
  }
}

void LoadDriverNames() {
  // Emptied before the read, so a file that cannot be read leaves no names of an earlier load.
  DriverNames.clear();
  DriverNameFaults.clear();
  std::string bytes;
  if (std::string fault = ReadBookText(kDriverNamesFile, bytes); !fault.empty()) {
    DriverNameFaults.push_back(std::string(kDriverNamesFile) + ": " + fault +
                               "; no name of it is used");
    return;
  }
  ReadDriverNames(bytes);
}

std::string BookNameOf(std::string_view game_name) {
  // The first match wins: of two lines for one game name the upper one counts.
  for (const DriverName& name : DriverNames) {
    if (SameName(name.game, game_name)) return name.book;
  }
  return "";
}

}  // namespace importer
