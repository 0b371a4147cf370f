#include "support/replay_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/system.h"

namespace test_support {
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

Book::Book(bool installation_files) {
  root_ = MakeTempDir("lapvault-book");
  book_ = root_ / "book";
  fs::create_directory(book_);
  if (!installation_files) return;
  for (const auto& entry : fs::directory_iterator(LAPVAULT_DATA_DIR)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), book_ / entry.path().filename());
  }
}

Book::~Book() {
  std::error_code ignored;
  fs::permissions(book_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(root_, ignored);
}

void Book::Write(const std::string& name, std::string_view bytes) const {
  std::ofstream out(book_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Book::Read(const std::string& name) const {
  return ReadAll(book_ / name);
}
bool Book::Has(const std::string& name) const {
  return fs::exists(book_ / name);
}
void Book::Remove(const std::string& name) const {
  fs::remove(book_ / name);
}

std::vector<std::string> Book::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(book_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

ReplayOutcome Book::Replay(std::string_view script) const {
  const fs::path path = root_ / "test.replay";
  std::ofstream(path, std::ios::binary) << script;
  return ReplayWithArguments({path.string()});
}

ReplayOutcome Book::ReplayWithArguments(const std::vector<std::string>& args) const {
  const fs::path out_path = root_ / "stdout";
  const fs::path err_path = root_ / "stderr";
  std::vector<std::string> words = {LAPVAULT_REPLAY};
  words.insert(words.end(), args.begin(), args.end());
  ReplayOutcome outcome;
  const auto start = std::chrono::steady_clock::now();
  outcome.code = RunProgram(words, book_, out_path, err_path);
  if (outcome.code < 0) return outcome;
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  outcome.out = ReadAll(out_path);
  outcome.err = ReadAll(err_path);
  return outcome;
}

std::string Trace(const ReplayOutcome& run) {
  return "exit " + std::to_string(run.code) + "\n--- stdout:\n" + run.out + "--- stderr:\n" +
         run.err;
}

std::string DriverFileBytes(std::string_view first, std::string_view last, std::string_view team,
                            const std::vector<std::vector<long long>>& times) {
  std::string bytes;
  for (std::string_view text : {first, last, team}) {
    bytes += text;
    bytes += "\r\n";
  }
  for (std::size_t c = 0; c < 16; ++c) {
    for (std::size_t kind = 0; kind < 3; ++kind) {
      const long long value = c < times.size() && kind < times[c].size() ? times[c][kind] : 0;
      char field[32];
      std::snprintf(field, sizeof field, "%8lld", value);
      bytes += field;
    }
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace test_support
