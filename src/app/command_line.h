// The command line of every Lapvault command, read the same way: --help and --version, the
// command's own options, then its operands. A mistake is named in one line on standard error
// and ends the command with exit code 2, before anything else happens (no window opens, no
// file is touched), so the exit codes of the program's own ends keep their meaning.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The exit code of a mistake on the command line.
inline constexpr int kExitUsage = 2;

// "Lapvault 1.0": the name and the version of the build.
std::string VersionLine();

struct Option {
  std::string name;         // "--data"
  std::string value_name;   // "DIR" for an option that takes a value; empty for a flag
  std::string help;         // one line
  bool repeatable = false;  // may be given more than once; each value is kept in order
};

struct Command {
  std::string name;             // "lapvault-replay"
  std::string operands;         // "SCRIPT", "[FOLDER]", or empty: shown in the usage line
  std::string about;            // what the command does, shown under the usage line
  std::vector<Option> options;  // beyond --help and --version
  int min_operands = 0;
  int max_operands = 0;
  std::string more;  // closing lines of the help; may be empty
  // The last line of the help, where the system has manual pages: "...: see lapvault(1)."
  std::string manual;
};

struct Arguments {
  // name -> value ("" for a flag); a repeatable option once for each time it was given
  std::multimap<std::string, std::string, std::less<>> options;
  std::vector<std::string> operands;

  bool Has(std::string_view option) const { return options.find(option) != options.end(); }
  // The values of an option, in the order given.
  std::vector<std::string> Values(std::string_view option) const {
    std::vector<std::string> values;
    for (auto [at, end] = options.equal_range(option); at != end; ++at)
      values.push_back(at->second);
    return values;
  }
};

// What reading the command line came to. When exit_code is set the command ends with it after
// printing out (on standard output) and err (on standard error); otherwise it runs with
// arguments.
struct Reading {
  Arguments arguments;
  std::optional<int> exit_code;
  std::string out;
  std::string err;
};

// Reads args (the words after the command's name). The system's own words for the help
// (platform::IsHelpWord: "/?", and on Windows "/h", "/help", "-?") are --help wherever they
// stand before "--". Options come first; "--" ends them, and so does the
// first operand: an option after an operand is a mistake, as is an option given
// twice, an unknown one, a value missing or given to a flag, and too few or too many operands.
Reading ReadCommandLine(const Command& command, const std::vector<std::string>& args);

// The help text: the usage line, what the command does, its options.
std::string HelpText(const Command& command);

// ReadCommandLine on main's arguments, printing what it says (where the program has no console
// of its own, in the one of the Command Prompt that started it). Returns the exit code when the
// command ends here; otherwise fills arguments and returns nothing.
std::optional<int> HandleCommandLine(const Command& command, int argc, const char* const* argv,
                                     Arguments& arguments);

}  // namespace app
