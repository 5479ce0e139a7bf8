#include "settings/tdf_reader.h"

#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/mem_ini_file.h"
#include "foundation/text_replace.h"
#include "language/tag_data.h"
#include "settings/definition_names.h"
#include "settings/dtd_parser.h"

namespace settings {

namespace {

constexpr std::string_view kElement = "element_";

bool StartsElement(std::string_view section) {
    return section.size() >= kElement.size() && SameTextNoCase(section.substr(0, kElement.size()), kElement);
}

} // namespace

TTagData::TTagData(const AnsiString& path) {
    if (!foundation::FileExistsSafe(path)) return;
    ini_ = std::make_unique<foundation::TMyMemIniFile>(path);
    loaded_ = true;
    preserveCase_ = TrimText(ini_->ReadString("info", "preserve-case", "0")) != "0" &&
                    !TrimText(ini_->ReadString("info", "preserve-case", "0")).empty();
}

TTagData::~TTagData() = default;

AnsiString TTagData::Convert(std::string_view name) const {
    if (preserveCase_) return AnsiString(name);
    return foundation::TagsLowerCase ? LowerText(name) : UpperText(name);
}

void TTagData::GetTagNames(std::vector<AnsiString>& list) {
    list.clear();
    if (!ini_) return;
    std::vector<AnsiString> sections;
    ini_->ReadSections(sections);
    for (const AnsiString& s : sections) {
        if (!StartsElement(s)) continue;
        const AnsiString rest = s.substr(kElement.size());
        if (rest.find('_') != AnsiString::npos) continue;
        list.push_back(Convert(rest));
    }
}

bool TTagData::SelectTag(std::string_view name) {
    tag_ = Convert(name);
    tagSection_.clear();
    if (!ini_) return false;
    std::vector<AnsiString> sections;
    ini_->ReadSections(sections);
    for (const AnsiString& s : sections) {
        if (!StartsElement(s)) continue;
        const AnsiString rest = s.substr(kElement.size());
        if (preserveCase_ ? rest.substr(0, 200) == tag_ : SameTextNoCase(rest, tag_)) {
            tagSection_ = s;
            return true;
        }
    }
    return false;
}

AnsiString TTagData::TagSection() const { return tagSection_.empty() ? AnsiString(kElement) + tag_ : tagSection_; }

AnsiString TTagData::Value(std::string_view key, std::string_view def) {
    return ini_ ? ini_->ReadString(TagSection(), key, def) : AnsiString(def);
}

AnsiString TTagData::Close() { return Value("close", "req"); }
AnsiString TTagData::Status() { return Value("status", "normal"); }
AnsiString TTagData::Description() { return Value("description", ""); }
AnsiString TTagData::Preview() { return Value("preview", ""); }
AnsiString TTagData::PreviewCss() { return Value("preview_css", ""); }
AnsiString TTagData::DocsFile() { return Value("docs_file", ""); }
AnsiString TTagData::Completion() { return Value("completion", ""); }
AnsiString TTagData::Context() { return Value("context", ""); }

void TTagData::GetAttributeNames(std::vector<AnsiString>& list) {
    list.clear();
    const AnsiString v = Value("attributes", "");
    if (v.empty()) return;
    for (const AnsiString& name : SplitText(v, ',')) list.push_back(Convert(name));
}

void TTagData::GetEventNames(std::vector<AnsiString>& list) {
    list.clear();
    const AnsiString v = Value("events", "");
    if (v.empty()) return;
    for (const AnsiString& name : SplitText(v, ',')) list.push_back(Convert(name));
}

std::unique_ptr<TTagAttr> TTagData::ReadAttribute(std::string_view name) {
    if (!ini_) return nullptr;
    AnsiString section = AnsiString(kElement) + tag_ + "_attribute_" + AnsiString(name);
    if (preserveCase_) {
        // The section must be spelled exactly as the tag and the attribute are.
        std::vector<AnsiString> sections;
        ini_->ReadSections(sections);
        bool found = false;
        const AnsiString wanted = "+" + tag_ + "+" + AnsiString(name);
        for (const AnsiString& s : sections) {
            if (!StartsElement(s)) continue;
            AnsiString key = "+" + s.substr(kElement.size());
            const size_t at = key.find("_attribute_");
            if (at == AnsiString::npos) continue;
            key.replace(at, 11, "+");
            if (key == wanted) {
                section = s;
                found = true;
                break;
            }
        }
        if (!found) return nullptr;
    }
    std::vector<AnsiString> lines;
    ini_->ReadSectionValues(section, lines);
    if (lines.empty()) return nullptr;
    auto a = std::make_unique<TTagAttr>();
    a->Name = AnsiString(name);
    a->Type = ini_->ReadString(section, "type", "");
    a->Status = ini_->ReadString(section, "status", "normal");
    AnsiString values = ini_->ReadString(section, "defvalues", "");
    foundation::ReplaceAllExact(values, "|", "\r\n");
    a->Values = values;
    a->Description = ini_->ReadString(section, "description", "");
    a->Required = ini_->ReadString(section, "required", "") == "1";
    AnsiString sep = ini_->ReadString(section, "multiple", "");
    for (char& c : sep)
        if (c == '_') c = ' ';
    a->Separator = sep;
    return a;
}

std::unique_ptr<TTagEvent> TTagData::ReadEvent(std::string_view name) {
    if (!ini_) return nullptr;
    const AnsiString section = AnsiString(kElement) + tag_ + "_event_" + AnsiString(name);
    std::vector<AnsiString> lines;
    ini_->ReadSectionValues(section, lines);
    if (lines.empty()) return nullptr;
    auto e = std::make_unique<TTagEvent>();
    e->Name = AnsiString(name);
    e->Description = ini_->ReadString(section, "description", "");
    return e;
}

namespace {

uint8_t StatusOf(std::string_view word) {
    const AnsiString w = UpperText(TrimText(word));
    if (w == "DEPR") return 1;
    if (w == "MSIE") return 3;
    if (w == "NN") return 4;
    return 0;
}

uint8_t TypeOf(std::string_view word, uint8_t def) {
    static const std::pair<const char*, uint8_t> kTypes[] = {
        {"BOOL", 0},  {"CLASSNAME", 3},    {"COLOR", 4},        {"DATETIME", 5}, {"ENUM", 6},
        {"FONT", 7},  {"ID", 8},           {"INTEGER", 10},     {"PATH", 19},    {"PATHIMG", 20},
        {"STYLE", 15}, {"TARGETWINDOW", 16}, {"TEXT", 17}};
    const AnsiString w = UpperText(TrimText(word));
    for (const auto& [name, code] : kTypes)
        if (w == name) return code;
    return def;
}

} // namespace

void ImportTdfTags(TTagData& reader, language::TTagData2& set) {
    std::vector<AnsiString> names;
    reader.GetTagNames(names);
    for (const AnsiString& name : names) {
        reader.SelectTag(name);
        language::TTagDataTag* tag = set.Tags.AddTag();
        tag->Name = reader.CurrentTag();
        const AnsiString close = UpperText(TrimText(reader.Close()));
        tag->Empty = close != "REQ" && close != "OPT";
        tag->CloseOptional = close == "OPT";
        tag->Status = StatusOf(reader.Status());
        tag->Content = reader.Context();
        const AnsiString description = reader.Description();
        if (!description.empty()) tag->SetDescription(description);
        tag->Preview = reader.Preview();
        tag->PreviewCss = reader.PreviewCss();
        tag->DocsFile = reader.DocsFile();
        tag->Completion = reader.Completion();
        std::vector<AnsiString> items;
        reader.GetAttributeNames(items);
        for (const AnsiString& attrName : items) {
            // A name without a section of its own gives no definition.
            std::unique_ptr<TTagAttr> a = reader.ReadAttribute(attrName);
            if (!a) continue;
            language::TTagDataTagAttr* attr = tag->Attributes.Add();
            attr->Name = a->Name;
            attr->Status = StatusOf(a->Status);
            attr->ValueType = TypeOf(a->Type, 0);
            AnsiString values = a->Values;
            foundation::ReplaceAllExact(values, "\r\n", "|");
            while (!values.empty() && values.back() == '|') values.pop_back();
            attr->EnumList = values;
            if (!a->Description.empty()) attr->SetDescription(a->Description);
            attr->Multiple = a->Separator;
            attr->Required = a->Required;
        }
        reader.GetEventNames(items);
        for (const AnsiString& eventName : items) {
            std::unique_ptr<TTagEvent> e = reader.ReadEvent(eventName);
            if (!e) continue;
            language::TTagDataTagEvent* ev = tag->Events.Add();
            ev->Name = e->Name;
            if (!e->Description.empty()) ev->SetDescription(e->Description);
            ev->EventType = EventTypeOfName(set.CaseName(e->Name));
        }
        tag->Events.RebuildNameIndex();
    }
    set.Tags.RebuildNameIndex();
}

} // namespace settings
