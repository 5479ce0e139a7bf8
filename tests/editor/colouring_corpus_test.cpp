// The shipped schemes on a corpus of real code installed from Debian packages (PHP libraries,
// JavaScript and CSS of libjs-* packages; scripts/install-deps): every file is coloured
// without a crash, and hardly a byte that Scintilla's lexer calls code is coloured as
// comment by us. A comment that does not close where it should turns the rest of a file
// into comment: the share of such bytes is what this measures.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Qsci/qscilexer.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qsciscintilla.h>

#include "common/isolated_env.h"
#include "editor/syntax/syntax_parser.h"
#include "platform/locations.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using Sci = QsciScintillaBase;

// Above this share of Scintilla's code bytes coloured as comment, a file counts as wrongly
// coloured. Real differences between two lexers stay far below it (a "#" in a PHP string,
// a regular expression Scintilla reads as division); a comment left open does not.
constexpr double kMaxCommentShare = 0.005;

struct Kind {
    const char* extension;
    const char* scheme;
};
constexpr Kind kKinds[] = {{".php", "HTML+PHP extended"}, {".js", "JavaScript"}, {".css", "CSS"}};

// The corpus folders and the packages that fill them.
struct Root {
    const char* folder;
    const char* packages;
};
constexpr Root kRoots[] = {{"/usr/share/php", "php-htmlpurifier php-getid3 php-phpseclib"},
                           {"/usr/share/javascript", "libjs-jquery libjs-jquery-ui libjs-bootstrap4 libjs-underscore"}};

std::vector<fs::path> CorpusFiles(const Root& root) {
    std::vector<fs::path> files;
    std::set<fs::path> seen;
    std::error_code ec;
    fs::recursive_directory_iterator it(root.folder, fs::directory_options::follow_directory_symlink, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = it->path().extension().string();
        if (std::none_of(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) { return ext == k.extension; })) continue;
        const fs::path real = fs::canonical(it->path(), ec);
        if (!ec && seen.insert(real).second) files.push_back(real);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Scintilla's style per byte, and which of the lexer's styles are comments.
class ScintillaStyles {
public:
    ScintillaStyles() { editor_.SendScintilla(Sci::SCI_SETCODEPAGE, 0UL); }

    std::vector<bool> CommentBytes(const std::string& text, const std::string& extension) {
        QsciLexer* lexer = extension == ".php" ? static_cast<QsciLexer*>(&html_)
                           : extension == ".css" ? static_cast<QsciLexer*>(&css_)
                                                 : static_cast<QsciLexer*>(&js_);
        if (editor_.lexer() != lexer) editor_.setLexer(lexer);
        editor_.SendScintilla(Sci::SCI_SETTEXT, text.c_str());
        editor_.SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
        std::map<int, bool> isComment;
        std::vector<bool> comment(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int style = static_cast<int>(editor_.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(i)));
            auto found = isComment.find(style);
            if (found == isComment.end()) {
                // Documentation keywords ("@param") are part of their comment.
                const QString what = lexer->description(style);
                found = isComment.emplace(style, what.contains("comment", Qt::CaseInsensitive) ||
                                                     what.contains("doc", Qt::CaseInsensitive)).first;
            }
            comment[i] = found->second;
        }
        return comment;
    }

private:
    QsciScintilla editor_;
    QsciLexerHTML html_;
    QsciLexerJavaScript js_;
    QsciLexerCSS css_;
};

// Our attribute per byte, line by line with the states carried over.
std::vector<bool> OwnCommentBytes(TSyntaxParser& parser, const std::string& text) {
    std::vector<bool> commentFont(256);
    for (const TAttrItem& a : parser.SyntaxScheme().FontTable) {
        const std::string id = AnsiLowerCase(a.GlobalAttrID);
        if (a.FontID >= 0 && a.FontID < 256 && id.find("comment") != std::string::npos) commentFont[a.FontID] = true;
    }
    std::vector<bool> comment(text.size());
    std::int32_t state = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::size_t lineEnd = end;
        if (lineEnd > from && text[lineEnd - 1] == '\r') --lineEnd;
        const std::string line = text.substr(from, lineEnd - from);
        if (!line.empty()) {
            std::string attributes;
            parser.InitColorBuffer(0, line, attributes);
            state = parser.ParseLine(line, state, attributes);
            for (std::size_t i = 0; i < line.size() && i < attributes.size(); ++i)
                comment[from + i] = commentFont[static_cast<unsigned char>(attributes[i])];
        }
        from = end + 1;
    }
    return comment;
}

TEST(ColouringCorpus, RealCodeIsNotColouredAsComment) {
    std::map<std::string, TSyntaxParser> parsers;
    for (const Kind& k : kKinds) {
        parsers[k.extension].SyntaxScheme().LoadFromFile(
            (platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / (std::string(k.scheme) + ".sch")).string());
    }
    ScintillaStyles scintilla;
    std::map<std::string, int> filesPerKind;
    std::vector<std::pair<double, std::string>> wrong;
    double worst = 0;
    std::string worstFile;
    for (const Root& root : kRoots) {
        const std::vector<fs::path> files = CorpusFiles(root);
        ASSERT_GE(files.size(), 20u) << "the corpus under " << root.folder << " is missing: install " << root.packages
                                     << " (scripts/install-deps)";
        for (const fs::path& file : files) {
            const std::string ext = file.extension().string();
            const std::string text = vorlan::test::ReadFileBytes(file);
            ++filesPerKind[ext];
            const std::vector<bool> theirs = scintilla.CommentBytes(text, ext);
            const std::vector<bool> ours = OwnCommentBytes(parsers[ext], text);
            std::size_t code = 0, commented = 0;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (static_cast<unsigned char>(text[i]) <= ' ' || theirs[i]) continue;
                ++code;
                if (ours[i]) ++commented;
            }
            const double share = code ? static_cast<double>(commented) / static_cast<double>(code) : 0.0;
            if (share > worst) {
                worst = share;
                worstFile = file.string();
            }
            if (share > kMaxCommentShare) wrong.emplace_back(share, file.string());
        }
    }
    for (const Kind& k : kKinds) EXPECT_GT(filesPerKind[k.extension], 0) << "no " << k.extension << " file in the corpus";
    std::sort(wrong.rbegin(), wrong.rend());
    std::ostringstream list;
    for (const auto& [share, file] : wrong) list << "\n  " << static_cast<int>(share * 1000) / 10.0 << "% " << file;
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " files have code coloured as comment:" << list.str();
    RecordProperty("worst_comment_share", std::to_string(worst) + " " + worstFile);
}

} // namespace
} // namespace editor
