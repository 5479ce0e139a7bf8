// Formatter presets as INI files: the HTML preset keeps its global values in the section
// "___html__general__", the default tag setting in "___html__def_tag__" and each tag
// setting in a section named by the tag, in list order (other "___" sections are not
// tags); CSS and Tidy presets hold one section each.
#include "tools/formatting_presets.h"

#include <algorithm>
#include <filesystem>

#include "foundation/files.h"
#include "foundation/mem_ini_file.h"
#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"

namespace tools {

using foundation::TMyMemIniFile;

namespace {

constexpr const char* kGlobal = "___html__general__";
constexpr const char* kDefaultTag = "___html__def_tag__";
constexpr const char* kCss = "Css";
constexpr const char* kTidy = "Tidy";

std::vector<AnsiString> ListNames(const AnsiString& folder, std::string_view ext) {
    std::vector<AnsiString> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(std::filesystem::path(platform::AnsiToNativePath(folder)), ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const AnsiString name = platform::NativeToAnsiPath(it->path().filename().string());
        if (name.size() > ext.size() && name.ends_with(ext)) names.push_back(name.substr(0, name.size() - ext.size()));
    }
    std::sort(names.begin(), names.end(), [](const AnsiString& a, const AnsiString& b) {
        return language::UpperText(a) < language::UpperText(b);
    });
    return names;
}

// A choice stored as 0..2: any other number leaves the value as it was.
int ReadChoice(TMyMemIniFile& ini, const char* section, const char* key, int current) {
    const int value = ini.ReadInteger(section, key, current);
    return value >= 0 && value <= 2 ? value : current;
}

bool DeleteFile(const AnsiString& path) {
    std::error_code ec;
    return std::filesystem::remove(std::filesystem::path(platform::AnsiToNativePath(path)), ec);
}

void RenameFile(const AnsiString& from, const AnsiString& to) {
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(platform::AnsiToNativePath(from)),
                            std::filesystem::path(platform::AnsiToNativePath(to)), ec);
}

void ClearFile(TMyMemIniFile& ini) {
    std::vector<AnsiString> sections;
    ini.ReadSections(sections);
    for (const AnsiString& s : sections) ini.EraseSection(s);
}

THtmlTagSetting ReadTag(TMyMemIniFile& ini, const AnsiString& section) {
    THtmlTagSetting t;
    t.Name = section;
    t.PreserveExistingSpacing = ini.ReadBool(section, "PreserveExistingSpacing", true);
    t.Opening_EmptyLinesBefore = ini.ReadInteger(section, "Opening_EmptyLinesBefore", -1);
    t.Opening_EmptyLinesAfter = ini.ReadInteger(section, "Opening_EmptyLinesAfter", -1);
    t.Closing_EmptyLinesBefore = ini.ReadInteger(section, "Closing_EmptyLinesBefore", -1);
    t.Closing_EmptyLinesAfter = ini.ReadInteger(section, "Closing_EmptyLinesAfter", -1);
    t.IndentSize = ini.ReadBool(section, "IndentSize", false);
    t.PreserveTagContent = ini.ReadBool(section, "PreserveTagContent", false);
    t.RemoveTagFromDocument = ini.ReadBool(section, "RemoveTagFromDocument", false);
    t.RemoveOnlyClosingTagFromDocument = ini.ReadBool(section, "RemoveOnlyClosingTagFromDocument", false);
    return t;
}

void WriteTag(TMyMemIniFile& ini, const AnsiString& section, const THtmlTagSetting& t) {
    ini.WriteBool(section, "PreserveExistingSpacing", t.PreserveExistingSpacing);
    ini.WriteInteger(section, "Opening_EmptyLinesBefore", t.Opening_EmptyLinesBefore);
    ini.WriteInteger(section, "Opening_EmptyLinesAfter", t.Opening_EmptyLinesAfter);
    ini.WriteInteger(section, "Closing_EmptyLinesBefore", t.Closing_EmptyLinesBefore);
    ini.WriteInteger(section, "Closing_EmptyLinesAfter", t.Closing_EmptyLinesAfter);
    ini.WriteBool(section, "IndentSize", t.IndentSize);
    ini.WriteBool(section, "PreserveTagContent", t.PreserveTagContent);
    ini.WriteBool(section, "RemoveTagFromDocument", t.RemoveTagFromDocument);
    ini.WriteBool(section, "RemoveOnlyClosingTagFromDocument", t.RemoveOnlyClosingTagFromDocument);
}

AnsiString YesNo(bool b) { return b ? "yes" : "no"; }

} // namespace

void TTidyOptions::WriteTidyConfig(std::vector<AnsiString>& lines) const {
    lines.push_back("tidy-mark: no");
    lines.push_back("wrap: " + std::to_string(std::max(Wrap, 0)));
    lines.push_back("wrap-attributes: " + YesNo(Wrap_Attributes));
    lines.push_back("wrap-script-literals: " + YesNo(Wrap_Script_Literals));
    lines.push_back("wrap-asp: " + YesNo(Wrap_Asp));
    lines.push_back("wrap-jste: " + YesNo(Wrap_Jste));
    lines.push_back("wrap-php: " + YesNo(Wrap_Php));
    lines.push_back("literal-attributes: " + YesNo(Literal_Attributes));
    lines.push_back("tab-size: " + std::to_string(Tab_Size));
    lines.push_back(Indent == 1 ? "indent: yes" : Indent == 2 ? "indent: auto" : "indent: no");
    lines.push_back("indent-spaces: " + std::to_string(Indent_Spaces));
    lines.push_back("indent-attributes: " + YesNo(Indent_Attributes));
    // The Tidy of this system knows the option by its newer name.
    lines.push_back("omit-optional-tags: " + YesNo(Hide_Endtags));
    lines.push_back("input-xml: " + YesNo(Input_Xml));
    lines.push_back("output-xml: " + YesNo(Output_Xml));
    lines.push_back("add-xml-decl: " + YesNo(Add_Xml_Decl));
    lines.push_back("output-xhtml: " + YesNo(Output_Xhtml));
    switch (Doctype) {
    case 0: lines.push_back("doctype: omit"); break;
    case 2: lines.push_back("doctype: strict"); break;
    case 3: lines.push_back("doctype: loose"); break;
    case 4:
        if (!Doctype_Fpi.empty()) lines.push_back("doctype: \"" + Doctype_Fpi + "\"");
        break;
    default: lines.push_back("doctype: auto"); break;
    }
    lines.push_back("numeric-entities: " + YesNo(Numeric_Entities));
    lines.push_back("quote-marks: " + YesNo(Quote_Marks));
    lines.push_back("quote-nbsp: " + YesNo(Quote_Nbsp));
    lines.push_back("quote-ampersand: " + YesNo(Quote_Ampersand));
    lines.push_back("assume-xml-procins: " + YesNo(Assume_Xml_Procins));
    lines.push_back("fix-backslash: " + YesNo(Fix_Backslash));
    lines.push_back("break-before-br: " + YesNo(Break_Before_Br));
    lines.push_back("uppercase-tags: " + YesNo(Uppercase_Tags));
    lines.push_back("uppercase-attributes: " + YesNo(Uppercase_Attributes));
    lines.push_back("word-2000: " + YesNo(Word_2000));
    lines.push_back("clean: " + YesNo(Clean));
    lines.push_back("logical-emphasis: " + YesNo(Logical_Emphasis));
    lines.push_back("drop-empty-paras: " + YesNo(Drop_empty_paras));
    // Font tags have no option of their own any more ("clean" turns them into styles).
    lines.push_back("enclose-text: " + YesNo(Enclose_text));
    lines.push_back("enclose-block-text: " + YesNo(Enclose_block_text));
    lines.push_back("fix-bad-comments: " + YesNo(Fix_bad_comments));
    lines.push_back("add-xml-space: " + YesNo(Add_xml_space));
    if (!Alt_text.empty()) lines.push_back("alt-text: \"" + Alt_text + "\"");
    lines.push_back("keep-time: no");
    lines.push_back("new-empty-tags: " + foundation::ReadSettingString("Tidy", "NewEmptyTags", ""));
    lines.push_back("new-inline-tags: " + foundation::ReadSettingString("Tidy", "NewInlineTags", ""));
    lines.push_back("new-blocklevel-tags: " + foundation::ReadSettingString("Tidy", "NewBlocklevelTags", ""));
    lines.push_back("new-pre-tags: " + foundation::ReadSettingString("Tidy", "NewPreTags", ""));
}

AnsiString TFormattingPresets::HtmlFolder() { return foundation::UserDataFolder + "Settings/Formatter/Html/"; }
AnsiString TFormattingPresets::CssFolder() { return foundation::UserDataFolder + "Settings/Formatter/Css/"; }
AnsiString TFormattingPresets::TidyFolder() { return foundation::UserDataFolder + "Settings/Formatter/Tidy/"; }

std::vector<AnsiString> TFormattingPresets::ListHtmlPresets() { return ListNames(HtmlFolder(), ".htp"); }
std::vector<AnsiString> TFormattingPresets::ListCssPresets() { return ListNames(CssFolder(), ".csp"); }
std::vector<AnsiString> TFormattingPresets::ListTidyPresets() { return ListNames(TidyFolder(), ".tip"); }

THtmlFormatterSettings TFormattingPresets::ReadHtmlPresetFile(const AnsiString& path) {
    TMyMemIniFile ini(path);
    THtmlFormatterSettings s;
    s.PreserveTagFormatting = ini.ReadBool(kGlobal, "PreserveTagFormatting", true);
    s.TagCase = ReadChoice(ini, kGlobal, "TagCase", s.TagCase);
    s.SingleIndentSize = ini.ReadInteger(kGlobal, "SingleIndentSize", 4);
    s.SingleIndentInTabs = ini.ReadBool(kGlobal, "SingleIndentInTabs", false);
    s.DefaultTag = ReadTag(ini, kDefaultTag);
    s.DefaultTag.Name.clear();
    std::vector<AnsiString> sections;
    ini.ReadSections(sections);
    for (const AnsiString& section : sections)
        if (section.rfind("___", 0) != 0) s.Tags.push_back(ReadTag(ini, section));
    return s;
}

void TFormattingPresets::WriteHtmlPresetFile(const AnsiString& path, const THtmlFormatterSettings& preset) {
    TMyMemIniFile ini(path);
    ClearFile(ini);
    ini.WriteBool(kGlobal, "PreserveTagFormatting", preset.PreserveTagFormatting);
    ini.WriteInteger(kGlobal, "TagCase", preset.TagCase);
    ini.WriteInteger(kGlobal, "SingleIndentSize", preset.SingleIndentSize);
    ini.WriteBool(kGlobal, "SingleIndentInTabs", preset.SingleIndentInTabs);
    WriteTag(ini, kDefaultTag, preset.DefaultTag);
    for (const THtmlTagSetting& t : preset.Tags) WriteTag(ini, t.Name, t);
    ini.UpdateFile();
}

language::CssFormatOptions TFormattingPresets::ReadCssPresetFile(const AnsiString& path) {
    TMyMemIniFile ini(path);
    language::CssFormatOptions o;
    o.SelectorCase = ReadChoice(ini, kCss, "SelectorCase", o.SelectorCase);
    o.SelectorOrderAlpha = ini.ReadBool(kCss, "SelectorOrderAlpha", false);
    o.PropertyCase = ReadChoice(ini, kCss, "PropertyCase", o.PropertyCase);
    o.PropertyOrderAlpha = ini.ReadBool(kCss, "PropertyOrderAlpha", false);
    o.PropertiesInSingleLine = ini.ReadBool(kCss, "PropertiesInSingleLine", false);
    o.EmptyLineBetweenSelectors = ini.ReadBool(kCss, "EmptyLineBetweenSelectors", true);
    o.IndentSize = ini.ReadInteger(kCss, "IndentSize", 4);
    o.UseTabCharacter = ini.ReadBool(kCss, "UseTabCharacter", false);
    return o;
}

void TFormattingPresets::WriteCssPresetFile(const AnsiString& path, const language::CssFormatOptions& o) {
    TMyMemIniFile ini(path);
    ClearFile(ini);
    ini.WriteInteger(kCss, "SelectorCase", o.SelectorCase);
    ini.WriteBool(kCss, "SelectorOrderAlpha", o.SelectorOrderAlpha);
    ini.WriteInteger(kCss, "PropertyCase", o.PropertyCase);
    ini.WriteBool(kCss, "PropertyOrderAlpha", o.PropertyOrderAlpha);
    ini.WriteBool(kCss, "PropertiesInSingleLine", o.PropertiesInSingleLine);
    ini.WriteBool(kCss, "EmptyLineBetweenSelectors", o.EmptyLineBetweenSelectors);
    ini.WriteInteger(kCss, "IndentSize", o.IndentSize);
    ini.WriteBool(kCss, "UseTabCharacter", o.UseTabCharacter);
    ini.UpdateFile();
}

#define VORLAN_TIDY_BOOLS(X)                                                                                              \
    X(Wrap_Attributes) X(Wrap_Script_Literals) X(Wrap_Asp) X(Wrap_Jste) X(Wrap_Php) X(Literal_Attributes)               \
    X(Indent_Attributes) X(Hide_Endtags) X(Input_Xml) X(Output_Xml) X(Add_Xml_Decl) X(Output_Xhtml) X(Numeric_Entities) \
    X(Quote_Marks) X(Quote_Nbsp) X(Quote_Ampersand) X(Assume_Xml_Procins) X(Fix_Backslash) X(Break_Before_Br)          \
    X(Uppercase_Tags) X(Uppercase_Attributes) X(Word_2000) X(Clean) X(Logical_Emphasis) X(Drop_empty_paras)            \
    X(Drop_font_tags) X(Enclose_text) X(Enclose_block_text) X(Fix_bad_comments) X(Add_xml_space)

TTidyOptions TFormattingPresets::ReadTidyPresetFile(const AnsiString& path) {
    TMyMemIniFile ini(path);
    TTidyOptions o;
#define X(f) o.f = ini.ReadBool(kTidy, #f, o.f);
    VORLAN_TIDY_BOOLS(X)
#undef X
    o.Wrap = ini.ReadInteger(kTidy, "Wrap", o.Wrap);
    o.Tab_Size = ini.ReadInteger(kTidy, "Tab_Size", o.Tab_Size);
    o.Indent = ReadChoice(ini, kTidy, "Indent", o.Indent);
    o.Indent_Spaces = ini.ReadInteger(kTidy, "Indent_Spaces", o.Indent_Spaces);
    if (const int doctype = ini.ReadInteger(kTidy, "Doctype", o.Doctype); doctype >= 0 && doctype <= 4) o.Doctype = doctype;
    o.Doctype_Fpi = ini.ReadString(kTidy, "Doctype_Fpi", "");
    o.Alt_text = ini.ReadString(kTidy, "Alt_text", "");
    return o;
}

void TFormattingPresets::WriteTidyPresetFile(const AnsiString& path, const TTidyOptions& o) {
    TMyMemIniFile ini(path);
    ClearFile(ini);
#define X(f) ini.WriteBool(kTidy, #f, o.f);
    VORLAN_TIDY_BOOLS(X)
#undef X
    ini.WriteInteger(kTidy, "Wrap", o.Wrap);
    ini.WriteInteger(kTidy, "Tab_Size", o.Tab_Size);
    ini.WriteInteger(kTidy, "Indent", o.Indent);
    ini.WriteInteger(kTidy, "Indent_Spaces", o.Indent_Spaces);
    ini.WriteInteger(kTidy, "Doctype", o.Doctype);
    ini.WriteString(kTidy, "Doctype_Fpi", o.Doctype_Fpi);
    ini.WriteString(kTidy, "Alt_text", o.Alt_text);
    ini.UpdateFile();
}

std::unique_ptr<THtmlFormatterSettings> TFormattingPresets::LoadHtmlPreset(const AnsiString& name) {
    const AnsiString path = HtmlFolder() + name + ".htp";
    if (!foundation::FileExistsSafe(path)) return nullptr;
    return std::make_unique<THtmlFormatterSettings>(ReadHtmlPresetFile(path));
}

std::unique_ptr<language::CssFormatOptions> TFormattingPresets::LoadCssPreset(const AnsiString& name) {
    const AnsiString path = CssFolder() + name + ".csp";
    if (!foundation::FileExistsSafe(path)) return nullptr;
    return std::make_unique<language::CssFormatOptions>(ReadCssPresetFile(path));
}

std::unique_ptr<TTidyOptions> TFormattingPresets::LoadTidyPreset(const AnsiString& name) {
    const AnsiString path = TidyFolder() + name + ".tip";
    if (!foundation::FileExistsSafe(path)) return nullptr;
    return std::make_unique<TTidyOptions>(ReadTidyPresetFile(path));
}

void TFormattingPresets::SaveHtmlPreset(const AnsiString& name, const THtmlFormatterSettings& preset) {
    WriteHtmlPresetFile(HtmlFolder() + name + ".htp", preset);
}

void TFormattingPresets::SaveCssPreset(const AnsiString& name, const language::CssFormatOptions& preset) {
    WriteCssPresetFile(CssFolder() + name + ".csp", preset);
}

void TFormattingPresets::SaveTidyPreset(const AnsiString& name, const TTidyOptions& preset) {
    WriteTidyPresetFile(TidyFolder() + name + ".tip", preset);
}

bool TFormattingPresets::DeleteHtmlPreset(const AnsiString& name) { return DeleteFile(HtmlFolder() + name + ".htp"); }
bool TFormattingPresets::DeleteCssPreset(const AnsiString& name) { return DeleteFile(CssFolder() + name + ".csp"); }
bool TFormattingPresets::DeleteTidyPreset(const AnsiString& name) { return DeleteFile(TidyFolder() + name + ".tip"); }

void TFormattingPresets::RenameHtmlPreset(const AnsiString& oldName, const AnsiString& newName) {
    RenameFile(HtmlFolder() + oldName + ".htp", HtmlFolder() + newName + ".htp");
}
void TFormattingPresets::RenameCssPreset(const AnsiString& oldName, const AnsiString& newName) {
    RenameFile(CssFolder() + oldName + ".csp", CssFolder() + newName + ".csp");
}
void TFormattingPresets::RenameTidyPreset(const AnsiString& oldName, const AnsiString& newName) {
    RenameFile(TidyFolder() + oldName + ".tip", TidyFolder() + newName + ".tip");
}

void SetDesignViewTidyOptions(TTidyOptions& o) {
#define X(f) o.f = false;
    VORLAN_TIDY_BOOLS(X)
#undef X
    o.Wrap = 500;
    o.Indent = 2;
    o.Indent_Spaces = 2;
    o.Tab_Size = 4;
    o.Doctype = 1;
    o.Doctype_Fpi.clear();
    o.Alt_text.clear();
    o.Quote_Nbsp = o.Quote_Ampersand = o.Fix_Backslash = o.Drop_empty_paras = o.Fix_bad_comments = true;
}

language::CssFormatOptions NewCssPreset() {
    language::CssFormatOptions o;
    o.SelectorCase = 0;
    o.SelectorOrderAlpha = false;
    o.PropertyCase = 0;
    o.PropertyOrderAlpha = false;
    o.PropertiesInSingleLine = false;
    o.EmptyLineBetweenSelectors = false;
    o.IndentSize = 0;
    o.UseTabCharacter = false;
    return o;
}

} // namespace tools
