#include "import/results/json_document.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "import/merge/import_cells.h"
#include "import/results/results.h"

namespace importer {
namespace {

using nlohmann::json;

// Servers of one game write a member twice in the top object, with the same value both times;
// that is only the value. Two values, or a list or object twice (whose second is still being
// read), cannot tell which one the file means. Empty when the second value may be dropped.
std::string KeyTwiceFault(const std::string& key, const json& first, const json& second) {
  if (!first.is_structured() && !second.is_structured() && first == second) return "";
  if (first.is_structured() || second.is_structured()) {
    return "the key " + Quoted(key) +
           " stands twice in one object, so what it holds cannot be told";
  }
  const auto shown = [](const json& value) {
    return Quoted(value.is_string() ? value.get_ref<const std::string&>() : value.dump());
  };
  return "the key " + Quoted(key) + " stands twice in one object, as " + shown(first) + " and as " +
         shown(second) + ", so which one holds cannot be told";
}

// Builds the document as the parser reads it, refusing a key that an object already holds with
// another value, and
// a document nested beyond kDeepestNesting. The members of keys the readers do not read are
// passed over unbuilt: the splits and sectors of every lap are most of a file. The containers
// that are open are each the last element of the one before, which nothing else is added to
// while they are open, so the pointers to them stay good.
class CheckedBuilder : public nlohmann::json_sax<json> {
 public:
  CheckedBuilder(json& root, const std::unordered_set<std::string_view>& kept)
      : root_(root), kept_(kept) {}

  std::string fault;

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return Put(value); }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t value, const string_t&) override { return Put(value); }
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t& value) override { return Put(json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return Open(json::object()); }
  bool start_array(std::size_t) override { return Open(json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& name) override {
    if (skipped_open_ == 0) {
      skip_next_ = kept_.count(name) == 0;
      key_ = std::move(name);
    }
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const json::exception&) override {
    // Where the text stops being JSON.
    fault =
        "the file is no complete JSON (byte " + std::to_string(position) + "): it may be cut short";
    return false;
  }

 private:
  // The value in its place; nullptr with the fault where its key is there already.
  json* Place(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& container = *open_.back();
    if (container.is_array()) {
      container.push_back(std::move(value));
      return &container.back();
    }
    json::object_t& object = container.get_ref<json::object_t&>();
    if (const auto had = object.find(key_); had != object.end()) {
      fault = KeyTwiceFault(key_, had->second, value);
      return fault.empty() ? &had->second : nullptr;
    }
    return &object.emplace(key_, std::move(value)).first->second;
  }

  // Whether the value is passed over, as what it is part of is.
  bool Skipped() {
    if (skipped_open_ > 0) return true;
    const bool skip = skip_next_;
    skip_next_ = false;
    return skip;
  }

  // The value is made only where it is kept: a text would be copied for nothing.
  template <typename Value>
  bool Put(Value&& value) {
    if (Skipped()) return true;
    return Place(json(std::forward<Value>(value))) != nullptr;
  }

  bool Open(json container) {
    if (++depth_ > kDeepestNesting) {
      fault = "it nests deeper than " + std::to_string(kDeepestNesting) +
              " levels, far beyond any results file";
      return false;
    }
    if (skipped_open_ > 0 || Skipped()) {
      ++skipped_open_;
      return true;
    }
    json* placed = Place(std::move(container));
    open_.push_back(placed);
    return placed != nullptr;
  }

  bool Close() {
    --depth_;
    if (skipped_open_ > 0) {
      --skipped_open_;
    } else {
      open_.pop_back();
    }
    return true;
  }

  json& root_;
  const std::unordered_set<std::string_view>& kept_;
  std::vector<json*> open_;
  std::string key_;
  bool skip_next_ = false;
  int skipped_open_ = 0;
  int depth_ = 0;
};

}  // namespace

std::string ParseJsonDocument(std::string_view text,
                              const std::unordered_set<std::string_view>& kept,
                              nlohmann::json& document) {
  CheckedBuilder builder(document, kept);
  if (json::sax_parse(text.begin(), text.end(), &builder)) return "";
  return builder.fault.empty() ? "the file is no complete JSON: it may be cut short"
                               : builder.fault;
}

const nlohmann::json* Member(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

std::string TextMember(const nlohmann::json& object, std::string_view key, std::string& text) {
  const nlohmann::json* member = Member(object, key);
  if (member == nullptr || member->is_null()) return "";
  if (!member->is_string()) return Quoted(key) + " is not a text";
  text = member->get<std::string>();
  return "";
}

std::string WholeMember(const nlohmann::json& object, std::string_view key, std::int64_t& value) {
  const nlohmann::json* member = Member(object, key);
  if (member == nullptr) return "";
  if (member->is_number_unsigned()) {
    // Beyond any time or index; kept large, so that the caller refuses it as such.
    const std::uint64_t whole = member->get<std::uint64_t>();
    value = whole > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(whole);
    return "";
  }
  if (member->is_number_integer()) {
    value = member->get<std::int64_t>();
    return "";
  }
  return Quoted(key) + " is not a whole number" +
         (member->is_string() ? " (it is written as a text)" : "");
}

std::string FlagMember(const nlohmann::json& object, std::string_view key, bool& value) {
  const nlohmann::json* member = Member(object, key);
  if (member == nullptr) return "";
  if (member->is_boolean()) {
    value = member->get<bool>();
    return "";
  }
  // Some servers write 0 and 1.
  if (member->is_number_integer() && (*member == 0 || *member == 1)) {
    value = *member == 1;
    return "";
  }
  return Quoted(key) + " is neither true nor false";
}

const nlohmann::json* ArrayMember(const nlohmann::json& object, std::string_view key,
                                  std::string& fault) {
  const nlohmann::json* member = Member(object, key);
  if (member == nullptr || member->is_null()) return nullptr;
  if (member->is_array()) return member;
  fault = Quoted(key) + " is not a list";
  return nullptr;
}

}  // namespace importer
