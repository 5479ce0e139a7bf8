// Tag-definition sets: loading and saving the .vtd line format, translations, the casing
// rule, lookups by name, hint HTML and the HTML section addresses.
#include "language/tag_data.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>

#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/mem_ini_file.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"

namespace language {

namespace {

// Reads tag-definition sets from line-based text, holds them as tags with attributes and events,
// and writes them back in the same form. Loading opens the translation file first, then parses the
// definition text, fills empty descriptions from the translations and rebuilds the tag name index
// last. Items and lists refer back to their set, whose XML flag and casing rule decide how names
// are shown and compared. The words for status, value type and event type sit in tables whose
// positions are the numeric codes. A separate pair of lookups turns an element name into the
// address of its section in the standard.
constexpr std::array<const char*, 5> kStatusTexts = {"standard", "deprecated", "extension",
                                                     "extension_msie", "extension_nn"};
// The position of a word is its numeric type in memory, while the file holds the word itself.
// Moving or inserting entries therefore changes what the existing numbers mean; adding at the end
// does not.
constexpr std::array<const char*, 21> kAttrTypeTexts = {
    "BOOL",     "CHARACTER", "CHARSET",      "CLASSNAME", "COLOR",        "DATETIME", "ENUM",
    "FONT",     "ID",        "IDREF",        "INTEGER",   "LANGUAGECODE", "LENGTH",   "MIMETYPE",
    "MULTILENGTH", "STYLE",  "TARGETWINDOW", "TEXT",      "URL",          "URL_DOCUMENT", "URL_IMG"};
constexpr std::array<const char*, 6> kEventTexts = {"general", "mouse", "keyboard",
                                                    "focus", "databinding", "editing"};

// Stands for one line break inside a stored value. Encoding and decoding must share it, and with
// another marker the breaks in files already saved would no longer be decoded.
constexpr std::string_view kLineCodec = ";;;;;;";

bool IsTrue(std::string_view v) { return SameText(v, "true"); }
const char* TrueFalse(bool b) { return b ? "true" : "false"; }

// Multi-line text as one line: every line break (CR LF, CR or LF) as the marker, so that
// a lone CR or LF cannot end the key line early.
AnsiString EncodeLines(std::string_view text) {
    // The order matters: CR LF is reduced to LF first, so that the pair counts as one break and
    // not two. "a", CR LF, "b", CR, "c" becomes "a;;;;;;b;;;;;;c".
    return ReplaceAll(ReplaceAll(ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n"), "\n", "\r\n"),
                      "\r\n", kLineCodec);
}
// Each marker comes back as CR LF, so a text that held lone CR or LF breaks has uniform CR LF
// breaks after a save and a load.
AnsiString DecodeLines(std::string_view text) { return ReplaceAll(text, kLineCodec, "\r\n"); }

bool UpperCaseWanted(const TTagData2* set, std::string_view name) {
    // A query installed on the set takes precedence over the global option. The set may be null,
    // and then only the option counts.
    if (set && set->UpperCaseTagsQuery) return set->UpperCaseTagsQuery(name);
    return !foundation::TagsLowerCase;
}

// Splits "key=value"; false without "=".
bool SplitKey(std::string_view line, AnsiString& key, std::string_view& value) {
    // Only the first "=" separates, so a value may contain more of them: "Name=a=b" gives the key
    // "name" and the value "a=b". The value is a view into the line and must not outlive it.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = LowerText(line.substr(0, eq));
    value = line.substr(eq + 1);
    return true;
}

} // namespace

AnsiString TagStatusToText(uint8_t status) {
    // A status beyond the table is written as "standard", so the saved file holds only words that
    // can be read back.
    return kStatusTexts[status < kStatusTexts.size() ? status : 0];
}

uint8_t TextToTagStatus(std::string_view text) {
    for (size_t i = 0; i < kStatusTexts.size(); ++i)
        if (SameText(text, kStatusTexts[i])) return static_cast<uint8_t>(i);
    // An unknown word counts as status 0, "standard", and is saved under that word the next time.
    return 0;
}

// Unlike the status and event tables, a type out of range gives an empty text here, which
// TextToAttrType reads back as kAttrTypeText.
AnsiString AttrTypeToText(uint8_t type) { return type < kAttrTypeTexts.size() ? kAttrTypeTexts[type] : ""; }

uint8_t TextToAttrType(std::string_view text) {
    for (size_t i = 0; i < kAttrTypeTexts.size(); ++i)
        if (SameText(text, kAttrTypeTexts[i])) return static_cast<uint8_t>(i);
    // The fallback is the plain text type and not entry 0, because entry 0 is BOOL and would
    // change how an unknown type is understood.
    return kAttrTypeText;
}

// An event type out of range is written as "general", the same entry that an unknown word is read
// as.
AnsiString EventTypeToText(uint8_t type) { return type < kEventTexts.size() ? kEventTexts[type] : kEventTexts[0]; }

uint8_t TextToEventType(std::string_view text) {
    for (size_t i = 0; i < kEventTexts.size(); ++i)
        if (SameText(text, kEventTexts[i])) return static_cast<uint8_t>(i);
    return 0;
}

// ---- items ----

AnsiString TTagDataTagAttr::GetCasedName() const { return Owner ? Owner->CaseName(Name) : Name; }
// The casing is worked out on each call, so a changed case setting shows at once while Name keeps
// its stored spelling. An item without an owner returns that spelling.
AnsiString TTagDataTagEvent::GetCasedName() const { return Owner ? Owner->CaseName(Name) : Name; }
AnsiString TTagDataTag::GetCasedName() const { return Owner ? Owner->CaseName(Name) : Name; }
AnsiString TTagDataTag::GetCasedCompletion() const { return Owner ? Owner->CaseName(Completion) : Completion; }

void TTagDataTagAttr::SetDescription(const AnsiString& text) {
    // Writing back the same text must not set OwnDescription. Otherwise a description that came
    // from the translation file would be taken for the set's own and saved into the definition
    // file.
    if (text == Description) return;
    Description = text;
    OwnDescription = true;
}
void TTagDataTagEvent::SetDescription(const AnsiString& text) {
    if (text == Description) return;
    Description = text;
    OwnDescription = true;
}
void TTagDataTag::SetDescription(const AnsiString& text) {
    if (text == Description) return;
    Description = text;
    OwnDescription = true;
}

bool TTagDataTagAttr::operator==(const TTagDataTagAttr& o) const {
    // OwnDescription takes part, so two attributes with the same text differ when one text is a
    // translation. Owner is left out, which lets attributes of different sets compare equal.
    return Name == o.Name && Status == o.Status && ValueType == o.ValueType && EnumList == o.EnumList &&
           Description == o.Description && OwnDescription == o.OwnDescription && Multiple == o.Multiple &&
           Required == o.Required && Support == o.Support;
}
bool TTagDataTagEvent::operator==(const TTagDataTagEvent& o) const {
    return Name == o.Name && Status == o.Status && EventType == o.EventType && Description == o.Description &&
           OwnDescription == o.OwnDescription && Support == o.Support;
}

bool TTagDataTag::CanContain(std::string_view child) const {
    // A content of exactly "*" admits every child, even without an owner. Otherwise the
    // comma-separated names are compared, exactly in an XML set and ignoring case elsewhere: "li"
    // in the list admits "LI" only when the set is not XML.
    if (Content == "*") return true;
    const bool xml = Owner && Owner->IsXml;
    for (const AnsiString& piece : Split(Trim(Content), ',', true))
        if (xml ? piece == child : SameText(piece, child)) return true;
    return false;
}

// The comparison follows the set's own case rule, and a tag without an owner is never the root.
bool TTagDataTag::IsRootTag() const { return Owner && Owner->SameName(Name, Owner->RootTag); }

AnsiString TTagDataTag::GetHintHtml() const {
    AnsiString html = "Znacznik: <B>" + GetCasedName();
    html += Description.empty() ? "</B><BR> <BR>" : "</B><BR>" + Description + "<BR> <BR>";
    bool added = false;
    // Takes the names by value, so sorting works on a copy. It sets the shared flag "added", which
    // tells the end of the method whether either section listed a name.
    auto appendNames = [&](std::vector<AnsiString> names) {
        SortIgnoreCase(names);
        for (const AnsiString& n : names) {
            html += n + ", ";
            added = true;
        }
        // Removes the separator after the last name: "href, id, " becomes "href, id". With no
        // names the text still ends in "<BR>" and stays as it is.
        if (html.size() >= 2 && html.compare(html.size() - 2, 2, ", ") == 0) html.resize(html.size() - 2);
    };
    html += "<B>Atrybuty: </B><BR>";
    std::vector<AnsiString> names;
    for (int i = 0; i < Attributes.Count(); ++i) names.push_back(Attributes.GetItem(i)->GetCasedName());
    appendNames(names);
    if (!foundation::HTML_Hint_HideEvents) {
        html += "<BR> <BR><B>Zdarzenia: </B><BR>";
        // The vector still holds the attribute names, which would otherwise be listed again among
        // the events.
        names.clear();
        for (int i = 0; i < Events.Count(); ++i) names.push_back(Events.GetItem(i)->GetCasedName());
        appendNames(names);
    }
    // With no name listed at all, the text ends in the "<BR>" of the last heading; the four
    // characters dropped are that tag.
    if (!added) html.resize(html.size() >= 4 ? html.size() - 4 : 0);
    return html;
}

// ---- lists ----

TTagDataTagAttr* TTagDataTagAttrList::FindByName(std::string_view name) const {
    // With an owner, names are compared as the set shows them and under its case rule; without
    // one, the stored names are compared ignoring case. The list keeps ownership of the item
    // returned.
    for (const auto& a : items_)
        if (owner_ ? owner_->SameName(a->GetCasedName(), name) : SameText(a->Name, name)) return a.get();
    return nullptr;
}

bool TTagDataTagAttrList::DeleteByName(std::string_view name) {
    // Removes the first match only. Leaving the loop at once matters, since the deletion shifts
    // the positions of the items behind it.
    for (size_t i = 0; i < items_.size(); ++i)
        if (owner_ ? owner_->SameName(items_[i]->GetCasedName(), name) : SameText(items_[i]->Name, name)) {
            Delete(static_cast<int>(i));
            return true;
        }
    return false;
}

void TTagDataTagEventList::RebuildNameIndex() {
    // Entry i must belong to item i, because lookups use the position found here directly on
    // items_.
    NameIndex.clear();
    for (const auto& e : items_) NameIndex.push_back(e->GetCasedName());
}

TTagDataTagEvent* TTagDataTagEventList::FindByName(std::string_view name) {
    // A different count shows that events were added or removed since the last rebuild, so the
    // positions are renewed before they are used.
    if (NameIndex.size() != items_.size()) RebuildNameIndex();
    size_t at = NameIndex.size();
    for (size_t i = 0; i < NameIndex.size(); ++i)
        if (SameText(NameIndex[i], name)) {
            at = i;
            break;
        }
    if (at == NameIndex.size()) return nullptr;
    // The index search ignores case and may stop at the wrong one of two similar names. In an XML
    // set with "onLoad" and "onload", a search for "onload" hits the first entry, fails this exact
    // test, and the scan below finds the second.
    if (items_[at]->GetCasedName() == name) return items_[at].get();
    for (const auto& e : items_)
        if (owner_ && owner_->SameName(e->GetCasedName(), name)) return e.get();
    return nullptr;
}

bool TTagDataTagEventList::DeleteByName(std::string_view name) {
    // The search yields an item but deletion needs a position, so the loop below finds the item
    // again by its address.
    TTagDataTagEvent* found = FindByName(name);
    if (!found) return false;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == found) {
            Delete(static_cast<int>(i));
            // Every position behind the deleted event has moved, so the index has to follow.
            RebuildNameIndex();
            return true;
        }
    return false;
}

void TTagDataTagList::RebuildNameIndex() {
    NameIndex.clear();
    for (const auto& t : items_) NameIndex.push_back(t->GetCasedName());
}

TTagDataTag* TTagDataTagList::FindByName(std::string_view name) const {
    // The index is only a shortcut and may be out of date: the bounds test covers tags deleted
    // since it was built, and the second name test rejects a position now held by another tag.
    // Unlike the attribute list, this list needs an owner, which is used without a null test.
    for (size_t i = 0; i < NameIndex.size(); ++i)
        if (SameText(NameIndex[i], name)) {
            if (i < items_.size() && owner_->SameName(items_[i]->GetCasedName(), name)) return items_[i].get();
            break;
        }
    // The index is rebuilt only on loading; the scan keeps the answer right after edits.
    for (const auto& t : items_)
        if (owner_->SameName(t->GetCasedName(), name)) return t.get();
    return nullptr;
}

bool TTagDataTagList::DeleteByName(std::string_view name) {
    // The index is left as it was; FindByName checks its hits and falls back to a scan, so it
    // copes with the shifted positions.
    for (size_t i = 0; i < items_.size(); ++i)
        if (owner_->SameName(items_[i]->GetCasedName(), name)) {
            Delete(static_cast<int>(i));
            return true;
        }
    return false;
}

TTagDataTag* TTagDataTagList::AddTag() {
    TTagDataTag* tag = Add();
    // The nested lists need the set for their name comparisons. Without it, attribute lookups
    // would ignore case even in an XML set.
    tag->Attributes.SetOwner(owner_);
    tag->Events.SetOwner(owner_);
    return tag;
}

// ---- set ----

AnsiString GetTagDataFileName(const AnsiString& setName) { return DefinitionFolder("TagDefs") + setName + ".vtd"; }

AnsiString GetTagDataLangFileName(const AnsiString& setName) {
    const AnsiString folder = TranslationFolder("TagDefs");
    std::error_code ec;
    // A failure to create the folder ends up in ec and is ignored. The path is returned either
    // way, and Load tests whether the file exists.
    std::filesystem::create_directories(folder, ec);
    return folder + setName + ".lang";
}

TTagData2::TTagData2(const AnsiString& name) : Name(name) { Load(); }
TTagData2::~TTagData2() = default;

bool TTagData2::SameName(std::string_view a, std::string_view b) const {
    // XML names must match exactly; in other sets both sides are brought to upper case first.
    return IsXml ? a == b : UpperText(a) == UpperText(b);
}

AnsiString TTagData2::CaseName(std::string_view name) const {
    // Case is significant in XML, so the name is passed through untouched and no case setting
    // applies.
    if (IsXml) return AnsiString(name);
    return UpperCaseWanted(this, name) ? UpperText(name) : LowerText(name);
}

AnsiString TTagData2::ReadTranslation(std::string_view tagName, std::string_view itemName) const {
    if (!LangFile) return "";
    // The key is the tag name, with "_" and the item name added for an attribute or event: "a" and
    // "href" give "a_href". It is looked up in the section named after the set, and an empty key
    // gives no translation.
    AnsiString key = KeepLettersAndDigits(tagName);
    if (!itemName.empty()) key += "_" + KeepLettersAndDigits(itemName);
    key = TrimRight(key);
    if (key.empty()) return "";
    return LangFile->ReadString(Name, key, "");
}

void TTagData2::Load() {
    // The translation file has to be open before the text is parsed, since LoadFromText asks it
    // for missing descriptions. If it cannot be opened, loading goes on without translations.
    // Loaded turns true only after a successful parse.
    Loaded = false;
    LangFile.reset();
    const AnsiString langName = GetTagDataLangFileName(Name);
    if (foundation::FileExistsSafe(langName)) {
        try {
            LangFile = std::make_unique<foundation::TMyMemIniFile>(langName);
        } catch (const foundation::Error&) {
            LangFile.reset();
        }
    }
    // Cleared before the file is read, so that a failed read leaves no tags of an earlier load
    // behind.
    Tags.Clear();
    AnsiString text;
    try {
        text = foundation::ReadWholeFile(GetTagDataFileName(Name));
    } catch (const foundation::Error&) {
        return;
    }
    Loaded = LoadFromText(text);
}

bool TTagData2::LoadFromText(std::string_view text) {
    // Only the tags are reset. A header value keeps what it held before unless the text contains
    // its line.
    Tags.Clear();
    const std::vector<AnsiString> lines = SplitLines(text);
    size_t i = 0;
    // The last tag started. Attribute and event blocks carry no tag name, so their place in the
    // text alone ties them to it.
    TTagDataTag* current = nullptr;

    // Reads key lines from i up to the next line that begins with "#".
    auto readKeys = [&](auto&& apply) {
        // Stops at a "#" line without consuming it, leaving it to the outer loop. Callers must
        // step past their own marker first, or nothing would be read. Lines without "=" are
        // skipped, and so are keys that the callback does not know.
        while (i < lines.size() && (lines[i].empty() || lines[i][0] != '#')) {
            AnsiString key;
            std::string_view value;
            if (SplitKey(lines[i], key, value)) apply(key, value);
            ++i;
        }
    };
    struct Header {
        const char* prefix;
        std::function<void(std::string_view)> store;
    };
    const std::vector<Header> headers = {
        {"#?LANGDESCRIPTION=", [&](std::string_view v) { Description = AnsiString(v); }},
        {"#?LANGXML=", [&](std::string_view v) { IsXml = IsTrue(v); }},
        {"#?LANGBINDTOROOTTAG=", [&](std::string_view v) { BindToRootTag = IsTrue(v); }},
        {"#?LANGDOCTYPES=", [&](std::string_view v) { DocTypes = DecodeLines(v); }},
        {"#?LANGNAMESPACES=", [&](std::string_view v) { Namespaces = DecodeLines(v); }},
        {"#?LANGDOCSFOLDER=", [&](std::string_view v) { DocsFolder = AnsiString(v); }},
        {"#?ROOTTAG=", [&](std::string_view v) { RootTag = AnsiString(v); }},
    };

    while (i < lines.size()) {
        const AnsiString& line = lines[i];
        if (line == "#TAG#") {
            ++i;
            TTagDataTag* tag = Tags.AddTag();
            readKeys([&](const AnsiString& k, std::string_view v) {
                if (k == "name") tag->Name = AnsiString(v);
                else if (k == "empty") tag->Empty = IsTrue(v);
                else if (k == "closeoptional") tag->CloseOptional = IsTrue(v);
                else if (k == "status") tag->Status = TextToTagStatus(v);
                else if (k == "content") tag->Content = AnsiString(v);
                else if (k == "descr") { tag->Description = AnsiString(v); tag->OwnDescription = true; }
                else if (k == "preview") tag->Preview = DecodeLines(v);
                else if (k == "previewcss") tag->PreviewCss = DecodeLines(v);
                else if (k == "docsfile") tag->DocsFile = AnsiString(v);
                else if (k == "complet") tag->Completion = AnsiString(v);
                else if (k == "support") tag->Support = AnsiString(v);
            });
            // Runs after the keys because the lookup needs the tag's name. The text is assigned
            // directly and not through SetDescription, so OwnDescription stays unset and the
            // translation is not saved as the set's own.
            if (tag->Description.empty()) tag->Description = ReadTranslation(tag->Name, "");
            current = tag;
        } else if (line == "##TAGATTR##" || line == "##TAGEVENT##") {
            // An attribute or event before the first tag has nothing to belong to, so the text is
            // refused and Load leaves Loaded false.
            if (!current) return false;
            ++i;
            if (line == "##TAGATTR##") {
                TTagDataTagAttr* a = current->Attributes.Add();
                // The mere presence of the "required" key sets the flag, whatever its value;
                // SaveToText accordingly writes that line only for required attributes.
                readKeys([&](const AnsiString& k, std::string_view v) {
                    if (k == "name") a->Name = AnsiString(v);
                    else if (k == "status") a->Status = TextToTagStatus(v);
                    else if (k == "type") a->ValueType = TextToAttrType(v);
                    else if (k == "enumlist") a->EnumList = AnsiString(v);
                    else if (k == "descr") { a->Description = AnsiString(v); a->OwnDescription = true; }
                    else if (k == "multiple") a->Multiple = AnsiString(v);
                    else if (k == "required") a->Required = true;
                    else if (k == "support") a->Support = AnsiString(v);
                });
                if (a->Description.empty()) a->Description = ReadTranslation(current->Name, a->Name);
            } else {
                TTagDataTagEvent* e = current->Events.Add();
                readKeys([&](const AnsiString& k, std::string_view v) {
                    if (k == "name") e->Name = AnsiString(v);
                    else if (k == "type") e->EventType = TextToEventType(v);
                    else if (k == "status") e->Status = TextToTagStatus(v);
                    else if (k == "descr") { e->Description = AnsiString(v); e->OwnDescription = true; }
                    else if (k == "support") e->Support = AnsiString(v);
                });
                if (e->Description.empty()) e->Description = ReadTranslation(current->Name, e->Name);
            }
        } else {
            // Header lines are accepted between tag blocks too, and their prefixes must match in
            // exact case. A blank line in a tag's, attribute's or event's keys is skipped by
            // readKeys, but one between headers matches no prefix and ends the reading.
            bool header = false;
            for (const Header& h : headers) {
                const std::string_view prefix(h.prefix);
                if (line.compare(0, prefix.size(), prefix) == 0) {
                    h.store(std::string_view(line).substr(prefix.size()));
                    header = true;
                    break;
                }
            }
            if (!header) break;  // anything else ends reading; what was read stays
            ++i;
        }
    }
    // Done last because the indexed names depend on IsXml, which a header line may set anywhere in
    // the text.
    Tags.RebuildNameIndex();
    return true;
}

AnsiString TTagData2::SaveToText() const {
    AnsiString out;
    auto line = [&](std::string_view a, std::string_view b = {}) { out.append(a).append(b).append("\r\n"); };
    // Names and one-line values go through the blank rule: a raw break would end the line.
    auto one = [](std::string_view v) { return BreaksToBlanks(v); };
    line("#?LANGDESCRIPTION=", one(Description));
    line("#?LANGXML=", TrueFalse(IsXml));
    line("#?LANGBINDTOROOTTAG=", TrueFalse(BindToRootTag));
    line("#?LANGDOCTYPES=", EncodeLines(DocTypes));
    line("#?LANGNAMESPACES=", EncodeLines(Namespaces));
    line("#?LANGDOCSFOLDER=", one(DocsFolder));
    line("#?ROOTTAG=", one(RootTag));
    // Each tag's own keys come before its attributes and events, and these before the next tag,
    // because the reader attaches them to the tag it met last.
    for (int t = 0; t < Tags.Count(); ++t) {
        const TTagDataTag* tag = Tags.GetItem(t);
        line("#TAG#");
        line("name=", one(tag->Name));
        line("empty=", TrueFalse(tag->Empty));
        line("closeoptional=", TrueFalse(tag->CloseOptional));
        line("status=", TagStatusToText(tag->Status));
        line("content=", one(tag->Content));
        // A description taken from the translation file is left out, so the definition file does
        // not take over texts of one language.
        if (tag->OwnDescription) line("descr=", one(tag->Description));
        // Previews keep their line breaks by means of the marker, unlike the one-line values
        // around them.
        line("preview=", EncodeLines(tag->Preview));
        line("previewcss=", EncodeLines(tag->PreviewCss));
        line("docsfile=", one(tag->DocsFile));
        line("complet=", one(tag->Completion));
        line("support=", one(tag->Support));
        for (int a = 0; a < tag->Attributes.Count(); ++a) {
            const TTagDataTagAttr* at = tag->Attributes.GetItem(a);
            line("##TAGATTR##");
            line("name=", one(at->Name));
            line("status=", TagStatusToText(at->Status));
            line("type=", AttrTypeToText(at->ValueType));
            line("enumlist=", one(at->EnumList));
            if (at->OwnDescription) line("descr=", one(at->Description));
            line("multiple=", one(at->Multiple));
            if (at->Required) line("required=true");
            line("support=", one(at->Support));
        }
        for (int e = 0; e < tag->Events.Count(); ++e) {
            const TTagDataTagEvent* ev = tag->Events.GetItem(e);
            line("##TAGEVENT##");
            line("name=", one(ev->Name));
            line("type=", EventTypeToText(ev->EventType));
            line("status=", TagStatusToText(ev->Status));
            if (ev->OwnDescription) line("descr=", one(ev->Description));
            line("support=", one(ev->Support));
        }
    }
    return out;
}

void TTagData2::Save() {
    foundation::WriteWholeFile(SaveToText(), GetTagDataFileName(Name));
    // There is no translation file object when none existed or could be opened at loading.
    if (LangFile) LangFile->UpdateFile();
}

// ---- HTML section addresses ----

AnsiString ReadStandardAddress(std::string_view section, std::string_view name) {
    // Read once: the file belongs to the program and does not change while it runs.
    static const std::unique_ptr<foundation::TMyMemIniFile> addresses = [] {
        // The error is caught inside the initialiser. If it escaped, the static would stay
        // uninitialised, and the next call would throw or try the file again.
        try {
            return std::make_unique<foundation::TMyMemIniFile>(platform::NativeToAnsiPath(
                (platform::ShippedDataFolder() / "References" / "standards.ini").string()));
        } catch (const foundation::Error&) {
            return std::make_unique<foundation::TMyMemIniFile>(AnsiString());
        }
    }();
    return addresses->ReadString(section, name, "");
}

AnsiString GetHtml5StandardUrl(std::string_view name) {
    // Built on the first call and kept for later ones. The keys are lower-case element names and
    // the values are relative to the base address.
    static const std::map<AnsiString, AnsiString> table = [] {
        std::map<AnsiString, AnsiString> t;
        const std::vector<std::pair<const char*, std::vector<const char*>>> pages = {
            {"text-level-semantics.html",
             {"a", "abbr", "b", "bdi", "bdo", "br", "cite", "code", "data", "dfn", "em", "i", "kbd", "mark",
              "q", "rp", "rt", "ruby", "s", "samp", "small", "span", "strong", "time", "u", "var", "wbr"}},
            {"sections.html", {"address", "article", "aside", "body", "footer", "header", "hgroup", "nav", "section"}},
            {"grouping-content.html",
             {"blockquote", "dd", "div", "dl", "dt", "figcaption", "figure", "hr", "li", "main", "menu", "ol",
              "p", "pre", "ul"}},
            {"form-elements.html",
             {"button", "datalist", "fieldset", "legend", "meter", "optgroup", "option", "output", "progress",
              "select", "textarea"}},
            {"tables.html", {"caption", "col", "colgroup", "table", "tbody", "td", "tfoot", "th", "thead", "tr"}},
            {"semantics.html", {"base", "head", "html", "link", "meta", "style", "title"}},
            {"scripting.html", {"noscript", "script", "slot", "template"}},
            {"iframe-embed-object.html", {"embed", "iframe", "object", "param"}},
            {"media.html", {"audio", "track", "video"}},
            {"embedded-content.html", {"img", "picture", "source"}},
            {"interactive-elements.html", {"details", "dialog", "summary"}},
            {"image-maps.html", {"area", "map"}},
            {"edits.html", {"del", "ins"}},
            {"forms.html", {"form", "label"}},
            {"canvas.html", {"canvas"}},
            {"input.html", {"input"}},
        };
        for (const auto& [page, names] : pages)
            for (const char* n : names) t[n] = AnsiString(page) + "#the-" + n + "-element";
        // Sections whose heading names several elements do not fit that pattern, so their anchors
        // are written out in full.
        t["h6"] = "sections.html#the-h1,-h2,-h3,-h4,-h5,-and-h6-elements";
        t["sub"] = t["sup"] = "text-level-semantics.html#the-sub-and-sup-elements";
        return t;
    }();
    // MathML and SVG have complete addresses of their own; the rest lie below the base.
    if (name == "math") return ReadStandardAddress("MathML", "TopLevelElement");
    if (name == "svg") return ReadStandardAddress("SVG", "SvgElement");
    const AnsiString base = ReadStandardAddress("HTML", "MultipageBase");
    // A page name alone is no usable address, so without a base the result is empty.
    if (base.empty()) return {};
    // The search is case-sensitive: "td" leads to its own section, while "TD", like an unknown
    // name, gets the base address alone.
    const auto it = table.find(AnsiString(name));
    return it == table.end() ? base : base + it->second;
}

} // namespace language
