/*
 * Turns the directory of a compiled help file into a tree of folders and files that a user can
 * pick from. During enumeration chm_lib hands each stored path to Collect, which passes it on to a
 * Builder. The Builder keeps a flat list of entries that refer to each other by index, and Nest
 * copies that list into nested nodes once the enumeration has ended. The filter is applied while
 * paths arrive, so a refused file gets no node, although the visible folders above it do. The
 * functions at the end join picked names into a topic path and link.
 */
#include "htmlhelp/chm_contents.h"

#include <chm_lib.h>

#include <map>

#include "foundation/files.h"
#include "htmlhelp/help_text.h"
#include "platform/ansi_text.h"

namespace htmlhelp {

const std::array<const char*, 5>& ChmFilterEntries()
{
    static const std::array<const char*, 5> entries = {
        "*.htm;*.html;*.shtm;*.shtml;*.xhtml;*.xhtm;*.jhtml;*.css;*.less;*.scss;*.php;*.php3;*.php4;*.phtml;"
        "*.phtm3;*.php5;*.phps;*.phtml5;*.xml;*.rss;*.sql;*.query;*.pl;*.js;*.json;*.mjs;*.ts;*.tsx;*.ls;"
        "*.es6;*.es;*.jsx;*.json5;*.cs;*.coffee;*.vbs;*.asp;*.aspx;*.jsp;*.asa;*.cfm;*.cfml",
        "*.gif;*.jpg;*.jpeg;*.png",
        "*.htm;*.html;*.shtm;*.shtml;*.css;*.less;*.scss;*.php;*.php3;*.php4;*.phtml;*.phtm3;*.php5;*.phtml5;"
        "*.xml;*.rss;*.sql;*.query;*.pl;*.js;*.json;*.vbs;*.asp;*.asa;*.cfm;*.cfml;*.pm;*.cgi;*.cdf;*.gif;"
        "*.jpg;*.jpeg;*.png;*.avi;*.mpg;*.wav;*.mid;*.mp3;*.class;*.java;*.vb",
        "*.hhc",
        "*.*",
    };
    return entries;
}

bool ChmFilterAccepts(std::string_view filter, std::string_view fileName)
{
    // A dot in first place counts as no extension, so ".css" is refused while "a.css" is looked up
    // in the filter.
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    if (filter == "*.*")
        return true;
    // The "*" in front and the ";" behind force a whole-mask match: "PAGE.HTM" becomes "*.htm;",
    // which does not occur inside "*.html;". The ";" added to the list lets its last mask match as
    // well.
    AnsiString wanted(1, '*');
    wanted.append(AsciiLower(fileName.substr(dot))).append(1, ';');
    AnsiString list = AsciiLower(filter);
    list.append(1, ';');
    return list.find(wanted) != AnsiString::npos;
}

namespace {

bool IsInternalName(std::string_view name)
{
    return name.find('$') != std::string_view::npos || name.find('#') != std::string_view::npos;
}

struct Builder {
    std::string_view filter;
    struct Entry {
        TChmNode node;  // without children
        std::vector<int> children;
    };
    std::vector<Entry> entries;
    std::vector<int> roots;
    std::map<AnsiString, int> folders;  // folder path inside the file -> entry, -1 for a left-out storage

    int AddNode(int parent, const AnsiString& name, int kind)
    {
        // The entry goes in before the parent's child list is touched, because push_back may move
        // the entries and would leave an earlier reference dangling.
        entries.push_back({TChmNode{name, kind, {}}, {}});
        const int index = static_cast<int>(entries.size()) - 1;
        (parent < 0 ? roots : entries[parent].children).push_back(index);
        return index;
    }

    // The node that holds entries of a folder path ("a/b"), made on first use; internal
    // storages give their parent's node.
    int FolderNode(const AnsiString& path)
    {
        if (path.empty())
            return -1;
        if (const auto it = folders.find(path); it != folders.end())
            return it->second;
        const size_t slash = path.rfind('/');
        // Parents are made first, so a file under "a/b" gets both folders even if neither was
        // listed before it: the calls go down from "a/b" to "a" to the empty path, which answers
        // -1 for the top level.
        const int parent = FolderNode(slash == AnsiString::npos ? AnsiString() : path.substr(0, slash));
        const AnsiString name = slash == AnsiString::npos ? path : path.substr(slash + 1);
        // With "a/#x/b", the path "a/#x" is stored with the node of "a", and "b" then becomes a
        // child of "a".
        const int node = IsInternalName(name) ? parent : AddNode(parent, name, 1);
        folders[path] = node;
        return node;
    }

    void Add(std::string_view path)
    {
        if (path.empty() || path[0] != '/')
            return;  // "::DataSpace" and other streams of the format itself
        path.remove_prefix(1);
        if (path.empty())
            return;
        const bool isFolder = path.back() == '/';
        if (isFolder)
            path.remove_suffix(1);
        const AnsiString name = platform::NativeToAnsiPath(path);
        if (isFolder) {
            FolderNode(name);
            return;
        }
        const size_t slash = name.rfind('/');
        const int parent = FolderNode(slash == AnsiString::npos ? AnsiString() : name.substr(0, slash));
        const AnsiString fileName = slash == AnsiString::npos ? name : name.substr(slash + 1);
        if (IsInternalName(fileName) || !ChmFilterAccepts(filter, fileName))
            return;
        AddNode(parent, fileName, 2);
    }

    // The recursion ends because AddNode is only given parents that already exist, so a child's
    // index is higher than its parent's.
    std::vector<TChmNode> Nest(const std::vector<int>& indexes) const
    {
        std::vector<TChmNode> nodes;
        for (int i : indexes) {
            TChmNode node = entries[i].node;
            node.Children = Nest(entries[i].children);
            nodes.push_back(std::move(node));
        }
        return nodes;
    }
};

int Collect(chmFile*, chmUnitInfo* info, void* context)
{
    static_cast<Builder*>(context)->Add(info->path);
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

std::vector<TChmNode> ReadChmContents(const AnsiString& chmPath, std::string_view filter)
{
    const AnsiString cannotRead =
        Ansi("Nie można odczytać zawartości pliku pomocy HTML Help. Plik jest uszkodzony albo nie jest "
             "skompilowaną pomocą HTML Help:\r\n") + chmPath;
    if (!foundation::FileExistsSafe(chmPath))
        throw foundation::Error(cannotRead);
    chmFile* file = chm_open(platform::AnsiToNativePath(chmPath).c_str());
    if (!file)
        throw foundation::Error(cannotRead);
    Builder builder;
    builder.filter = filter;
    const int ok = chm_enumerate(file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES | CHM_ENUMERATE_DIRS, Collect,
                                 &builder);
    // Closed before the result is tested, so a failed enumeration releases the handle too.
    chm_close(file);
    if (!ok)
        throw foundation::Error(cannotRead);
    return builder.Nest(builder.roots);
}

AnsiString ChmTopicPath(const std::vector<AnsiString>& namesFromTop)
{
    AnsiString path;
    for (const AnsiString& name : namesFromTop)
        path += (path.empty() ? "" : "/") + name;
    return path;
}

AnsiString ChmTopicLink(const AnsiString& chmFile, const AnsiString& topicPath)
{
    // "help.chm" and "a/b.htm" give "help.chm::/a/b.htm".
    return chmFile + "::/" + topicPath;
}

} // namespace htmlhelp
