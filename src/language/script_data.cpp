// Script-language globals: reading and writing global records and their translations.
#include "language/script_data.h"

#include "foundation/files.h"
#include "foundation/mem_ini_file.h"
#include "language/lang_text.h"

namespace language {

AnsiString TScriptData::DefinitionFileName(const AnsiString& setName) { return LangDefsFileName(setName); }
AnsiString TScriptData::TranslationFileName(const AnsiString& setName) { return LangDefsTranslationFileName(setName); }

TScriptData::TScriptData(const AnsiString& setName) : name_(setName) {
    loaded_ = OpenLangDefsFiles(setName, ldf_, lang_);
}

TScriptData::~TScriptData() = default;

void TScriptData::GetGlobalNames(std::vector<AnsiString>& nonFunctions, std::vector<AnsiString>& functions) {
    if (ldf_) {
        std::vector<AnsiString> sections;
        ldf_->ReadSections(sections);
        for (const AnsiString& s : sections) {
            if (!StartsWithText(s, "global_")) continue;
            const bool function = UpperText(ldf_->ReadString(s, "kind", "")) == "FUNCTION";
            (function ? functions : nonFunctions).push_back(s.substr(7));
        }
    }
    SortIgnoreCase(nonFunctions);
    SortIgnoreCase(functions);
}

bool TScriptData::ReadGlobal(std::string_view name, TScriptDataGlobalInfo& info) {
    if (!ldf_) return false;
    const AnsiString section = "global_" + AnsiString(name);
    std::vector<AnsiString> lines;
    ldf_->ReadSectionValues(section, lines);
    if (lines.empty()) return false;
    info.Kind = UpperText(ldf_->ReadString(section, "kind", "property")) == "PROPERTY" ? 1 : 0;
    info.Arguments = ldf_->ReadString(section, "arguments", "");
    info.Description = ldf_->ReadString(section, "description", "");
    info.Type = ldf_->ReadString(section, "type", "");
    info.Support = ldf_->ReadString(section, "support", "");
    if (info.Description.empty() && lang_) info.Description = lang_->ReadString(name_, section, "");
    return true;
}

void TScriptData::WriteGlobal(std::string_view name, const TScriptDataGlobalInfo& info) {
    if (!ldf_) ldf_ = std::make_unique<foundation::TMyMemIniFile>(DefinitionFileName(name_));
    if (!lang_) lang_ = std::make_unique<foundation::TMyMemIniFile>(TranslationFileName(name_));
    const AnsiString section = "global_" + AnsiString(name);
    for (std::string_view v : {std::string_view(info.Arguments), std::string_view(info.Description),
                               std::string_view(info.Type), std::string_view(info.Support)})
        foundation::CheckIniWritable(section, "value", v);
    auto writeOrRemove = [&](const char* key, const AnsiString& v) {
        if (v.empty())
            ldf_->DeleteKey(section, key);
        else
            ldf_->WriteString(section, key, v);
    };
    ldf_->WriteString(section, "kind", info.Kind == 0 ? "function" : "property");
    writeOrRemove("arguments", info.Arguments);
    const AnsiString translation = lang_->ReadString(name_, section, "");
    writeOrRemove("description", info.Description == translation ? AnsiString() : info.Description);
    writeOrRemove("type", info.Type);
    writeOrRemove("support", info.Support);
    lang_->WriteString(name_, section, info.Description);
    lang_->UpdateFile();
}

void TScriptData::DeleteGlobal(std::string_view name) {
    if (ldf_) ldf_->EraseSection("global_" + AnsiString(name));
}

void TScriptData::Save() {
    if (!ldf_) ldf_ = std::make_unique<foundation::TMyMemIniFile>(DefinitionFileName(name_));
    ldf_->UpdateFile();
}

} // namespace language
