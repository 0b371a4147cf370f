/*
 * Decodes and parses a file's bytes on demand and keeps what succeeds, so later calls return the
 * same object. Json() builds on Text(false); fault_ holds the first failure of either, and a later
 * success does not clear it.
 */
#include "import/results/results_input.h"

#include "import/results/json_document.h"
#include "import/results/results_text.h"

namespace importer {

// The bytes are held as a view and the keys as a reference, so both must outlive this object.
ResultsInput::ResultsInput(std::string_view bytes,
                           const std::unordered_set<std::string_view>& json_keys)
    : bytes_(bytes), json_keys_(json_keys), mark_(importer::FirstMark(bytes)) {}

const std::string* ResultsInput::Text(bool latin1_bytes) {
  std::optional<std::string>& text = text_[latin1_bytes ? 1 : 0];
  if (text) return &*text;
  std::string decoded;
  if (std::string fault = DecodeResultsText(bytes_, latin1_bytes, decoded); !fault.empty()) {
    if (fault_.empty()) fault_ = std::move(fault);
    return nullptr;
  }
  text = std::move(decoded);
  return &*text;
}

const nlohmann::json* ResultsInput::Json() {
  if (json_) return &*json_;
  if (json_tried_ || mark_ != '{') return nullptr;
  json_tried_ = true;
  const std::string* text = Text(false);
  if (text == nullptr) return nullptr;
  nlohmann::json document;
  if (std::string fault = ParseJsonDocument(*text, json_keys_, document); !fault.empty()) {
    if (fault_.empty()) fault_ = std::move(fault);
    return nullptr;
  }
  json_ = std::move(document);
  return &*json_;
}

}  // namespace importer
