// CSS property data: reading and writing property records in CSS.ldf, translations from
// CSS.lang, and the tables of W3C draft and reference addresses.
#include "language/css_data.h"

#include <map>
#include <utility>

#include "foundation/files.h"
#include "foundation/mem_ini_file.h"
#include "language/lang_text.h"

namespace language {

namespace {
// Keeps CSS property records in an ini file and supplies web addresses for property names. The
// "properties" section maps each name to its group, and a section named after the property holds
// its details. ReadProperty and WriteProperty convert between that section and a TCssProperty;
// edits go to the ini object, and Save has to be called afterwards to update the file.
// Descriptions missing from a record come from the translation file. The address functions at the
// end do not use this data: they look names up in two tables built on first use.
constexpr const char* kProperties = "properties";

// An empty value removes the key instead of storing it empty, so a record lists only what is set.
void WriteOrRemove(foundation::TMyMemIniFile& ini, std::string_view section, std::string_view key,
                   std::string_view value) {
    if (value.empty())
        ini.DeleteKey(section, key);
    else
        ini.WriteString(section, key, value);
}
void WriteFlag(foundation::TMyMemIniFile& ini, std::string_view section, std::string_view key, bool on) {
    // A flag that is off is stored as no key at all. ReadProperty clears the flags before it
    // reads, so the missing key comes back as false.
    WriteOrRemove(ini, section, key, on ? "1" : "");
}
} // namespace

AnsiString TCSSData::DefinitionFileName() { return DefinitionFolder("LangDefs") + "CSS.ldf"; }
AnsiString TCSSData::TranslationFileName() { return TranslationFolder("LangDefs") + "CSS.lang"; }

// Without the definition file both ini objects stay null, even when a translation file exists. The
// reading methods then return empty results, and the writing ones create the definition object
// when first needed. A missing translation file only means that no translated descriptions are
// found.
TCSSData::TCSSData() {
    const AnsiString ldf = DefinitionFileName();
    if (!foundation::FileExistsSafe(ldf)) return;
    ldf_ = std::make_unique<foundation::TMyMemIniFile>(ldf);
    loaded_ = true;
    const AnsiString lang = TranslationFileName();
    if (foundation::FileExistsSafe(lang)) lang_ = std::make_unique<foundation::TMyMemIniFile>(lang);
}

TCSSData::~TCSSData() = default;

void TCSSData::GetPropertyNames(std::vector<AnsiString>& list) {
    // Emptied before the test, so the caller gets an empty list, not its old content, when there
    // are no definitions.
    list.clear();
    if (ldf_) ldf_->ReadSection(kProperties, list);
}

void TCSSData::GetPropertyGroups(std::vector<AnsiString>& list) {
    list.clear();
    // The lines have the form "name=group", so the sort below orders them by property name.
    if (ldf_) ldf_->ReadSectionValues(kProperties, list);
    SortIgnoreCase(list);
}

AnsiString TCSSData::GetPropertyGroup(std::string_view name) {
    // An unknown property, one with an empty group and missing definitions all give the same empty
    // text.
    return ldf_ ? ldf_->ReadString(kProperties, name, "") : AnsiString();
}

// Name, Support and OwnDescription are not touched. Start from a new TCssProperty, as
// RenameProperty does, when nothing of an earlier record may remain.
void TCSSData::ClearProperty(TCssProperty& p) {
    p.Values.clear();
    p.NumberUnits.clear();
    p.Description.clear();
    p.DocsFile.clear();
    p.ShorthandProperties.clear();
    p.Inherit = p.Multiple = p.Shorthand = false;
    p.Css1 = p.Css2 = p.Css21 = p.Css3 = p.CssMobile1 = p.CssTv1 = false;
}

AnsiString TCSSData::ReadTranslatedDescription(std::string_view name) {
    if (!lang_) return "";
    // Entries in the translation file are found by the reduced name, not by the property name as
    // written. A name that leaves nothing after the reduction is not looked up.
    const AnsiString key = TrimRight(KeepLettersAndDigits(name));
    return key.empty() ? AnsiString() : lang_->ReadString("CSS", key, "");
}

// A leading "_" asks for a variant of the property: "_height" reads the section "height" but keeps
// "_height" as its Name. For the variant the flags of CSS1, CSS2, mobile and TV stay false, and a
// support entry is replaced by a fixed browser list. The result is false without definitions,
// where p is cleared, and for a section without lines, where p is not cleared and only its
// description may be filled in.
bool TCSSData::ReadProperty(std::string_view name, TCssProperty& p) {
    const bool underscore = !name.empty() && name.front() == '_';
    const std::string_view section = underscore ? name.substr(1) : name;
    if (!ldf_) {
        ClearProperty(p);
        return false;
    }
    std::vector<AnsiString> lines;
    // The name "_" alone leaves an empty section name, which is not looked up.
    if (!section.empty()) ldf_->ReadSectionValues(section, lines);
    bool result = false;
    if (!lines.empty()) {
        p.Name = AnsiString(name);
        ClearProperty(p);
        for (const AnsiString& line : lines) {
            // Splits at the first "=", so a value may contain further ones. A line without "=" is
            // taken as a key with an empty value.
            const size_t eq = line.find('=');
            // Keys are compared in upper case, so the lower-case keys that WriteProperty stores
            // match the names below.
            const AnsiString key = UpperText(line.substr(0, eq));
            const AnsiString value = eq == AnsiString::npos ? AnsiString() : line.substr(eq + 1);
            // Only the exact text "1" switches a flag on; "true" or "01" reads as off.
            const bool flag = value == "1";
            // Lines with a key that is not in this chain are ignored.
            if (key == "VALUE") p.Values = value;
            else if (key == "NUMBER-UNITS") p.NumberUnits = value;
            else if (key == "INHERIT") p.Inherit = flag;
            else if (key == "DESCRIPTION") p.Description = value;
            else if (key == "DOCS_FILE") p.DocsFile = value;
            else if (key == "MULTIPLE") p.Multiple = flag;
            else if (key == "SHORTHAND") p.Shorthand = flag;
            else if (key == "SHORTHAND-PROPERTIES") p.ShorthandProperties = value;
            else if (key == "STD_CSS1") { if (!underscore) p.Css1 = flag; }
            else if (key == "STD_CSS2") { if (!underscore) p.Css2 = flag; }
            else if (key == "STD_CSS21") p.Css21 = flag;
            else if (key == "STD_CSS3") p.Css3 = flag;
            else if (key == "STD_CSSM1") { if (!underscore) p.CssMobile1 = flag; }
            else if (key == "STD_CSSTV1") { if (!underscore) p.CssTv1 = flag; }
            else if (key == "SUPPORT") p.Support = underscore ? AnsiString("ie50|ie55|ie60") : value;
        }
        result = true;
    }
    // OwnDescription records that the text comes from the definition itself. WriteProperty needs
    // the difference, so that a text merely borrowed from the translation is not copied into the
    // definitions.
    if (!p.Description.empty())
        p.OwnDescription = true;
    else
        p.Description = ReadTranslatedDescription(p.Name);
    return result;
}

// Brings the property's section in line with p: set fields are written and empty ones removed.
// Keys of the section that are not named here are left as they are.
void TCSSData::WriteProperty(std::string_view name, std::string_view group, const TCssProperty& p) {
    if (!ldf_) ldf_ = std::make_unique<foundation::TMyMemIniFile>(DefinitionFileName());
    // Checked before anything changes, so a refused text leaves the data as it was.
    for (std::string_view v : {group, std::string_view(p.Values), std::string_view(p.NumberUnits),
                               std::string_view(p.DocsFile), std::string_view(p.ShorthandProperties),
                               std::string_view(p.Description), std::string_view(p.Support)})
        foundation::CheckIniWritable(name, "value", v);
    foundation::TMyMemIniFile& ini = *ldf_;
    // Written even when the group is empty, because this entry is what puts the property into the
    // lists of names and groups.
    ini.WriteString(kProperties, name, group);
    WriteOrRemove(ini, name, "value", p.Values);
    WriteOrRemove(ini, name, "number-units", p.NumberUnits);
    WriteFlag(ini, name, "inherit", p.Inherit);
    WriteOrRemove(ini, name, "docs_file", p.DocsFile);
    WriteFlag(ini, name, "multiple", p.Multiple);
    WriteFlag(ini, name, "shorthand", p.Shorthand);
    WriteOrRemove(ini, name, "shorthand-properties", p.ShorthandProperties);
    // Stored only when it is the record's own text and differs from the translation. Otherwise the
    // key goes, and later reads take the description from the translation file, so they follow any
    // change made there.
    if (p.OwnDescription && p.Description != ReadTranslatedDescription(p.Name))
        ini.WriteString(name, "description", p.Description);
    else
        ini.DeleteKey(name, "description");
    WriteFlag(ini, name, "std_css1", p.Css1);
    WriteFlag(ini, name, "std_css2", p.Css2);
    WriteFlag(ini, name, "std_css21", p.Css21);
    WriteFlag(ini, name, "std_css3", p.Css3);
    WriteFlag(ini, name, "std_cssm1", p.CssMobile1);
    WriteFlag(ini, name, "std_csstv1", p.CssTv1);
    // Unlike the other texts, this one is written even when empty, so the key is present after
    // each write.
    ini.WriteString(name, "support", p.Support);
}

// Creates the definitions if there are none yet. It does not test whether the name exists: a
// property already there is overwritten with a fresh record and loses its group.
bool TCSSData::AddProperty(std::string_view name) {
    if (!ldf_) ldf_ = std::make_unique<foundation::TMyMemIniFile>(DefinitionFileName());
    ldf_->WriteString(kProperties, name, "");
    TCssProperty fresh;
    fresh.Name = AnsiString(name);
    WriteProperty(name, "", fresh);
    return true;
}

// Removes both halves of a property, its section and its entry in the name list; with only one
// gone, the list and the records would disagree. It also returns true when there was nothing to
// delete.
bool TCSSData::DeleteProperty(std::string_view name) {
    if (!ldf_) return true;
    ldf_->EraseSection(name);
    ldf_->DeleteKey(kProperties, name);
    return true;
}

bool TCSSData::RenameProperty(std::string_view oldName, std::string_view newName) {
    TCssProperty p;
    // An unknown old name ends here, before anything has been changed.
    if (!ReadProperty(oldName, p)) return false;
    // Has to be read before the deletion, which removes the entry that holds the group. From there
    // until WriteProperty, the record lives only in p and group.
    const AnsiString group = GetPropertyGroup(oldName);
    // Deleting comes before writing, so that renaming a property to its own name keeps it; the
    // other way round the new record would be deleted. A different property that already has the
    // new name is overwritten.
    DeleteProperty(oldName);
    WriteProperty(newName, group, p);
    return true;
}

// The edits above change only the ini object, and this is the one method here that calls
// UpdateFile. Without a definition object an empty one is made first, so the call is valid even
// when nothing was loaded.
void TCSSData::Save() {
    if (!ldf_) ldf_ = std::make_unique<foundation::TMyMemIniFile>(DefinitionFileName());
    ldf_->UpdateFile();
}

// ---- address tables ----

namespace {

// One page of a draft with the properties it defines. StandardTable splits the names and makes one
// entry for each.
struct UrlGroup {
    const char* host;
    const char* path;
    const char* names;  // blank-separated
};

// Lists only properties whose anchor is "propdef-" plus the name; those with other anchors are
// added in StandardTable. Write new names in lower case, since lookups convert the property to
// lower case first. A name put into two groups gets the address of the later one.
const std::vector<UrlGroup>& StandardGroups() {
    static const std::vector<UrlGroup> groups = {
        {kCssDraftsHost, "css-align-3/", "align-content align-items align-self column-gap gap grid-column-gap grid-gap grid-row-gap justify-content justify-items justify-self place-content place-items place-self row-gap"},
        {kCssDraftsHost, "css-cascade-4/", "all"},
        {kCssDraftsHost, "css-animations-1/", "animation animation-delay animation-direction animation-duration animation-fill-mode animation-iteration-count animation-name animation-play-state animation-timing-function"},
        {kCssDraftsHost, "css2/aural.html", "azimuth elevation pitch pitch-range play-during richness speak-header speak-numeral speak-punctuation speech-rate stress volume"},
        {kCssDraftsHost, "css-backgrounds-3/", "background background-attachment background-clip background-color background-image background-origin background-position background-repeat background-size border border-bottom border-bottom-color border-bottom-left-radius border-bottom-right-radius border-bottom-style border-bottom-width border-color border-image border-image-outset border-image-repeat border-image-slice border-image-source border-image-width border-left border-left-color border-left-style border-left-width border-radius border-right border-right-color border-right-style border-right-width border-style border-top border-top-color border-top-left-radius border-top-right-radius border-top-style border-top-width border-width box-shadow"},
        {kCssDraftsHost, "css2/tables.html", "border-collapse border-spacing caption-side empty-cells table-layout"},
        {kCssDraftsHost, "css2/visuren.html", "bottom clear display float left position right top z-index"},
        {kCssDraftsHost, "css-break-3/", "box-decoration-break break-after break-before break-inside orphans widows"},
        {kCssDraftsHost, "css-ui-3/", "box-sizing caret-color cursor outline outline-color outline-offset outline-style outline-width resize text-overflow"},
        {kCssDraftsHost, "css-multicol-1/", "column-count column-fill column-rule column-rule-color column-rule-style column-rule-width columns column-span column-width"},
        {kCssDraftsHost, "css-contain-1/", "contain"},
        {kCssDraftsHost, "css2/generate.html", "content counter-increment counter-reset list-style list-style-image list-style-position list-style-type quotes"},
        {kCssDraftsHost, "css-writing-modes-3/", "direction glyph-orientation-vertical text-combine-upright text-orientation unicode-bidi writing-mode"},
        {kCssDraftsHost, "css-flexbox-1/", "flex flex-basis flex-direction flex-flow flex-grow flex-shrink flex-wrap order"},
        {kCssDraftsHost, "css-fonts-3/", "font font-family font-feature-settings font-kerning font-size font-size-adjust font-stretch font-style font-synthesis font-variant font-variant-caps font-variant-east-asian font-variant-ligatures font-variant-numeric font-variant-position font-weight"},
        {kCssDraftsHost, "css-grid-1/", "grid grid-area grid-auto-columns grid-auto-flow grid-auto-rows grid-column grid-column-end grid-column-start grid-row grid-row-end grid-row-start grid-template grid-template-areas grid-template-columns grid-template-rows"},
        {kCssDraftsHost, "css-text-3/", "hanging-punctuation hyphens letter-spacing line-break overflow-wrap tab-size text-align text-align-all text-align-last text-indent text-justify text-transform white-space word-break word-spacing word-wrap"},
        {kCssDraftsHost, "css2/visudet.html", "height line-height max-height max-width min-height min-width vertical-align width"},
        {kCssDraftsHost, "css-images-3/", "image-orientation image-rendering object-fit object-position"},
        {kCssDraftsHost, "css2/box.html", "margin margin-bottom margin-left margin-right margin-top padding padding-bottom padding-left padding-right padding-top"},
        {kCssDraftsHost, "css2/visufx.html", "overflow visibility"},
        {kCssDraftsHost, "css2/page.html", "page-break-after page-break-before page-break-inside"},
        {kCssDraftsHost, "css-scroll-snap-1/", "scroll-margin scroll-margin-block scroll-margin-block-end scroll-margin-block-start scroll-margin-bottom scroll-margin-inline scroll-margin-inline-end scroll-margin-inline-start scroll-margin-left scroll-margin-right scroll-margin-top scroll-padding scroll-padding-block scroll-padding-block-end scroll-padding-block-start scroll-padding-bottom scroll-padding-inline scroll-padding-inline-end scroll-padding-inline-start scroll-padding-left scroll-padding-right scroll-padding-top scroll-snap-align scroll-snap-stop scroll-snap-type"},
        {kCssDraftsHost, "css-shapes-1/", "shape-image-threshold shape-margin shape-outside"},
        {kCssDraftsHost, "css-text-decor-3/", "text-decoration text-decoration-color text-decoration-line text-decoration-style text-emphasis text-emphasis-color text-emphasis-position text-emphasis-style text-shadow text-underline-position"},
        {kCssDraftsHost, "css-transforms-1/", "transform transform-box transform-origin"},
        {kCssDraftsHost, "css-transitions-1/", "transition transition-delay transition-duration transition-property transition-timing-function"},
        {kCssDraftsHost, "css-will-change-1/", "will-change"},
        {kFxDraftsHost, "compositing-1/", "background-blend-mode isolation mix-blend-mode"},
        {kFxDraftsHost, "css-masking-1/", "clip clip-path clip-rule mask mask-border mask-border-mode mask-border-outset mask-border-repeat mask-border-slice mask-border-source mask-border-width mask-clip mask-composite mask-image mask-mode mask-origin mask-position mask-repeat mask-size mask-type"},
        {kFxDraftsHost, "filter-effects-1/", "color-interpolation-filters filter flood-color flood-opacity lighting-color"},
    };
    return groups;
}

// Built at the first call and kept for the rest of the run, so the returned reference stays valid
// and later lookups cost only a map search.
const std::map<AnsiString, AnsiString>& StandardTable() {
    static const std::map<AnsiString, AnsiString> table = [] {
        std::map<AnsiString, AnsiString> t;
        // The address ends in "#", ready for an anchor: "all" ends in
        // "css-cascade-4/#propdef-all".
        auto base = [](const char* host, const char* path) { return AnsiString("https://") + host + "/" + path + "#"; };
        for (const UrlGroup& g : StandardGroups())
            for (const AnsiString& n : Split(g.names, ' ', true)) t[n] = base(g.host, g.path) + "propdef-" + n;
        // These two have anchors of their own, so they cannot stand in a group: following the
        // pattern, color would get "propdef-color" instead of "color0".
        t["color"] = base(kCssDraftsHost, "css-color-3/") + "color0";
        t["opacity"] = base(kCssDraftsHost, "css-color-3/") + "opacity";
        // The speech properties use the bare name as anchor, without "propdef-".
        for (const AnsiString& n : Split("cue cue-after cue-before pause pause-after pause-before rest rest-after rest-before speak speak-as voice-balance voice-duration voice-family voice-pitch voice-range voice-rate voice-stress voice-volume", ' ', true))
            t[n] = base(kCssDraftsHost, "css-speech-1/") + n;
        // The key is all lower case because the lookup lowers its argument, so
        // "globalCompositeOperation" finds it.
        t["globalcompositeoperation"] = base(kFxDraftsHost, "compositing-1/") + "propdef-mix";
        t["image-resolution"] = base(kW3TrHost, "TR/css3-images/") + "image-resolution";
        return t;
    }();
    return table;
}

// Maps a property to the file name of its reference page; GetCssReferenceUrl puts the host and
// folder in front. Most names follow a prefix rule, and the exceptions are set one by one after
// the rules, so an exception would win over a rule for the same name.
const std::map<AnsiString, AnsiString>& ReferenceTable() {
    static const std::map<AnsiString, AnsiString> table = [] {
        std::map<AnsiString, AnsiString> t;
        const std::vector<std::pair<const char*, const char*>> rules = {
            {"css3_pr_", "align-content align-items align-self all animation animation-delay animation-direction animation-duration animation-fill-mode animation-iteration-count animation-name animation-play-state animation-timing-function backface-visibility background background-clip background-origin background-size border-bottom-left-radius border-bottom-right-radius border-image border-image-outset border-image-repeat border-image-slice border-image-source border-image-width border-radius border-top-left-radius border-top-right-radius box-decoration-break box-shadow box-sizing caret-color clip-path column-count column-fill column-gap column-rule column-rule-color column-rule-style column-rule-width column-span column-width columns filter flex flex-basis flex-direction flex-flow flex-grow flex-shrink flex-wrap font-feature-settings font-kerning font-size-adjust font-stretch font-variant-caps hanging-punctuation hyphens isolation justify-content object-fit object-position opacity order outline-offset overflow-x overflow-y perspective perspective-origin pointer-events resize tab-size text-align-last text-decoration-color text-decoration-line text-decoration-style text-justify text-overflow text-shadow transform transform-origin transform-style transition transition-delay transition-duration transition-property transition-timing-function user-select word-break word-wrap writing-mode"},
            {"pr_", "background-attachment background-blend-mode background-color background-image background-position background-repeat border border-bottom border-collapse border-color border-left border-right border-spacing border-style border-top border-width break-after break-before break-inside grid grid-area grid-auto-columns grid-auto-flow grid-auto-rows grid-column grid-column-end grid-column-gap grid-column-start grid-gap grid-row grid-row-end grid-row-gap grid-row-start grid-template grid-template-areas grid-template-columns grid-template-rows list-style list-style-image list-style-position list-style-type margin margin-bottom margin-left margin-right margin-top mix-blend-mode outline outline-color outline-style outline-width padding padding-bottom padding-left padding-right padding-top scroll-behavior"},
            {"pr_pos_", "bottom clip left overflow right top vertical-align z-index"},
            {"pr_class_", "clear cursor display float position visibility"},
            {"pr_text_", "color direction letter-spacing text-align text-decoration text-indent text-transform unicode-bidi white-space word-spacing"},
            {"pr_gen_", "content counter-increment counter-reset quotes"},
            {"pr_font_", "font font-family font-size font-style font-variant"},
            {"pr_dim_", "height line-height max-height max-width min-height min-width width"},
            {"pr_tab_", "caption-side empty-cells table-layout"},
        };
        // The page name is prefix, property and ".asp": "height" in the "pr_dim_" row gives
        // "pr_dim_height.asp".
        for (const auto& [prefix, names] : rules)
            for (const AnsiString& n : Split(names, ' ', true)) t[n] = AnsiString(prefix) + n + ".asp";
        // Covers the twelve properties of one side and one aspect, whose pages have an underscore
        // before the last word: "border-top-color" gives "pr_border-top_color.asp". The plain
        // sides such as "border-top" come from the "pr_" row.
        for (const char* side : {"bottom", "left", "right", "top"})
            for (const char* last : {"color", "style", "width"})
                t[AnsiString("border-") + side + "-" + last] = AnsiString("pr_border-") + side + "_" + last + ".asp";
        // Kept out of the "pr_font_" row, which would give "pr_font_font-weight.asp".
        t["font-weight"] = "pr_font_weight.asp";
        t["page-break-after"] = "pr_print_pageba.asp";
        t["page-break-before"] = "pr_print_pagebb.asp";
        t["page-break-inside"] = "pr_print_pagebi.asp";
        // At-rules are stored with their "@", so the caller has to pass it too: "media" without it
        // is not found.
        t["@charset"] = "pr_charset_rule.asp";
        t["@font-face"] = "css3_pr_font-face_rule.asp";
        t["@import"] = "pr_import_rule.asp";
        t["@keyframes"] = "css3_pr_animation-keyframes.asp";
        t["@media"] = "css3_pr_mediaquery.asp";
        return t;
    }();
    return table;
}

} // namespace

// The case of the property does not matter. The result is empty for a name that is not in the
// table, so callers can test for that.
AnsiString GetCssStandardUrl(std::string_view property) {
    const auto& t = StandardTable();
    const auto it = t.find(LowerText(property));
    return it == t.end() ? AnsiString() : it->second;
}

// Unlike GetCssStandardUrl this never returns an empty text: for an unknown property the address
// stops at the "/cssref/" folder. An empty result therefore cannot serve as a test for unknown
// names.
AnsiString GetCssReferenceUrl(std::string_view property) {
    const auto& t = ReferenceTable();
    const auto it = t.find(LowerText(property));
    return AnsiString("https://") + kCssReferenceHost + "/cssref/" + (it == t.end() ? AnsiString() : it->second);
}

// Row counts of the tables, for the tests that compare them with their definitions.
size_t CssStandardTableSize() { return StandardTable().size(); }
// Counts distinct names, so a name entered twice counts once. The call builds the table if no
// lookup has done so yet.
size_t CssReferenceTableSize() { return ReferenceTable().size(); }

} // namespace language
