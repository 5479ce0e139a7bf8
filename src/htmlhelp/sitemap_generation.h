// Contents and index built from the pages of a project folder.
#pragma once

#include <vector>

#include "foundation/ansi_string.h"
#include "htmlhelp/sitemap.h"

namespace htmlhelp {

struct TSitemapGenerationOptions {
    bool Titles = true;            // page titles as names
    bool Anchors = false;          // anchors as sub-entries or further links
    bool FoldersAsKeywords = false;  // index only
};

// The sitemap lines of the folder walk, the whole list wrapped in "<ul>" and "</ul>".
std::vector<AnsiString> BuildFolderContentsLines(const AnsiString& root, const TSitemapGenerationOptions& options);
std::vector<AnsiString> BuildFolderIndexLines(const AnsiString& root, const TSitemapGenerationOptions& options);

// The trees the editors show for those lines, read in memory by the sitemap reader.
std::vector<TTocNode> GenerateContentsFromFolder(const AnsiString& root, const TSitemapGenerationOptions& options);
std::vector<TIdxNode> GenerateIndexFromFolder(const AnsiString& root, const TSitemapGenerationOptions& options);

} // namespace htmlhelp
