#include "foundation/template_folders.h"

#include <cctype>

#include "foundation/user_data_folder.h"

namespace foundation {

namespace {

AnsiString TemplateFoldersLower(std::string_view s) {
    AnsiString out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

AnsiString WithSlash(AnsiString folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

} // namespace

AnsiString TemplatesRoot() { return WithSlash(UserDataFolder) + "Templates/"; }

AnsiString TemplateFolderCaption(std::string_view name) {
    static constexpr std::pair<std::string_view, const char*> kCaptions[] = {
        {"Templates", "Szablony"},
        {"Special", "Znaki specjalne"},
        {"Code", "Szablony kodu"},
        {"New", "Szablony nowych"},
        {"Pages", "Szablony stron"},
        {"Greek", "Alfabet grecki"},
        {"Cyrillic", "Cyrylica"},
        {"Decorative", "Dekoracyjne"},
        {"Letters", "Litery"},
        {"Chars", "Znaki"},
        {"Graphic", "Znaki graficzne"},
        {"Math", "Znaki matematyczne"},
    };
    for (const auto& [folder, caption] : kCaptions)
        if (folder == name) return caption;
    return {};
}

bool TranslateTemplateFolderNode(AnsiString& caption) {
    const AnsiString translated = TemplateFolderCaption(caption);
    if (translated.empty()) return false;
    caption = translated;
    return true;
}

bool IsPageTemplateNode(int level, std::string_view caption, const std::vector<AnsiString>& ancestors) {
    if (level < 4 || caption == "~vrltmp.htm" || ancestors.size() < 3) return false;
    return ancestors[2] == TemplateFolderCaption("Pages");
}

bool IsPageTemplatePath(std::string_view path) { return path.find("Templates/Pages") != std::string_view::npos; }

bool IsTemplateContentFile(std::string_view fileName) {
    const AnsiString lower = TemplateFoldersLower(fileName);
    if (lower == "license") return false;
    const size_t dot = lower.rfind('.');
    return !(dot != AnsiString::npos && lower.substr(dot) == ".md");
}

} // namespace foundation
