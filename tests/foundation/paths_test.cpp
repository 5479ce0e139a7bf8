// Tests of the path routines and of the links made for and resolved from documents.
#include "foundation/paths.h"

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/remote_url.h"
#include "platform/ansi_text.h"

namespace foundation {
namespace {

std::string Ansi(std::u16string_view text) { return platform::Utf16ToAnsi(text, 1250); }

// Sets a global for the scope of a test.
template <typename T>
class ScopedValue {
public:
    ScopedValue(T& variable, T value) : variable_(variable), saved_(variable) { variable_ = value; }
    ~ScopedValue() { variable_ = saved_; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable_;
    T saved_;
};

struct FakeProject {
    AnsiString root;  // with a trailing "/"
    std::vector<PublishingEntry> publishing;
};

// The document list, projects, main window and message boxes as the link routines see them.
class FakeEnvironment : public LinkEnvironment {
public:
    std::optional<AnsiString> document;
    AnsiString shellFolder;
    std::vector<FakeProject> projects;
    int activeProject = -1;
    mutable std::vector<std::pair<AnsiString, AnsiString>> notices;

    std::optional<AnsiString> ActiveDocumentName() const override { return document; }
    AnsiString ShellTreeFolder() const override { return shellFolder; }
    int ProjectCount() const override { return static_cast<int>(projects.size()); }
    int ActiveProjectIndex() const override { return activeProject; }
    int FindProjectOfFile(const AnsiString& path) const override {
        for (size_t i = 0; i < projects.size(); ++i)
            if (path.rfind(projects[i].root, 0) == 0) return static_cast<int>(i);
        return -1;
    }
    AnsiString ProjectRootDir(int project) const override { return projects.at(project).root; }
    AnsiString ExpandProjectPath(int project, const AnsiString& path) const override {
        return projects.at(project).root + path.substr(std::min(path.find_first_not_of('/'), path.size()));
    }
    std::vector<PublishingEntry> PublishingEntries(int project) const override {
        return projects.at(project).publishing;
    }
    void ShowInformation(const AnsiString& caption, const AnsiString& text) const override {
        notices.emplace_back(caption, text);
    }
};

class FakeServers : public ServerDirectory {
public:
    std::map<AnsiString, ServerDefinition> byName;
    std::optional<ServerDefinition> FindServer(const AnsiString& name) const override {
        const auto it = byName.find(name);
        return it == byName.end() ? std::nullopt : std::optional<ServerDefinition>(it->second);
    }
    std::optional<ServerDefinition> FindServerForAccount(const AnsiString&, int, const AnsiString&,
                                                         const AnsiString&) const override {
        return std::nullopt;
    }
    std::optional<ServerDefinition> FindServerForConnection(const AnsiString&, int, const AnsiString&, bool,
                                                            bool) const override {
        return std::nullopt;
    }
};

// Installs a fresh fake environment and server list for each test and default options.
class DocLinks : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_shared<FakeEnvironment>();
        servers = std::make_shared<FakeServers>();
        SetLinkEnvironment(env);
        SetServerDirectory(servers);
    }
    void TearDown() override {
        SetLinkEnvironment(nullptr);
        SetServerDirectory(nullptr);
    }

    std::shared_ptr<FakeEnvironment> env;
    std::shared_ptr<FakeServers> servers;
    ScopedValue<bool> smallCaps{Links_small_caps, true};
    ScopedValue<bool> fileUrls{LocalLinksAsFileUrls, true};
    ScopedValue<AnsiString> linkBase{LinkBase, AnsiString()};
};

TEST(Paths, PathPieces) {
    struct Case {
        AnsiString (*routine)(std::string_view);
        const char* name;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {ExtractUrlFileName, "ExtractUrlFileName", "ftp://host/dir/page.htm", "page.htm"},
        {ExtractUrlFileName, "ExtractUrlFileName", "/site/dir/", ""},
        {ExtractUrlFileName, "ExtractUrlFileName", "page.htm", "page.htm"},
        {ExtractFileNameNoExt, "ExtractFileNameNoExt", "/site/x.htm.htm", "x.htm"},
        {ExtractFileNameNoExt, "ExtractFileNameNoExt", "/site/a.b.c.b", "a.b.c"},
        {ExtractFileNameNoExt, "ExtractFileNameNoExt", "/site.d/readme", "readme"},
        {ExtractFileNameNoExt, "ExtractFileNameNoExt", "http://h/a/index.php", "index"},
        {GetLastPathElement, "GetLastPathElement", "/a/b/", "b"},
        {GetLastPathElement, "GetLastPathElement", "/a/b", "b"},
        {GetLastPathElement, "GetLastPathElement", "name", "name"},
        {GetLastPathElement, "GetLastPathElement", "ftp://host/", "host"},
        {GetLastFolderName, "GetLastFolderName", "/a/b/", "b"},
        {GetLastFolderName, "GetLastFolderName", "name/", ""},
        {GetLastFolderName, "GetLastFolderName", "name", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.routine(c.in), c.out) << c.name << "(" << c.in << ")";

    EXPECT_EQ(StripPrefixIgnoreCase("HTTP://host", "http://"), "host");
    EXPECT_EQ(StripPrefixIgnoreCase("htt", "http://"), "htt");
    EXPECT_EQ(StripPrefixIgnoreCase("file://x", "http://"), "file://x");
}

TEST(Paths, ResolveRelativePathAgainstBaseFile) {
    struct Case {
        const char *base, *link, *expected;
    };
    const Case cases[] = {
        {"/site/dir/page.htm", "../img/a.gif", "/site/img/a.gif"},
        {"/site/dir/page.htm", "/img/a.gif", "/img/a.gif"},
        {"/site/dir/page.htm", "../../../../a.gif", "/a.gif"},  // never above the root
        {"/site/dir/page.htm", "/other/x.htm", "/other/x.htm"},
        {"/site/dir/page.htm", "./a//b/./c.htm", "/site/dir/a/b/c.htm"},
        {"/site/dir/page.htm", "img/", "/site/dir/img"},
        {"/site/dir/page.htm", "", "/site/dir"},
        {"page.htm", "x.htm", "/x.htm"},  // a base without folder stands at the root
        {"", "x.htm", "/x.htm"},
        {"dir/page.htm", "../x.htm", "dir/../x.htm"},  // a relative result is left as joined
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveRelativePath(c.base, c.link), c.expected) << c.base << " + " << c.link;
}

TEST(Paths, ExpandPathFromNeverMovesTheCurrentFolder) {
    vorlan::test::ScopedIsolation iso;
    const AnsiString root = platform::NativeToAnsiPath(iso.Root().string());
    std::filesystem::create_directories(iso.Root() / "a" / "b");
    const auto before = std::filesystem::current_path();

    EXPECT_EQ(ExpandPathFrom("../x.htm", root + "/a/b"), root + "/a/x.htm");
    EXPECT_EQ(ExpandPathFrom("c/", root + "/a/"), root + "/a/c/");
    EXPECT_EQ(ExpandPathFrom("/srv/./y/../z.htm", root + "/a"), "/srv/z.htm");
    EXPECT_EQ(ExpandPathFrom("x.htm", root + "/missing"), "x.htm");
    EXPECT_EQ(ExpandPathFrom("x.htm", ""), "x.htm");
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(Paths, MakeRelativePath) {
    struct Case {
        const char *base, *target;
        bool ignoreCase;
        const char* expected;
    };
    const Case cases[] = {
        {"/site/a/page.htm", "/site/img/x.png", false, "../img/x.png"},
        {"/site/a/page.htm", "/site/a/x.png", false, "x.png"},
        {"/site/a/page.htm", "/site/ab/x.png", false, "../ab/x.png"},
        {"/home/u/site/p.htm", "/srv/y.htm", false, "../../../srv/y.htm"},
        {"/Site/a.htm", "/site/b/c.htm", false, "../site/b/c.htm"},
        {"/Site/a.htm", "/site/b/c.htm", true, "b/c.htm"},
        {"/a/b.htm", "/a/b.htm.bak", false, "/a/b.htm.bak"},  // one begins the other
        {"a/b.htm", "/c/d.htm", false, "/c/d.htm"},           // nothing in common
        {"/dir/index.htm", "/dir/sub/a?x=/y", false, "sub/a?x=/y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeRelativePath(c.base, c.target, c.ignoreCase), c.expected) << c.base << " -> " << c.target;
}

TEST_F(DocLinks, ResolveLinkToLocalPath) {
    const AnsiString local = "/site/dir/page.htm";
    const AnsiString untitled = Ansi(u"[bez_nazwy]");
    const AnsiString remote = "ftp://host/site/page.htm";
    struct Case {
        const char* link;
        const AnsiString& document;
        const char* expected;
    };
    const Case cases[] = {
        {"file:///srv/a/b.htm", remote, "/srv/a/b.htm"},
        {"FILE:///srv/a/b.htm", untitled, "/srv/a/b.htm"},
        {"file://srv/a.htm", local, "/srv/a.htm"},
        {"http://example.com/x.htm", local, ""},
        {"ftp://host/site/x.htm", local, ""},
        {"mailto:jan@example.com", local, "/site/dir/mailto:jan@example.com"},
        {"   ", local, ""},
        {"", local, ""},
        {"img/a.gif", untitled, ""},
        {"img/a.gif", remote, ""},
        {"img/a.gif", local, "/site/dir/img/a.gif"},
        {"page.htm?x=1#a", local, "/site/dir/page.htm?x=1#a"},
        // From the root: an absolute local path, except in a server's document.
        {"/img/a.gif", local, "/img/a.gif"},
        {"/img/../a.gif", untitled, "/a.gif"},
        {"/img/a.gif", remote, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveLinkToLocalPath(c.link, c.document), c.expected) << c.link << " in " << c.document;
}

TEST_F(DocLinks, ResolveDocLinkUsesTheActiveDocument) {
    EXPECT_EQ(ResolveDocLinkToPath("a.gif"), "");
    env->document = "/site/page.htm";
    EXPECT_EQ(ResolveDocLinkToPath("img/a.gif"), "/site/img/a.gif");
}

TEST_F(DocLinks, SiteRootLinksResolveAgainstTheProjectRoot) {
    env->projects = {{"/projects/site/", {}}};
    struct Case {
        const char *link, *document, *expected;
    };
    const Case cases[] = {
        {"/img/a.gif", "/projects/site/dir/page.htm", "/projects/site/img/a.gif"},
        {"//img/a.gif", "/projects/site/dir/page.htm", "/projects/site/img/a.gif"},
        {"/img/a.gif", "/other/dir/page.htm", "/other/dir/img/a.gif"},
        {"../img/a.gif", "/projects/site/dir/page.htm", "/projects/site/img/a.gif"},
        {"/", "/projects/site/dir/page.htm", "/projects/site/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveProjectLink(c.link, c.document), c.expected) << c.link << " in " << c.document;
}

TEST_F(DocLinks, ActiveDocumentFolderFallsBackToTheFolderTree) {
    env->shellFolder = "/home/u/www";
    EXPECT_EQ(GetActiveDocFolder(), "/home/u/www/");
    env->document = Ansi(u"[bez_nazwy]");
    EXPECT_EQ(GetActiveDocFolder(), "/home/u/www/");
    env->document = "sftp://host/site/a.htm";
    EXPECT_EQ(GetActiveDocFolder(), "/home/u/www/");
    env->document = "/site/dir/a.htm";
    EXPECT_EQ(GetActiveDocFolder(), "/site/dir/");
    env->shellFolder.clear();
    env->document.reset();
    EXPECT_EQ(GetShellTreeFolder(), "");
}

// Files that exist, so that the long forms are the real ones.
class DocLinksOnDisk : public DocLinks {
protected:
    void SetUp() override {
        DocLinks::SetUp();
        root = platform::NativeToAnsiPath(iso.Root().string()) + "/site";
        for (const char* name : {"a/page.htm", "a/Photo.JPG", "img/Logo.PNG"})
            vorlan::test::WriteFileBytes(iso.Root() / "site" / name, "x");
    }
    vorlan::test::ScopedIsolation iso;
    AnsiString root;
};

TEST_F(DocLinksOnDisk, RelativeFilePath) {
    EXPECT_EQ(MakeRelativeFilePath(root + "/a/page.htm", root + "/a/Photo.JPG"), "photo.jpg");
    EXPECT_EQ(MakeRelativeFilePath(root + "/a/page.htm", root + "/img/Logo.PNG"), "../img/logo.png");
    // The same file named two ways is the file's own name.
    EXPECT_EQ(MakeRelativeFilePath(root + "/a/page.htm", root + "/img/../a/./page.htm"), "page.htm");
    EXPECT_EQ(MakeRelativeFilePath("", root + "/a/Photo.JPG"), root + "/a/Photo.JPG");
    ScopedValue<bool> keepCase(Links_small_caps, false);
    EXPECT_EQ(MakeRelativeFilePath(root + "/a/page.htm", root + "/img/Logo.PNG"), "../img/Logo.PNG");
}

TEST_F(DocLinksOnDisk, LinkForLocalDocumentIsRelative) {
    env->document = root + "/a/page.htm";
    EXPECT_EQ(MakeLinkFromPath(root + "/img/Logo.PNG", true), "../img/logo.png");
    EXPECT_EQ(MakeLinkFromPath("ftp://jan:pw@host:21/x.htm", true), "ftp://host/x.htm");
    EXPECT_TRUE(env->notices.empty());
    // While the link base says "ABS" the path goes in whole, as a file URL.
    LinkBase = "ABS";
    EXPECT_EQ(MakeLinkFromPath(root + "/img/Logo.PNG", false), "file://" + root + "/img/Logo.PNG");
}

TEST_F(DocLinks, LinkWithoutSavedDocumentIsAbsolute) {
    const AnsiString notice = Ansi(
        u"Uwaga! Do dokumentu wstawiona zostanie ścieżka bezwzględna, ponieważ dokument nie został jeszcze "
        u"zapisany na dysku!\r\n\r\nŚcieżki bezwzględne nie będą poprawnie odczytywane po opublikowaniu strony "
        u"na serwerze!");
    // No document: the notice even for a remote target, which loses user and password.
    EXPECT_EQ(MakeLinkFromPath("ftp://jan:pw@host/x.htm", true), "ftp://host/x.htm");
    ASSERT_EQ(env->notices.size(), 1u);
    EXPECT_EQ(env->notices[0].first, "Informacja");
    EXPECT_EQ(env->notices[0].second, notice);
    EXPECT_EQ(MakeLinkFromPath("/home/u/x.htm", false), "file:///home/u/x.htm");
    EXPECT_EQ(env->notices.size(), 1u);

    env->document = Ansi(u"[bez_nazwy]");
    EXPECT_EQ(MakeLinkFromPath("https://host:443/x.htm", true), "https://host/x.htm");
    EXPECT_EQ(env->notices.size(), 1u);  // a remote target needs no notice here
    {
        ScopedValue<bool> plain(LocalLinksAsFileUrls, false);
        EXPECT_EQ(MakeLinkFromPath("/home/u/X.htm", true), "/home/u/X.htm");
    }
    EXPECT_EQ(env->notices.size(), 2u);
}

TEST_F(DocLinks, LinkInRemoteDocumentToSameServer) {
    env->document = "ftp://jan:pw@host/site/index.htm";
    struct Case {
        const char *target, *expected;
    };
    const Case cases[] = {
        {"ftp://jan:pw@host/site/img/a.gif", "img/a.gif"},
        {"ftp://jan:pw@HOST/site/img/a.gif", "img/a.gif"},
        {"ftp://jan:pw@host/site/index.htm", "index.htm"},
        {"ftp://jan:pw@host/other/b.htm", "../other/b.htm"},
        {"ftp://jan:other@host/site/img/a.gif", "ftp://host/site/img/a.gif"},
        {"ftp://jan:pw@host:2121/site/img/a.gif", "ftp://host:2121/site/img/a.gif"},
        {"ftps://jan:pw@host/site/img/a.gif", "ftps://host/site/img/a.gif"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeLinkFromPath(c.target, true), c.expected) << c.target;
    EXPECT_TRUE(env->notices.empty());

    // A site-root path between remote documents is never taken for a local file.
    env->document = "http://host";
    EXPECT_EQ(MakeLinkFromPath("http://host/img/a.gif", true), "/img/a.gif");
}

TEST_F(DocLinks, LocalFileInRemoteDocumentGoesThroughPublishingEntries) {
    env->document = "ftp://jan:pw@host/www/blog/index.htm";
    const AnsiString noProject = Ansi(
        u"Uwaga! Do dokumentu wstawiona zostanie ścieżka lokalna!\r\n\r\nAby móc prawidłowo wstawiać ścieżki do "
        u"plików lokalnych do dokumentów otwartych z serwera, uaktywnij projekt, a następnie przypisz do niego "
        u"odpowiednie ustawienia publikowania.");
    const AnsiString noMapping = Ansi(
        u"Uwaga! Do dokumentu wstawiona zostanie ścieżka lokalna!\r\n\r\nAby móc prawidłowo wstawiać ścieżki do "
        u"plików lokalnych do dokumentów otwartych z serwera, musisz przypisać do projektu odpowiednie ustawienia "
        u"publikowania.");

    EXPECT_EQ(MakeLinkFromPath("/p/one/img/a.gif", false), "file:///p/one/img/a.gif");
    ASSERT_EQ(env->notices.size(), 1u);
    EXPECT_EQ(env->notices[0].second, noProject);

    servers->byName["Live"] = {"Live", "HOST", 21, "jan", "pw", false, false, {}};
    servers->byName["OtherPassword"] = {"OtherPassword", "host", 21, "jan", "old", false, false, {}};
    env->projects = {
        {"/p/one/", {{"/img", "OtherPassword", "/www/blog/pictures"}}},
        {"/p/two/", {{"/", "Missing", "/"}, {"/pages", "Live", "/www/"}, {"/", "Live", "/www/blog/"}}},
    };
    env->activeProject = 0;
    env->notices.clear();
    struct Case {
        const char *target, *expected;
    };
    const Case cases[] = {
        // The active project maps nothing (its server's password differs); the second
        // project's first matching entry decides.
        {"/p/two/pages/about.htm", "../about.htm"},
        {"/p/two/img/a.gif", "img/a.gif"},
        {"/p/two/index.htm", "index.htm"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeLinkFromPath(c.target, false), c.expected) << c.target;
    EXPECT_TRUE(env->notices.empty());

    EXPECT_EQ(MakeLinkFromPath("/elsewhere/x.htm", false), "file:///elsewhere/x.htm");
    ASSERT_EQ(env->notices.size(), 1u);
    EXPECT_EQ(env->notices[0].second, noMapping);
}

TEST(Paths, DefaultEnvironmentHasNoDocument) {
    SetLinkEnvironment(nullptr);
    EXPECT_FALSE(GetLinkEnvironment()->ActiveDocumentName());
    EXPECT_EQ(ResolveDocLinkToPath("x.htm"), "");
    EXPECT_EQ(GetActiveDocFolder(), "");
}

} // namespace
} // namespace foundation
