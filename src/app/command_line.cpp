/*
 * Turns a program's argument words into options and operands, or into text to print and a code to
 * exit with. HandleCommandLine fetches the words, drops the program name and passes the rest to
 * ReadCommandLine, which looks each option up in the command's table and stops at the first
 * mistake. Help, version and mistakes come back as text in a Reading, so only HandleCommandLine
 * writes to the standard streams.
 */
#include "app/command_line.h"

#include <algorithm>

#include "platform/host/program_arguments.h"
#include "platform/host/standard_streams.h"

#ifndef LAPVAULT_VERSION
#error "the build gives the version as LAPVAULT_VERSION"
#endif

namespace app {
namespace {

// These two belong to every command. Find tries them before the command's own table, so an entry
// of the same name there is never reached.
const Option kHelp{"--help", "", "print this help and exit"};
const Option kVersion{"--version", "", "print the version and exit"};

const Option* Find(const Command& command, std::string_view name) {
  if (name == kHelp.name) return &kHelp;
  if (name == kVersion.name) return &kVersion;
  for (const Option& option : command.options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Starts from a fresh Reading, so arguments gathered before the mistake are dropped.
Reading Mistake(const Command& command, const std::string& what) {
  Reading reading;
  reading.exit_code = kExitUsage;
  reading.err = command.name + ": " + what + " (see " + command.name + " --help)\n";
  return reading;
}

// A lone "-" counts as an operand, but a negative number such as "-5" counts as an option.
bool IsOption(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

std::string VersionLine() {
  return "Lapvault " LAPVAULT_VERSION;
}

std::string HelpText(const Command& command) {
  std::string text = "Usage: " + command.name + " [OPTION]...";
  if (!command.operands.empty()) text += " " + command.operands;
  text += "\n" + command.about + "\n\nOptions:\n";
  std::vector<const Option*> options{&kHelp, &kVersion};
  for (const Option& option : command.options) options.push_back(&option);
  // The widest left part sets the help column: with only --help (6) and --version (9), --help is
  // followed by 9 - 6 + 2 = 5 spaces.
  std::size_t width = 0;
  auto left = [](const Option& option) {
    return option.value_name.empty() ? option.name : option.name + " " + option.value_name;
  };
  for (const Option* option : options) width = std::max(width, left(*option).size());
  for (const Option* option : options) {
    const std::string head = left(*option);
    text += "  " + head + std::string(width - head.size() + 2, ' ') + option->help + "\n";
  }
  std::string closing = command.more;
  if (platform::kHasManualPages && !command.manual.empty())
    closing += (closing.empty() ? "" : "\n") + command.manual;
  if (!closing.empty()) text += "\n" + closing + "\n";
  return text;
}

Reading ReadCommandLine(const Command& command, const std::vector<std::string>& args) {
  Reading reading;
  Arguments& arguments = reading.arguments;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Tested before IsOption, which would take it for an operand as it has no dash. It is accepted
    // even after operands, but after "--" it is an ordinary operand.
    if (!options_ended && arg == "/?") {
      arguments.options.emplace(kHelp.name, "");
      continue;
    }
    if (options_ended || !IsOption(arg)) {
      arguments.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (!arguments.operands.empty()) {
      return Mistake(command, "option " + arg + " after " + arguments.operands.back() +
                                  "; options come first");
    }
    // Only the first '=' splits, so "--name=a=b" has the value "a=b"; with no '=' the whole word
    // is the name.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const Option* option = Find(command, name);
    if (option == nullptr) return Mistake(command, "unknown option " + name);
    if (arguments.Has(name) && !option->repeatable)
      return Mistake(command, "option " + name + " given twice");
    std::string value;
    if (option->value_name.empty()) {
      if (equals != std::string::npos)
        return Mistake(command, "option " + name + " takes no value");
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next word is taken whatever it looks like, even "--" or another option, and the
      // increment keeps the loop from reading it again.
      value = args[++i];
    } else {
      return Mistake(command, "option " + name + " needs a value " + option->value_name);
    }
    arguments.options.emplace(name, value);
  }
  // Help and version answer whatever else is asked, once the words themselves made sense.
  if (arguments.Has(kHelp.name)) {
    reading.exit_code = 0;
    reading.out = HelpText(command);
    return reading;
  }
  if (arguments.Has(kVersion.name)) {
    reading.exit_code = 0;
    reading.out = VersionLine() + "\n";
    return reading;
  }
  // Counted only after help and version, so those work without the required operands.
  const int count = static_cast<int>(arguments.operands.size());
  if (count > command.max_operands) {
    // The index max_operands is the first operand too many: with a limit of 1, "a b" names b.
    return Mistake(command, "unexpected argument " +
                                arguments.operands[static_cast<std::size_t>(command.max_operands)]);
  }
  if (count < command.min_operands) return Mistake(command, command.operands + " is missing");
  return reading;
}

std::optional<int> HandleCommandLine(const Command& command, int argc, const char* const* argv,
                                     Arguments& arguments) {
  const std::vector<std::string> words = platform::ProgramArguments(argc, argv);
  // With argc 0 there is no program name to skip.
  std::vector<std::string> args(words.begin() + std::min<std::ptrdiff_t>(argc, 1), words.end());
  Reading reading = ReadCommandLine(command, args);
  if (reading.exit_code) {
    platform::ReachParentConsole();
    platform::WriteStandardOutput(reading.out);
    platform::WriteStandardError(reading.err);
    return reading.exit_code;
  }
  // Reached only when the program should go on; otherwise the caller's arguments stay untouched.
  arguments = std::move(reading.arguments);
  return std::nullopt;
}

}  // namespace app
