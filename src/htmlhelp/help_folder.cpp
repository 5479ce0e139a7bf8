#include "htmlhelp/help_folder.h"

#include <algorithm>
#include <filesystem>

#include "htmlhelp/help_text.h"
#include "platform/ansi_text.h"

namespace htmlhelp {

namespace fs = std::filesystem;

THelpFolderListing ListHelpFolder(const AnsiString& folder)
{
    THelpFolderListing listing;
    std::error_code ec;
    for (fs::directory_iterator it(NativePath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        const AnsiString full = folder + "/" + platform::NativeToAnsiPath(name);
        std::error_code typeError;
        if (it->is_directory(typeError) && !it->is_symlink(typeError))
            listing.Subfolders.push_back(full);
        else if (it->is_regular_file(typeError) && IsHelpPage(full))
            listing.Pages.push_back(full);
    }
    std::sort(listing.Pages.begin(), listing.Pages.end());
    std::sort(listing.Subfolders.begin(), listing.Subfolders.end());
    return listing;
}

bool HasPagesBelow(const AnsiString& folder)
{
    const THelpFolderListing listing = ListHelpFolder(folder);
    if (!listing.Pages.empty())
        return true;
    return std::any_of(listing.Subfolders.begin(), listing.Subfolders.end(), HasPagesBelow);
}

namespace {

AnsiString FirstWithExtension(const AnsiString& folder, std::string_view ext)
{
    const THelpFolderListing listing = ListHelpFolder(folder);
    for (const AnsiString& page : listing.Pages)
        if (page.size() > ext.size() && page.compare(page.size() - ext.size(), ext.size(), ext) == 0)
            return page;
    for (const AnsiString& sub : listing.Subfolders) {
        AnsiString found = FirstWithExtension(sub, ext);
        if (!found.empty())
            return found;
    }
    return {};
}

} // namespace

AnsiString FirstPageBelow(const AnsiString& folder)
{
    for (std::string_view ext : {".html", ".htm", ".xhtml", ".xhtm"}) {
        AnsiString page = FirstWithExtension(folder, ext);
        if (!page.empty())
            return page;
    }
    return {};
}

AnsiString RelativeToRoot(const AnsiString& path, const AnsiString& root)
{
    AnsiString prefix = root;
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    if (path.compare(0, prefix.size(), prefix) == 0)
        return path.substr(prefix.size());
    return path;
}

} // namespace htmlhelp
