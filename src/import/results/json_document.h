// A results file in JSON, parsed with nlohmann-json, refused whole when it is anything but
// plain data: cut short, nested beyond kDeepestNesting, or an object that names a key twice
// with two values (which of the two a tool reads differs from tool to tool; the same value
// twice is that value). Only the members of the keys the readers read are kept.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_set>

namespace importer {

// The document into document, with the members of the kept keys only; an empty text, or why
// it cannot be read.
std::string ParseJsonDocument(std::string_view text,
                              const std::unordered_set<std::string_view>& kept,
                              nlohmann::json& document);

// The member of an object, or nullptr where there is none (or object is no object).
const nlohmann::json* Member(const nlohmann::json& object, std::string_view key);

// Each gives an empty text, or why the member is not what the formats say (a number written
// as a text, say); a member that is not there leaves the value as it was.
std::string TextMember(const nlohmann::json& object, std::string_view key, std::string& text);
std::string WholeMember(const nlohmann::json& object, std::string_view key, std::int64_t& value);
std::string FlagMember(const nlohmann::json& object, std::string_view key, bool& value);
// An array member, or nullptr with a fault when it is something else; nullptr alone when it is
// not there.
const nlohmann::json* ArrayMember(const nlohmann::json& object, std::string_view key,
                                  std::string& fault);

}  // namespace importer
