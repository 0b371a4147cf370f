/*
 * Checks an XML text's document type and entity references before the text is used, and gives an
 * empty string or the reason for refusing it. CheckDocumentType finds the type ahead of the first
 * element and reports where it begins and ends; CheckEntityReferences needs that range to pass
 * over the declarations. The helpers share an offset, at, which each moves past what it has taken.
 * Simple entities may be declared, but a reference to one in the content is refused, as only
 * predefined and character references are let through.
 */
#include "import/results/xml_document_type.h"

#include <cctype>

#include "import/merge/import_cells.h"

namespace importer {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";
// CheckDocumentType compares a fault with this text to notice a type cut off by the length limit,
// so a fault with a reason of its own must be worded differently.
constexpr std::string_view kUnreadable = "the file's document type is no XML Lapvault can read";

bool IsBlank(char c) {
  return kBlanks.find(c) != std::string_view::npos;
}

void PassBlanks(std::string_view text, std::size_t& at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
}

// A name of XML, as far as the document type needs one: up to a blank or a mark.
std::string_view ReadName(std::string_view text, std::size_t& at) {
  // The name is empty when a blank, a mark or the end of the text stands at at; callers take that
  // as a fault.
  const std::size_t start = at;
  while (at < text.size() && !IsBlank(text[at]) &&
         std::string_view("[]<>\"'%&;").find(text[at]) == std::string_view::npos)
    ++at;
  return text.substr(start, at - start);
}

// Passes over text up to and with until; false where it never comes.
bool PassPast(std::string_view text, std::size_t& at, std::string_view until) {
  // Where until is not found, at stays where it was.
  const std::size_t end = text.find(until, at);
  if (end == std::string_view::npos) return false;
  at = end + until.size();
  return true;
}

// A quoted literal at at into value; false where there is none or it is not closed.
bool ReadQuoted(std::string_view text, std::size_t& at, std::string_view& value) {
  if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return false;
  // Only the same quote closes the literal, so "it's" in double quotes is read whole.
  const std::size_t end = text.find(text[at], at + 1);
  if (end == std::string_view::npos) return false;
  value = text.substr(at + 1, end - at - 1);
  at = end + 1;
  return true;
}

bool StartsOutsideIdentifier(std::string_view text, std::size_t at) {
  const std::string_view rest = text.substr(at);
  return rest.starts_with("SYSTEM") || rest.starts_with("PUBLIC");
}

std::string OutsideFile() {
  return "the file's document type names an outside file (SYSTEM or PUBLIC); Lapvault reads "
         "nothing but the file itself";
}

// <!ENTITY name "text">, at is past "<!ENTITY".
std::string ReadEntity(std::string_view text, std::size_t& at) {
  PassBlanks(text, at);
  // Tested before ReadName, which stops at "%" and would give an empty name, and with it the less
  // telling kUnreadable.
  if (at < text.size() && text[at] == '%')
    return "the file's document type declares a parameter entity, which Lapvault does not expand";
  const std::string_view name = ReadName(text, at);
  PassBlanks(text, at);
  if (StartsOutsideIdentifier(text, at)) return OutsideFile();
  std::string_view value;
  if (name.empty() || !ReadQuoted(text, at, value)) return std::string(kUnreadable);
  // With no "&" or "%" in a value, no entity can grow by naming others. This refuses character
  // references in a value too, such as "&#38;".
  if (value.find_first_of("&%") != std::string_view::npos) {
    return "the entity " + Quoted(name) +
           " of the file's document type refers to other entities, which Lapvault does not "
           "expand";
  }
  PassBlanks(text, at);
  if (at >= text.size() || text[at] != '>') return std::string(kUnreadable);
  ++at;
  return "";
}

// <!ELEMENT, <!ATTLIST, <!NOTATION: nothing of them is used; passed over to their end.
std::string PassDeclaration(std::string_view text, std::size_t& at) {
  // Quoted literals are passed whole, so the ">" in <!ATTLIST a b CDATA "x>y"> does not end the
  // declaration, and a "%" or SYSTEM inside quotes refuses nothing.
  while (at < text.size() && text[at] != '>') {
    std::string_view value;
    if (text[at] == '"' || text[at] == '\'') {
      if (!ReadQuoted(text, at, value)) return std::string(kUnreadable);
      continue;
    }
    if (text[at] == '%')
      return "the file's document type refers to a parameter entity, which Lapvault does not "
             "expand";
    if (StartsOutsideIdentifier(text, at)) return OutsideFile();
    ++at;
  }
  if (at >= text.size()) return std::string(kUnreadable);
  ++at;
  return "";
}

// The declarations between [ and ], at is past the [.
std::string ReadInternalSubset(std::string_view text, std::size_t& at) {
  // Each round either moves at forward or returns, so the loop ends; a subset that never reaches
  // its "]" is refused when the text runs out.
  for (;;) {
    PassBlanks(text, at);
    if (at >= text.size()) return std::string(kUnreadable);
    const std::string_view rest = text.substr(at);
    std::string fault;
    if (rest.starts_with("]")) {
      ++at;
      return "";
    } else if (rest.starts_with("<!--")) {
      if (!PassPast(text, at, "-->")) return std::string(kUnreadable);
    } else if (rest.starts_with("<?")) {
      if (!PassPast(text, at, "?>")) return std::string(kUnreadable);
    } else if (rest.starts_with("<!ENTITY")) {
      // The length of "<!ENTITY", which ReadEntity expects to be passed already; PassDeclaration
      // starts at the "<" instead.
      at += 8;
      fault = ReadEntity(text, at);
    } else if (rest.starts_with("<!ELEMENT") || rest.starts_with("<!ATTLIST") ||
               rest.starts_with("<!NOTATION")) {
      fault = PassDeclaration(text, at);
    } else if (rest.starts_with("%")) {
      return "the file's document type refers to a parameter entity, which Lapvault does not "
             "expand";
    } else {
      return std::string(kUnreadable);
    }
    if (!fault.empty()) return fault;
  }
}

// The document type from its "<!DOCTYPE" to its ">".
std::string ReadDocumentType(std::string_view text, std::size_t& at) {
  // The length of "<!DOCTYPE", which the caller has already found at at.
  at += 9;
  if (at >= text.size() || !IsBlank(text[at])) return std::string(kUnreadable);
  PassBlanks(text, at);
  if (ReadName(text, at).empty()) return std::string(kUnreadable);
  PassBlanks(text, at);
  if (StartsOutsideIdentifier(text, at)) return OutsideFile();
  if (at < text.size() && text[at] == '[') {
    ++at;
    if (std::string fault = ReadInternalSubset(text, at); !fault.empty()) return fault;
    PassBlanks(text, at);
  }
  if (at >= text.size() || text[at] != '>') return std::string(kUnreadable);
  ++at;
  return "";
}

bool IsCharacterReference(std::string_view name) {
  // The name comes without its "&" and ";": "#233" and "#xE9" pass, while "#" and "#x" have no
  // digits and do not.
  if (name.size() < 2 || name[0] != '#') return false;
  const bool hex = name[1] == 'x';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return false;
  return digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") ==
         std::string_view::npos;
}

bool IsPredefined(std::string_view name) {
  return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

}  // namespace

std::string CheckDocumentType(std::string_view text, DocumentType& type) {
  // Emptied first, so that a text without a document type, or one refused, leaves no range from an
  // earlier call.
  type = {};
  std::size_t at = 0;
  // Before the first element only the declaration, comments and the document type stand.
  for (;;) {
    at = text.find('<', at);
    if (at == std::string_view::npos) return "";
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<?")) {
      if (!PassPast(text, at, "?>")) return "";
    } else if (rest.starts_with("<!--")) {
      if (!PassPast(text, at, "-->")) return "";
    } else {
      break;
    }
  }
  if (!text.substr(at).starts_with("<!DOCTYPE")) return "";
  const std::size_t begin = at;
  // Read no further than the longest taken, so that its end not coming there tells the length.
  const std::string_view within = text.substr(0, begin + kLongestDocumentType);
  // The shortened view starts where text does, so the offsets it gives hold in the whole text.
  const std::string fault = ReadDocumentType(within, at);
  if (fault == kUnreadable && within.size() < text.size()) {
    return "the file's document type is longer than " + std::to_string(kLongestDocumentType) +
           " bytes, far beyond a results file's";
  }
  if (!fault.empty()) return fault;
  // The end is the offset just past the closing ">", where CheckEntityReferences goes on.
  type = {begin, at};
  return "";
}

std::string CheckEntityReferences(std::string_view text, const DocumentType& type) {
  std::size_t at = 0;
  while ((at = text.find_first_of("<&", at)) != std::string_view::npos) {
    // The second test matters for an empty type: in a text that starts with "<", at would be set
    // back to 0 without end.
    if (at == type.begin && type.end > type.begin) {
      at = type.end;
      continue;
    }
    const std::string_view rest = text.substr(at);
    // In comments, CDATA sections and processing instructions "&" is plain text, so they are
    // passed whole; one that is never closed ends the check without a fault.
    if (rest.starts_with("<!--")) {
      if (!PassPast(text, at, "-->")) return "";
    } else if (rest.starts_with("<![CDATA[")) {
      if (!PassPast(text, at, "]]>")) return "";
    } else if (rest.starts_with("<?")) {
      if (!PassPast(text, at, "?>")) return "";
    } else if (rest.starts_with("&")) {
      std::size_t end = at + 1;
      while (end < text.size() && end - at <= 64 &&
             (std::isalnum(static_cast<unsigned char>(text[end])) ||
              std::string_view("#_-.:").find(text[end]) != std::string_view::npos))
        ++end;
      // In "Smith & Co" the name is empty and in "R&D team" no ";" follows, so both pass as text;
      // "&amp;" is predefined, while "&team;" is refused.
      const std::string_view name = text.substr(at + 1, end - at - 1);
      // A lone ampersand is text as the games write it; only a reference would be expanded.
      if (end < text.size() && text[end] == ';' && !name.empty() && !IsPredefined(name) &&
          !IsCharacterReference(name)) {
        return "the file refers to the entity " + Quoted("&" + std::string(name) + ";") +
               ", which Lapvault does not expand";
      }
      // Goes on at the character that ended the name, which may itself be "&" or "<".
      at = end;
    } else {
      // Only the "<" of a tag is passed, so references in its attribute values are checked too.
      ++at;
    }
  }
  return "";
}

}  // namespace importer
