// The document type that rFactor 2 and Le Mans Ultimate write at the top of every results file,
// `<!DOCTYPE rF [ <!ENTITY rFEnt "rFactor Entity"> ]>`, is taken and never used: nothing of it
// is expanded or fetched. What could make a file grow or reach outside itself is refused, each
// with its own words: an outside identifier (SYSTEM, PUBLIC), a parameter entity, an entity
// whose text refers to others, a declaration longer than any game writes, and a reference in
// the document to any entity but the five of XML itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace importer {

// The declarations of a document type are a few dozen bytes in every real file.
inline constexpr std::size_t kLongestDocumentType = 4096;

// Where the document type stands in the text: [begin, end), empty where the file has none.
struct DocumentType {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The document type before the first element of the text (UTF-8), into type; an empty text, or
// why the file is refused.
std::string CheckDocumentType(std::string_view text, DocumentType& type);

// Every reference in the text outside comments, character data and the document type: only
// &amp; &lt; &gt; &quot; &apos; and character references (&#233;, &#xE9;) are read. An empty
// text, or why the file is refused.
std::string CheckEntityReferences(std::string_view text, const DocumentType& type);

}  // namespace importer
