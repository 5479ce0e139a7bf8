#include "htmlhelp/sitemap_generation.h"

#include "foundation/paths.h"
#include "htmlhelp/help_folder.h"
#include "htmlhelp/help_pages.h"
#include "htmlhelp/help_text.h"

namespace htmlhelp {

namespace {

AnsiString SitemapGenerationParam(std::string_view name, std::string_view value)
{
    return "<param name=\"" + AnsiString(name) + "\" value=\"" + AnsiString(value) + "\">";
}

// A line of `n` tabs and a text.
AnsiString Line(int n, std::string_view text)
{
    AnsiString line(static_cast<size_t>(n), '\t');
    line.append(text);
    return line;
}

AnsiString PageName(const THelpPage& page, const AnsiString& path, bool titles)
{
    const AnsiString name = titles && !page.Title.empty() ? page.Title : FileNameNoExt(path);
    return EscapeSitemapName(name);
}

void ContentsWalk(const AnsiString& folder, const AnsiString& root, const TSitemapGenerationOptions& o,
                  std::vector<AnsiString>& lines)
{
    const bool heading = folder != root && HasPagesBelow(folder);
    if (heading) {
        lines.push_back(Line(1, "<li><object type=\"text/sitemap\">"));
        lines.push_back(Line(2, SitemapGenerationParam("Name", EscapeSitemapName(foundation::GetLastPathElement(folder)))));
        lines.push_back(Line(2, "</object>"));
        lines.push_back(Line(1, "<ul>"));
    }
    const THelpFolderListing listing = ListHelpFolder(folder);
    for (const AnsiString& path : listing.Pages) {
        const THelpPage page = ReadHelpPage(path);
        const AnsiString local = RelativeToRoot(path, root);
        lines.push_back(Line(1, "<li><object type=\"text/sitemap\">"));
        lines.push_back(Line(2, SitemapGenerationParam("Name", PageName(page, path, o.Titles))));
        lines.push_back(Line(2, SitemapGenerationParam("Local", local)));
        lines.push_back(Line(2, "</object>"));
        if (o.Anchors && !page.Anchors.empty()) {
            lines.push_back(Line(2, "<ul>"));
            for (const AnsiString& anchor : page.Anchors) {
                lines.push_back(Line(3, "<li><object type=\"text/sitemap\">"));
                lines.push_back(Line(4, SitemapGenerationParam("Name", EscapeSitemapName(anchor))));
                lines.push_back(Line(4, SitemapGenerationParam("Local", local + "#" + anchor)));
                lines.push_back(Line(4, "</object>"));
            }
            lines.push_back(Line(2, "</ul>"));
        }
    }
    for (const AnsiString& sub : listing.Subfolders)
        ContentsWalk(sub, root, o, lines);
    if (heading)
        lines.push_back(Line(1, "</ul>"));
}

void IndexWalk(const AnsiString& folder, const AnsiString& root, const TSitemapGenerationOptions& o,
               std::vector<AnsiString>& lines)
{
    bool keyword = false;
    if (o.FoldersAsKeywords && folder != root) {
        const AnsiString first = FirstPageBelow(folder);
        if (!first.empty()) {
            keyword = true;
            const THelpPage page = ReadHelpPage(first);
            lines.push_back(Line(1, "<li> <object type=\"text/sitemap\">"));
            lines.push_back(Line(2, SitemapGenerationParam("Name", EscapeSitemapName(foundation::GetLastPathElement(folder)))));
            lines.push_back(Line(2, SitemapGenerationParam("Name", o.Titles ? PageName(page, first, true) : AnsiString())));
            lines.push_back(Line(2, SitemapGenerationParam("Local", RelativeToRoot(first, root))));
            lines.push_back(Line(2, "</object>"));
            lines.push_back(Line(2, "<ul>"));
        }
    }
    const THelpFolderListing listing = ListHelpFolder(folder);
    for (const AnsiString& path : listing.Pages) {
        const THelpPage page = ReadHelpPage(path);
        const AnsiString name = PageName(page, path, o.Titles);
        const AnsiString local = RelativeToRoot(path, root);
        lines.push_back(Line(2, "<li> <object type=\"text/sitemap\">"));
        lines.push_back(Line(3, SitemapGenerationParam("Name", name)));
        lines.push_back(Line(3, SitemapGenerationParam("Name", name)));
        lines.push_back(Line(3, SitemapGenerationParam("Local", local)));
        if (o.Anchors)
            for (const AnsiString& anchor : page.Anchors) {
                lines.push_back(Line(3, SitemapGenerationParam("Name", name + " - " + EscapeSitemapName(anchor))));
                lines.push_back(Line(3, SitemapGenerationParam("Local", local + "#" + anchor)));
            }
        lines.push_back(Line(3, "</object>"));
    }
    for (const AnsiString& sub : listing.Subfolders)
        IndexWalk(sub, root, o, lines);
    if (keyword)
        lines.push_back(Line(1, "</ul>"));
}

AnsiString WithoutTrailingSlash(AnsiString folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

std::vector<AnsiString> BuildFolderContentsLines(const AnsiString& root, const TSitemapGenerationOptions& options)
{
    const AnsiString r = WithoutTrailingSlash(root);
    std::vector<AnsiString> lines{"<ul>"};
    ContentsWalk(r, r, options, lines);
    lines.push_back("</ul>");
    return lines;
}

std::vector<AnsiString> BuildFolderIndexLines(const AnsiString& root, const TSitemapGenerationOptions& options)
{
    const AnsiString r = WithoutTrailingSlash(root);
    std::vector<AnsiString> lines{"<ul>"};
    IndexWalk(r, r, options, lines);
    lines.push_back("</ul>");
    return lines;
}

namespace {
AnsiString Joined(const std::vector<AnsiString>& lines)
{
    AnsiString text;
    for (const AnsiString& l : lines)
        text += l + "\r\n";
    return text;
}
} // namespace

// Read back through the reader in memory: no temporary file in the user's folder.
std::vector<TTocNode> GenerateContentsFromFolder(const AnsiString& root, const TSitemapGenerationOptions& options)
{
    TSiteProperties properties;
    std::vector<TTocNode> nodes;
    ParseContentsText(Joined(BuildFolderContentsLines(root, options)), properties, nodes);
    return nodes;
}

std::vector<TIdxNode> GenerateIndexFromFolder(const AnsiString& root, const TSitemapGenerationOptions& options)
{
    TSiteProperties properties;
    std::vector<TIdxNode> nodes;
    ParseIndexText(Joined(BuildFolderIndexLines(root, options)), properties, nodes);
    return nodes;
}

} // namespace htmlhelp
