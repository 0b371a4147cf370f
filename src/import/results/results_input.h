// A file as the readers of the results formats see it while the formats are told apart: its
// bytes, and, made once on first asking, its text as UTF-8 and its JSON document, so that
// asking each format in turn whether the file is one of its own decodes and parses it once.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace importer {

class ResultsInput {
 public:
  // json_keys: the keys whose members a JSON document keeps (the readers' keys).
  ResultsInput(std::string_view bytes, const std::unordered_set<std::string_view>& json_keys);

  std::string_view Bytes() const { return bytes_; }
  // The first character that is not a blank or a line end, or 0: '{' for JSON, '<' for XML.
  char FirstMark() const { return mark_; }
  // The text in UTF-8, bytes that are no UTF-8 taken as Latin-1 where latin1_bytes; nullptr when
  // the bytes are no text, with Fault() saying why.
  const std::string* Text(bool latin1_bytes);
  // The document of a file that begins as a JSON object; nullptr for any other file, or with
  // Fault() when it cannot be read.
  const nlohmann::json* Json();
  // Why the text or the document could not be made; empty while nothing failed.
  const std::string& Fault() const { return fault_; }

 private:
  std::string_view bytes_;
  const std::unordered_set<std::string_view>& json_keys_;
  char mark_ = 0;
  std::optional<std::string> text_[2];  // by latin1_bytes
  std::optional<nlohmann::json> json_;
  bool json_tried_ = false;
  std::string fault_;
};

}  // namespace importer
