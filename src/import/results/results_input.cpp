#include "import/results/results_input.h"

#include <utility>

#include "import/results/json_document.h"
#include "import/results/results_text.h"

namespace importer {

ResultsInput::ResultsInput(std::string bytes, const std::unordered_set<std::string_view>& json_keys)
    : bytes_(std::move(bytes)), json_keys_(json_keys), mark_(importer::FirstMark(bytes_)) {}

std::string* ResultsInput::Text(bool latin1_bytes) {
  if (decoded_ == Decoded::kNot) {
    bool took_latin1 = false;
    if (std::string fault = DecodeResultsText(bytes_, latin1_bytes, &took_latin1); !fault.empty()) {
      if (fault_.empty()) fault_ = std::move(fault);
      return nullptr;
    }
    decoded_ = took_latin1 ? Decoded::kLatin1Bytes : Decoded::kUtf8;
  }
  // Text that is UTF-8 throughout reads the same either way; the Latin-1 bytes are gone from it.
  if (decoded_ == Decoded::kLatin1Bytes && !latin1_bytes) {
    if (fault_.empty()) fault_ = std::string(kNoUtf8Text);
    return nullptr;
  }
  return &bytes_;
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
