// The results folders a book follows (its "Results.txt"): at every start, the results files
// new or changed in them since they were last read go into the book, through the import's
// merge, and a notice says what changed and what could not be read.
#pragma once

#include <string>
#include <vector>

namespace followed_results {

// What the import at this start did, for the notice.
inline int TimesImproved = 0;
inline int FilesTaken = 0;
inline int FilesLeftOut = 0;
inline int LapsRefused = 0;  // best laps the book could not take (a 26th driver, say)
inline bool WriteFailed = false;
// The folders and files that could not be read, each with why (UTF-8, escaped): read at the
// next start.
inline std::vector<std::string> Unread;

// Imports the new results files of the followed folders and writes the drivers that changed.
// Runs once the book is locked, before anything of the book is read for the screens; a book
// without "Results.txt" is left alone.
void ImportFollowedResults();

// Imports the files given to the program (results files, folders of them, CSV files; UTF-8
// paths) into the book through the same merge as lapvault-import --apply, with its rule for
// who gets in, and writes the drivers that changed; the notice then says it with the followed
// folders' words. Runs where ImportFollowedResults runs.
void ImportGivenFiles(const std::vector<std::string>& paths);

// Forgets what the imports so far did, before files that arrive while the program runs.
void ForgetImports();

// The notice of what ImportFollowedResults and ImportGivenFiles changed, in the work area, until
// Enter; nothing when it changed nothing. Graphics must be open, the cursor not yet shown.
void FollowedResultsNotice();

}  // namespace followed_results
