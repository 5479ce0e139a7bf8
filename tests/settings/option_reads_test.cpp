// Every option that a settings dialog offers must be read by the program somewhere else
// than in the dialogs and in the code that loads and saves the settings: an option that
// nothing reads is a box the user ticks for nothing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/global_options.h"
#include "settings/assistance_settings.h"
#include "settings/editor_settings.h"
#include "settings/program_settings.h"

namespace {

namespace fs = std::filesystem;

// Options known to be read nowhere yet, each with why it is allowed for now.
const std::map<std::string, std::string> kNotReadYet = {
    // Without an effect on this system: a document opens with every character outside the
    // code page kept as a reference (nothing is ever replaced by a question mark), so there
    // is no conversion left for the option to switch off.
    {"Main/Entities", "opening always keeps characters outside the code page as references"},
    // The Tab key follows the stop text itself ("4" a width, "9,17" points); the option only
    // says which of the dialog's two controls writes that text.
    {"Editor/UseTabStopsInsteadOfSpacesInTabs", "the stop text carries its own form"},
};

// Settings pages built as widgets by the subsystem whose options they offer (the network
// settings and the database page inside them): every value such a page stores is an option.
const char* const kWidgetPages[] = {"remote/ui/settings_net_ftp.cpp", "database/ui/db_server_dialog.cpp"};

// Files whose mention of an option is no use of it: the dialogs and their forms, and the
// options' declaration, load and save.
bool IsSettingsCode(const fs::path& relative) {
    const std::string p = relative.generic_string();
    for (const char* page : kWidgetPages)
        if (p == page) return true;
    return p.starts_with("settings/") || p == "foundation/global_options.h" || p == "foundation/global_options.cpp" ||
           p == "editor/view/editor_store_options.h";
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// `word` as a whole identifier (or, quoted, as a literal) somewhere in `text`.
bool Mentions(const std::string& text, const std::string& word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool before = at == 0 || !IsWordChar(text[at - 1]) || word.front() == '"';
        const size_t end = at + word.size();
        const bool after = end >= text.size() || !IsWordChar(text[end]) || word.back() == '"';
        if (before && after) return true;
    }
    return false;
}

// The variable behind each option's value name (they differ where the name cannot be one).
std::map<std::string, std::string> OptionVariables(const std::string& header) {
    std::map<std::string, std::string> variables;
    const std::regex plain(R"re(\bX\(\w+,\s*(\w+),)re");
    const std::regex named(R"re(\bXN\(\w+,\s*(\w+),\s*"([^"]+)")re");
    for (std::sregex_iterator it(header.begin(), header.end(), plain), end; it != end; ++it)
        variables[(*it)[1]] = (*it)[1];
    for (std::sregex_iterator it(header.begin(), header.end(), named), end; it != end; ++it)
        variables[(*it)[2]] = (*it)[1];
    return variables;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(SettingsOptionReads, EveryOfferedOptionIsReadOutsideTheSettingsCode) {
    const fs::path src = fs::path(VORLAN_SOURCE_DIR) / "src";
    std::vector<std::string> sources;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        if (IsSettingsCode(fs::relative(entry.path(), src))) continue;
        sources.push_back(ReadAll(entry.path()));
    }
    ASSERT_GT(sources.size(), 100u);
    const std::map<std::string, std::string> variables = OptionVariables(ReadAll(src / "foundation/global_options.h"));
    std::map<std::string, bool> inTable;  // "section/name" in lower case -> a global option
    for (const foundation::GlobalOption& o : foundation::GlobalOptionTable())
        inTable[Lower(std::string(o.section) + "/" + o.name)] = true;

    std::set<std::string> unread, offered;
    for (const settings::TSettingsForm& form :
         {settings::ProgramSettingsForm(), settings::EditorSettingsForm(), settings::AssistanceSettingsForm()}) {
        for (const settings::TControlRow& row : form.rows) {
            if (row.hidden || row.value.empty()) continue;
            const std::string key = row.section + "/" + row.value;
            if (!offered.insert(key).second) continue;
            // A global option is read through its variable; any other value by its name (the
            // editor's own options keep it as their variable's name).
            std::string word = row.value;
            if (inTable.count(Lower(key))) {
                const auto v = variables.find(row.value);
                ASSERT_NE(v, variables.end()) << key;
                word = v->second;
            }
            const bool read = std::any_of(sources.begin(), sources.end(), [&](const std::string& t) { return Mentions(t, word); });
            if (!read) unread.insert(key);
        }
    }
    ASSERT_GT(offered.size(), 200u);

    // The widget pages: the values their check boxes stand for and every value they write.
    const std::regex box(R"re(AddBool\([^;]*?"(\w+)",\s*(?:true|false)\))re");
    const std::regex write(R"re(WriteSetting(?:Bool|Integer|String|Protected)\(\s*"([^"]+)",\s*"(\w+)")re");
    size_t pageOptions = 0;
    for (const char* page : kWidgetPages) {
        const std::string text = ReadAll(src / page);
        std::set<std::pair<std::string, std::string>> values;
        for (std::sregex_iterator it(text.begin(), text.end(), box), end; it != end; ++it) values.insert({"Main", (*it)[1]});
        for (std::sregex_iterator it(text.begin(), text.end(), write), end; it != end; ++it)
            if (!std::string((*it)[1]).starts_with("Windows")) values.insert({(*it)[1], (*it)[2]});
        for (const auto& [section, value] : values) {
            const std::string key = section + "/" + value;
            ++pageOptions;
            if (!offered.insert(key).second) continue;
            // Read by its name, or, for a global option (which the store's writes keep in step),
            // through its variable.
            std::vector<std::string> words = {"\"" + value + "\""};
            if (inTable.count(Lower(key))) {
                const auto v = variables.find(value);
                ASSERT_NE(v, variables.end()) << key;
                words.push_back(v->second);
            }
            if (!std::any_of(sources.begin(), sources.end(), [&](const std::string& t) {
                    return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return Mentions(t, w); });
                }))
                unread.insert(key);
        }
    }
    ASSERT_GT(pageOptions, 40u);
    std::vector<std::string> faults;
    for (const std::string& key : unread)
        if (!kNotReadYet.count(key)) faults.push_back(key + " is offered but read nowhere");
    for (const auto& [key, reason] : kNotReadYet)
        if (offered.count(key) && !unread.count(key)) faults.push_back(key + " is read now: take it off the list");
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const std::string& f : faults) all += f + "\n";
        return all;
    }();
}

} // namespace
