/*
 * Fills a list of completion items for the caret in markup: entities, tag names, attributes with
 * events, or the values of one attribute. MarkupInsight tries these in that order, and the first
 * that applies decides what is offered. Tag sets supply the candidates, global options hide some
 * of them, and the open elements of the page choose the set and limit the tag names. The list's
 * own methods then narrow, search or preselect items by what has been typed. PHP requests are
 * passed to hooks that must be set beforehand.
 */
#include "documents/code_insight.h"
#include "documents/js_insight.h"

#include <algorithm>
#include <functional>
#include <optional>

#include <QtGlobal>

#include "documents/attribute_at_cursor.h"
#include "documents/css_insight.h"
#include "documents/tag_at_cursor.h"
#include "foundation/global_options.h"
#include "language/attribute_validation.h"
#include "language/lang_text.h"
#include "language/tag.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "platform/ansi_text.h"

namespace documents {

namespace {

constexpr size_t kCodeInsightNpos = std::string_view::npos;

AnsiString Ansi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

// Folds only a to z. Letters outside ASCII must therefore match exactly wherever BeginsNoCase
// compares typed text with items.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// An empty prefix begins every text, so callers that want no match for it must test for it first.
bool BeginsNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Upper(text[i]) != Upper(prefix[i])) return false;
    return true;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Items whose caption differs from what the user types carry a MatchText. An entity, for example,
// is matched without its ampersand.
const AnsiString& MatchOf(const TCodeInsightItem& item) {
    return item.MatchText.empty() ? item.Caption : item.MatchText;
}

// Sorted, letter case ignored, without entries equal but for letter case kept apart.
void SortNoCase(std::vector<AnsiString>& list) {
    // The stable sort leaves names that differ just in letter case in the order they came in.
    std::stable_sort(list.begin(), list.end(),
                     [](const AnsiString& a, const AnsiString& b) { return language::CompareText(a, b) < 0; });
}

bool ContainsNoCase(const std::vector<AnsiString>& list, std::string_view name) {
    return std::any_of(list.begin(), list.end(), [&](const AnsiString& s) { return language::SameText(s, name); });
}

// While names of a set are taken, they follow the document's tag letter case.
class CaseScope {
public:
    // Installs the letter case query on the set for the lifetime of this object. The destructor
    // clears the query instead of restoring an earlier one, so two scopes on the same set must not
    // be nested. A null set is accepted and left alone.
    CaseScope(language::TTagData2* set, bool upper) : set_(set) {
        if (set_) set_->UpperCaseTagsQuery = [upper](std::string_view) { return upper; };
    }
    ~CaseScope() {
        if (set_) set_->UpperCaseTagsQuery = nullptr;
    }
    CaseScope(const CaseScope&) = delete;
    CaseScope& operator=(const CaseScope&) = delete;

private:
    language::TTagData2* set_;
};

} // namespace

// ---- the list

void TCodeInsightList::Clear() {
    // Preselected is not reset here, so code that refills the list has to set it, as EntityInsight
    // does.
    Items.clear();
    Pending = false;
}

// The reference returned lets the caller fill in the remaining fields. Use it before the next Add,
// which may move the items.
TCodeInsightItem& TCodeInsightList::Add(const AnsiString& caption, const AnsiString& kind, int image) {
    TCodeInsightItem item;
    item.Caption = caption;
    item.Kind = kind;
    item.ImageIndex = image;
    Items.push_back(std::move(item));
    return Items.back();
}

// Compares captions, not MatchText, and takes the first that fits. Without a fit, or with nothing
// typed, the earlier preselection stays.
void TCodeInsightList::Preselect(std::string_view prefix) {
    if (prefix.empty()) return;
    for (size_t i = 0; i < Items.size(); ++i)
        if (BeginsNoCase(Items[i].Caption, prefix)) {
            Preselected = static_cast<int>(i);
            return;
        }
}

// Removes the items that do not begin with the typed text; an empty prefix keeps them all.
void TCodeInsightList::Filter(std::string_view prefix) {
    if (prefix.empty()) return;
    Items.erase(std::remove_if(Items.begin(), Items.end(),
                               [&](const TCodeInsightItem& item) { return !BeginsNoCase(MatchOf(item), prefix); }),
                Items.end());
}

// With an empty prefix the first item fits, so the result is 0 for a list that has items and -1
// for an empty one.
int TCodeInsightList::FindTyped(std::string_view prefix) const {
    for (size_t i = 0; i < Items.size(); ++i)
        if (BeginsNoCase(MatchOf(Items[i]), prefix)) return static_cast<int>(i);
    return -1;
}

// One list is shared by all callers and is created at the first call, so its contents last until
// someone clears or refills it.
TCodeInsightList& CodeInsightList() {
    static TCodeInsightList list;
    return list;
}

// Orders by character code, so letter case counts and "B" comes before "a", unlike the order
// SortNoCase gives.
int CompareItemCaptions(const TCodeInsightItem& a, const TCodeInsightItem& b) {
    return a.Caption.compare(b.Caption) < 0 ? -1 : a.Caption == b.Caption ? 0 : 1;
}

const std::vector<AnsiString>& HtmlEntityList() {
    // Sorted as the list shows them: letter case ignored, a pair equal but for letter case
    // in the order of its character codes.
    static const std::vector<AnsiString> list = {
        "&Aacute;", "&aacute;", "&Acirc;", "&acirc;", "&acute;", "&AElig;", "&aelig;", "&Agrave;", "&agrave;",
        "&alefsym;", "&Alpha;", "&alpha;", "&amp;", "&and;", "&ang;", "&Aring;", "&aring;", "&asymp;", "&Atilde;",
        "&atilde;", "&Auml;", "&auml;", "&bdquo;", "&Beta;", "&beta;", "&brvbar;", "&bull;", "&cap;", "&Ccedil;",
        "&ccedil;", "&cedil;", "&cent;", "&Chi;", "&chi;", "&circ;", "&clubs;", "&cong;", "&copy;", "&crarr;",
        "&cup;", "&curren;", "&dagger;", "&Dagger;", "&darr;", "&dArr;", "&deg;", "&Delta;", "&delta;", "&diams;",
        "&divide;", "&Eacute;", "&eacute;", "&Ecirc;", "&ecirc;", "&Egrave;", "&egrave;", "&empty;", "&emsp;",
        "&ensp;", "&Epsilon;", "&epsilon;", "&equiv;", "&Eta;", "&eta;", "&ETH;", "&eth;", "&Euml;", "&euml;",
        "&euro;", "&exist;", "&fnof;", "&forall;", "&frac12;", "&frac14;", "&frac34;", "&frasl;", "&Gamma;",
        "&gamma;", "&ge;", "&gt;", "&harr;", "&hArr;", "&hearts;", "&hellip;", "&Iacute;", "&iacute;", "&Icirc;",
        "&icirc;", "&iexcl;", "&Igrave;", "&igrave;", "&image;", "&infin;", "&int;", "&Iota;", "&iota;", "&iquest;",
        "&isin;", "&Iuml;", "&iuml;", "&Kappa;", "&kappa;", "&Lambda;", "&lambda;", "&lang;", "&laquo;", "&larr;",
        "&lArr;", "&lceil;", "&ldquo;", "&le;", "&lfloor;", "&lowast;", "&loz;", "&lrm;", "&lsaquo;", "&lsquo;",
        "&lt;", "&macr;", "&mdash;", "&micro;", "&middot;", "&minus;", "&Mu;", "&mu;", "&nabla;", "&nbsp;", "&ndash;",
        "&ne;", "&ni;", "&not;", "&notin;", "&nsub;", "&Ntilde;", "&ntilde;", "&Nu;", "&nu;", "&Oacute;", "&oacute;",
        "&Ocirc;", "&ocirc;", "&OElig;", "&oelig;", "&Ograve;", "&ograve;", "&oline;", "&Omega;", "&omega;",
        "&Omicron;", "&omicron;", "&oplus;", "&or;", "&ordf;", "&ordm;", "&Oslash;", "&oslash;", "&Otilde;",
        "&otilde;", "&otimes;", "&Ouml;", "&ouml;", "&para;", "&part;", "&permil;", "&perp;", "&Phi;", "&phi;",
        "&Pi;", "&pi;", "&piv;", "&plusmn;", "&pound;", "&prime;", "&Prime;", "&prod;", "&prop;", "&Psi;", "&psi;",
        "&quot;", "&radic;", "&rang;", "&raquo;", "&rarr;", "&rArr;", "&rceil;", "&rdquo;", "&real;", "&reg;",
        "&rfloor;", "&Rho;", "&rho;", "&rlm;", "&rsaquo;", "&rsquo;", "&sbquo;", "&Scaron;", "&scaron;", "&sdot;",
        "&sect;", "&shy;", "&Sigma;", "&sigma;", "&sigmaf;", "&sim;", "&spades;", "&sub;", "&sube;", "&sum;", "&sup;",
        "&sup1;", "&sup2;", "&sup3;", "&supe;", "&szlig;", "&Tau;", "&tau;", "&there4;", "&Theta;", "&theta;",
        "&thetasym;", "&thinsp;", "&THORN;", "&thorn;", "&tilde;", "&times;", "&trade;", "&Uacute;", "&uacute;",
        "&uarr;", "&uArr;", "&Ucirc;", "&ucirc;", "&Ugrave;", "&ugrave;", "&uml;", "&upsih;", "&Upsilon;",
        "&upsilon;", "&Uuml;", "&uuml;", "&weierp;", "&Xi;", "&xi;", "&Yacute;", "&yacute;", "&yen;", "&yuml;",
        "&Yuml;", "&Zeta;", "&zeta;", "&zwj;", "&zwnj;"
    };
    return list;
}

const std::vector<AnsiString>& XmlLangCodes() { return language::LanguageCodes(); }

AnsiString GetWordAtCaret(std::string_view text, int caret) {
    const size_t c = static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(text.size())));
    size_t start = 0;
    for (size_t k = c; k-- > 0;)
        if (text[k] == ' ' || text[k] == '<') {
            // The blank or bracket found stays part of the word, so callers trim it. With the
            // caret behind "hre" in "<a hre " the result is " hre".
            start = k;
            break;
        }
    const size_t end = text.find_first_of(" \"/>\\", c);
    // A word needs a stop character at or behind the caret; if the text ends first, the result is
    // empty.
    if (end == kCodeInsightNpos) return {};
    return AnsiString(text.substr(start, end - start));
}

// ---- entities

bool EntityInsight(TCodeInsightList& list, std::string_view text, int caret) {
    // Applies in two situations: the caret touches a complete entity made of letters, or it stands
    // right behind an ampersand. Otherwise the list is left untouched and false lets the caller
    // try something else.
    const size_t c = static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(text.size())));
    size_t amp = c;
    while (amp > 0 && IsAsciiLetter(text[amp - 1])) --amp;
    size_t semi = c;
    while (semi < text.size() && IsAsciiLetter(text[semi])) ++semi;
    AnsiString current;
    if (amp > 0 && text[amp - 1] == '&' && semi < text.size() && text[semi] == ';') {
        // With the caret at 2 in the four characters of the entity lt, amp stops at 1 and semi at
        // 3. The piece taken starts at 0 and is 3 - 1 + 2 = 4 long, so it includes the ampersand
        // and the semicolon.
        current = AnsiString(text.substr(amp - 1, semi - amp + 2));
    } else if (!(c > 0 && text[c - 1] == '&')) {
        return false;
    }
    list.Clear();
    list.Preselected = -1;
    for (const AnsiString& entity : HtmlEntityList()) {
        TCodeInsightItem& item = list.Add(entity, "ENTITY", kImageEntity);
        // The ampersand already stands in the text, so what the user types next is compared with
        // the rest of the name.
        item.MatchText = entity.substr(1);
        // An exact comparison, because entities such as dagger and Dagger differ just in letter
        // case.
        if (entity == current) list.Preselected = list.Count() - 1;
    }
    return true;
}

// ---- tag names

namespace {

// Tag names of a set as items, limited to what the open element may hold.
void AddTagNames(TCodeInsightList& list, language::TTagData2* set, const TInsightContext& context,
                 std::string_view parentLocalName, bool parentApplies) {
    // A namespace or page without a known tag set adds nothing.
    if (!set) return;
    std::vector<AnsiString> names;
    std::vector<const language::TTagDataTag*> tags;
    {
        // The names must be copied while the scope lives, since afterwards the set no longer
        // follows the document's letter case.
        const CaseScope scope(set, context.UpperCaseTags);
        for (int i = 0; i < set->Tags.Count(); ++i) names.push_back(set->Tags.GetItem(i)->GetCasedName());
    }
    SortNoCase(names);
    // A null parent means no limit. That is the case when the option is off, when the open element
    // does not belong to this set, or when the set does not know it.
    const language::TTagDataTag* parent =
        foundation::CodeInsightShowOnlySubtags && parentApplies && !parentLocalName.empty()
            ? set->Tags.FindByName(parentLocalName)
            : nullptr;
    for (const AnsiString& name : names) {
        const language::TTagDataTag* tag = set->Tags.FindByName(name);
        if (!tag) continue;
        // A parent with an empty Content or "*" does not restrict its children.
        if (parent && !parent->Content.empty() && parent->Content != "*" && !parent->CanContain(tag->Name)) continue;
        // Status 1 follows the option for deprecated tags, and 2 to 4 the one for extensions.
        if (foundation::CodeInsightHideDeprTags && tag->Status == 1) continue;
        if (foundation::CodeInsightHideExtensionTags && tag->Status >= 2 && tag->Status <= 4) continue;
        list.Add(name, "TAGNAME", kImageTagName);
    }
}

// Each namespace entry has the form prefix=URI, and one without the equals sign is skipped. The
// URIs are added in step with the prefixes, so the same index in both lists belongs to one
// declaration.
std::vector<AnsiString> PrefixesInScope(const TMarkupStructure& structure, std::vector<AnsiString>* uris = nullptr) {
    std::vector<AnsiString> prefixes;
    for (const AnsiString& d : structure.namespaces) {
        const size_t eq = d.find('=');
        if (eq == AnsiString::npos) continue;
        prefixes.push_back(d.substr(0, eq));
        if (uris) uris->push_back(d.substr(eq + 1));
    }
    return prefixes;
}

bool TagNameInsightIn(TCodeInsightList& list, std::string_view text, int caret, const TInsightContext& context,
                      const std::function<const TMarkupStructure&()>& structureAt);

} // namespace

namespace {

// Returns true whenever the caret is in a tag name, even if no name could be offered, and that
// keeps MarkupInsight from going on to attributes. There are three cases: a name without a colon,
// the caret within the prefix, and the caret behind the colon. The structure is asked for only
// after the caret test has passed, which spares a walk over the page in the other cases.
bool TagNameInsightIn(TCodeInsightList& list, std::string_view text, int caret, const TInsightContext& context,
                      const std::function<const TMarkupStructure&()>& structureAt) {
    const size_t c = static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(text.size())));
    // The bracket must stand before the caret. The test for 0 keeps c - 1 from wrapping round to
    // the largest offset, which would search the whole text.
    const size_t lt = c == 0 ? kCodeInsightNpos : text.rfind('<', c - 1);
    if (lt == kCodeInsightNpos) return false;
    size_t end = text.find_first_of(" =\"'<>?/", lt + 1);
    if (end == kCodeInsightNpos) end = text.size();
    // In the name: the name reaches the caret and a character other than ">" or "/" follows
    // (the end of the text counts as a blank: a name typed at the end of a page).
    if (end < c || (c < text.size() && (text[c] == '>' || text[c] == '/'))) return false;
    // Holds the whole name, including any part behind the caret.
    const std::string_view typed = text.substr(lt + 1, end - lt - 1);
    const size_t colon = typed.find(':');
    const TMarkupStructure& structure = structureAt();
    const AnsiString openTag = structure.openTag;
    language::TTagDataFactory& factory = language::TagDataFactory();
    if (colon == kCodeInsightNpos) {
        if (foundation::CodeInsightShowNsPrefixes) {
            std::vector<AnsiString> prefixes = PrefixesInScope(structure);
            SortNoCase(prefixes);
            // The colon is added because none has been typed yet.
            for (const AnsiString& p : prefixes) list.Add(p + ":", "TAGNAME", kImageTagName);
        }
        // The open element limits the names only if it has no prefix itself; a prefixed one comes
        // from another namespace declaration.
        const AnsiString setName = TagSetNameIn(structure, context.DocumentSet);
        AddTagNames(list, setName.empty() ? nullptr : factory.GetTagData(setName), context, openTag,
                    openTag.find(':') == AnsiString::npos);
        list.Preselect(typed);
        return true;
    }
    const std::string_view prefix = typed.substr(0, colon);
    // For "xs:el" behind a bracket at 0, colon is 2, so a caret up to 3 is still in the prefix.
    // The prefixes are listed without a colon here, as the text already has one.
    if (c <= lt + 1 + colon) {
        std::vector<AnsiString> prefixes = PrefixesInScope(structure);
        SortNoCase(prefixes);
        for (const AnsiString& p : prefixes) list.Add(p, "TAGNAME", kImageTagName);
        list.Preselect(prefix);
        return true;
    }
    std::vector<AnsiString> uris;
    const std::vector<AnsiString> prefixes = PrefixesInScope(structure, &uris);
    language::TTagData2* set = nullptr;
    // Prefixes are compared with letter case, as XML requires, and the first entry that matches
    // ends the search. If its namespace has no tag set, set stays null and no names are added.
    for (size_t i = 0; i < prefixes.size(); ++i)
        if (prefixes[i] == prefix) {
            const AnsiString setName = factory.FindTagSetByNamespace(uris[i]);
            if (!setName.empty()) set = factory.GetTagData(setName);
            break;
        }
    // The parent counts only when it carries the same prefix.
    const size_t parentColon = openTag.find(':');
    const bool parentApplies = parentColon != AnsiString::npos && std::string_view(openTag).substr(0, parentColon) == prefix;
    AddTagNames(list, set, context, parentApplies ? std::string_view(openTag).substr(parentColon + 1) : std::string_view(),
                parentApplies);
    // The names are listed without their prefix, so just the part behind the colon is compared.
    list.Preselect(typed.substr(colon + 1));
    return true;
}

} // namespace

// The name is read from text at caret, but the open elements come from the context's DocumentText
// at DocumentCaret. Both pairs must point at the same place.
bool TagNameInsight(TCodeInsightList& list, std::string_view text, int caret, const TInsightContext& context) {
    std::optional<TMarkupStructure> structure;
    return TagNameInsightIn(list, text, caret, context, [&]() -> const TMarkupStructure& {
        if (!structure) structure = MarkupStructureAt(context.DocumentText, context.DocumentCaret, context.DocumentModel);
        return *structure;
    });
}

// ---- attributes and values

namespace {

// A status equal to the tag's own hides nothing: a deprecated attribute (1) of a deprecated tag
// (1) stays listed, while on a tag of status 0 it goes when the option is on.
bool StatusHidden(uint8_t status, uint8_t tagStatus, bool hideDeprecated, bool hideExtensions) {
    if (status == tagStatus) return false;
    if (hideDeprecated && status == 1) return true;
    return hideExtensions && status >= 2 && status <= 4;
}

// An event type without an option of its own is shown.
bool EventTypeShown(uint8_t type) {
    switch (type) {
    case 0: return foundation::Code_Insight_ShowEventsOnAttrList_General;
    case 1: return foundation::Code_Insight_ShowEventsOnAttrList_Mouse;
    case 2: return foundation::Code_Insight_ShowEventsOnAttrList_Keyboard;
    case 3: return foundation::Code_Insight_ShowEventsOnAttrList_Focus;
    case 4: return foundation::Code_Insight_ShowEventsOnAttrList_DataBinding;
    case 5: return foundation::Code_Insight_ShowEventsOnAttrList_Editing;
    default: return true;
    }
}

// Gathers the names the tag already has, builds the candidates from the tag's definition and the
// options, and then offers those not yet present. Attributes are listed before events, each group
// sorted by itself. The set must not be null.
void AttributeInsight(TCodeInsightList& list, std::string_view text, int caret, language::TTagData2* set,
                      const language::TTagDataTag& tag, const TInsightContext& context) {
    const size_t c = static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(text.size())));
    const size_t lt = text.rfind('<', c == 0 ? 0 : c - 1);
    const size_t gt = lt == kCodeInsightNpos ? kCodeInsightNpos : text.find('>', lt);
    // A tag not yet closed runs to the end of the text, so attributes can be offered while it is
    // being typed.
    const std::string_view tagText = lt == kCodeInsightNpos ? std::string_view() : text.substr(lt, gt == kCodeInsightNpos ? kCodeInsightNpos : gt - lt + 1);
    std::vector<AnsiString> present;
    for (const AnsiString& name : language::Split(language::TTag::CreateFromText(tagText).GetArgumentNames(), '\n', false)) {
        const AnsiString trimmed = language::Trim(name);
        if (!trimmed.empty()) present.push_back(trimmed);
    }
    // Names in XML differ by letter case, those in HTML do not, so the test for names already
    // present depends on the set.
    const bool xml = set->IsXml;
    auto carries = [&](std::string_view name) {
        return xml ? std::find(present.begin(), present.end(), name) != present.end() : ContainsNoCase(present, name);
    };

    std::vector<AnsiString> attributes, events;
    std::vector<const language::TTagDataTagAttr*> attrDefs;
    {
        const CaseScope scope(set, context.UpperCaseTags);
        for (int i = 0; i < tag.Attributes.Count(); ++i) {
            const language::TTagDataTagAttr* a = tag.Attributes.GetItem(i);
            // The tag's own status is passed along, so an old tag does not lose the attributes
            // that share its status.
            if (StatusHidden(a->Status, tag.Status, foundation::Code_Insight_HideDeprAttrs,
                             foundation::Code_Insight_HideExtensionAttrs))
                continue;
            attributes.push_back(a->GetCasedName());
        }
        if (foundation::Code_Insight_ShowEventsOnAttrList)
            for (int i = 0; i < tag.Events.Count(); ++i) {
                const language::TTagDataTagEvent* e = tag.Events.GetItem(i);
                if (!EventTypeShown(e->EventType)) continue;
                if (StatusHidden(e->Status, tag.Status, foundation::Code_Insight_HideDeprAttrs,
                                 foundation::Code_Insight_HideExtensionEvents))
                    continue;
                events.push_back(e->GetCasedName());
            }
    }
    if (foundation::CodeInsightShowXMLs) {
        if (!carries("xml:space")) attributes.push_back("xml:space");
        // The set may define xml:lang itself, so the candidates are checked too, to keep it from
        // being listed twice.
        if (!carries("xml:lang") && !ContainsNoCase(attributes, "xml:lang")) attributes.push_back("xml:lang");
    } else {
        // With the option off, an xml:lang that came from the set has to be taken out again.
        attributes.erase(std::remove_if(attributes.begin(), attributes.end(),
                                        [](const AnsiString& a) { return language::SameText(a, "xml:lang"); }),
                         attributes.end());
    }
    if (foundation::CodeInsightShowXmlNs && !carries("xmlns")) attributes.push_back("xmlns");
    SortNoCase(attributes);
    SortNoCase(events);

    const AnsiString word = language::Trim(GetWordAtCaret(text, caret));
    bool matching = false;
    // Narrowing happens only if some name continues the typed word, so the list does not run empty
    // over a word that fits nothing. Typing "hr" keeps the names that begin with it, such as href.
    // A name equal to the word does not count as a continuation, so a fully typed one does not
    // narrow the list by itself.
    if (foundation::Code_Insight_MatchTypedPattern && !word.empty()) {
        auto startsButNotEqual = [&](const AnsiString& name) {
            return BeginsNoCase(name, word) && !language::SameText(name, word);
        };
        matching = std::any_of(attributes.begin(), attributes.end(), startsButNotEqual) ||
                   (foundation::Code_Insight_ShowEventsOnAttrList &&
                    std::any_of(events.begin(), events.end(), startsButNotEqual));
    }
    for (const AnsiString& name : attributes) {
        if (carries(name)) continue;
        if (matching && !BeginsNoCase(name, word)) continue;
        // Names added above, such as xmlns, may have no definition in the set; they are then
        // offered with a value.
        const language::TTagDataTagAttr* def = tag.Attributes.FindByName(name);
        if (def && def->ValueType == 0) {
            TCodeInsightItem& item = list.Add(name, "ARGUMENT", kImageAttribute);
            // An attribute in XML must have a value, so one that stands alone in HTML gets its own
            // name as the value, as in checked="checked".
            if (xml) item.AttributeValue = name;
        } else {
            TCodeInsightItem& item = list.Add(name + "=\"\"", "ARGUMENT", kImageAttribute);
            // Set when the list was narrowed by the typed word, which is then the beginning of
            // this name.
            item.ReplaceTypedWord = matching;
        }
    }
    for (const AnsiString& name : events) {
        if (carries(name)) continue;
        if (matching && !BeginsNoCase(name, word)) continue;
        TCodeInsightItem& item = list.Add(name + "=\"\"", "ARGUMENT", kImageEvent);
        item.ReplaceTypedWord = matching;
    }
}

void AddValue(TCodeInsightList& list, const AnsiString& value, const AnsiString& attribute, const AnsiString& separator) {
    TCodeInsightItem& item = list.Add(value, "VALUE", kImageNone);
    item.AttributeName = attribute;
    item.Separator = separator;
}

// The list is built in layers: entries that open a picker, chosen by the value type, then the
// values known for the attribute, and last the extra values of the caller. A name that is not an
// attribute of the tag is tried as an event, and one that is neither adds nothing.
void ValueInsight(TCodeInsightList& list, std::string_view text, int caret, const language::TTagDataTag& tag,
                  const AnsiString& attributeName, const TInsightContext& context,
                  const std::vector<AnsiString>* extraValues) {
    const language::TTagDataTagAttr* attr = tag.Attributes.FindByName(attributeName);
    if (!attr) {
        // An event's value is script.
        if (!const_cast<language::TTagDataTag&>(tag).Events.FindByName(attributeName)) return;
        AnsiString value;
        int offset = -1;
        // The script is handed over by itself, with the caret as an offset into it. A negative
        // offset gives no place to complete at, so nothing is offered.
        if (!AttributeValueAt(text, caret, attributeName, value, offset) || offset < 0) return;
        TJsInsightContext js = TJsInsightContext::FromSettings();
        js.DocumentText = context.DocumentText;
        js.DocumentCaret = context.DocumentCaret;
        JsInsight(list, value, offset, js, true);
        return;
    }
    // Empty when the attribute takes a single value; otherwise the text that parts several values.
    const AnsiString sep = attr->Multiple;
    // The entries that open a picker are named by interface texts (shown translated).
    auto picker = [&](const char* caption, const char* kind, bool withSeparator = true) -> TCodeInsightItem& {
        TCodeInsightItem& item = list.Add(Ansi(caption), kind, kImageNone);
        item.CaptionIsInterfaceText = true;
        item.AttributeName = attributeName;
        if (withSeparator) item.Separator = sep;
        return item;
    };
    switch (attr->ValueType) {
    case 3:
        // A MatchText takes the place of the caption in Filter and FindTyped, so the interface
        // text of this entry is not compared with what is typed.
        picker(QT_TRANSLATE_NOOP("Vorlan", "Utwórz nową klasę..."), "VALUE-NEW-CLASS").MatchText = kNeverMatches;
        {
            TCodeInsightItem& item = picker(QT_TRANSLATE_NOOP("Vorlan", "Wybierz klasy..."), "VALUE-SELECT-CLASS", false);
            item.TagName = tag.Name;
            item.MatchText = kNeverMatches;
        }
        break;
    case 4: picker(QT_TRANSLATE_NOOP("Vorlan", "Paleta kolorów..."), "VALUE-SELECT-COLOR"); break;
    case 5:
        picker(QT_TRANSLATE_NOOP("Vorlan", "Bieżąca data i czas"), "VALUE-CURRENT-DATETIME");
        picker(QT_TRANSLATE_NOOP("Vorlan", "Wybierz datę i czas..."), "VALUE-SELECT-DATETIME");
        break;
    case 7: picker(QT_TRANSLATE_NOOP("Vorlan", "Wybierz czcionki..."), "VALUE-SELECT-FONTS", false).MatchText = kNeverMatches; break;
    case 10: picker(QT_TRANSLATE_NOOP("Vorlan", "Wartość liczbowa..."), "VALUE-CURRENT-INTEGER"); break;
    case 12: picker(QT_TRANSLATE_NOOP("Vorlan", "Wartość liczbowa..."), "VALUE-CURRENT-LENGTH"); break;
    case 14: picker(QT_TRANSLATE_NOOP("Vorlan", "Wartość liczbowa..."), "VALUE-CURRENT-MULTILENGTH"); break;
    case 15:
        // Mode 1 lists the CSS properties alone, mode 2 lists them together with the entry for the
        // style editor, and any other mode shows that entry alone.
        if (foundation::Code_Insight_HTML_StyleAttrMode != 1) picker(QT_TRANSLATE_NOOP("Vorlan", "Edytuj styl..."), "VALUE-SELECT-STYLE", false);
        if (foundation::Code_Insight_HTML_StyleAttrMode == 1 || foundation::Code_Insight_HTML_StyleAttrMode == 2) {
            AnsiString style;
            int offset = -1;
            if (AttributeValueAt(text, caret, attributeName, style, offset) && offset >= 0)
                CssPropertyInsight(list, style, offset, true);
        }
        break;
    case 18: picker(QT_TRANSLATE_NOOP("Vorlan", "Wybierz plik..."), "VALUE-SELECT-FILE"); break;
    case 19: picker(QT_TRANSLATE_NOOP("Vorlan", "Wybierz plik..."), "VALUE-SELECT-DOCUMENT"); break;
    case 20: picker(QT_TRANSLATE_NOOP("Vorlan", "Wybierz plik..."), "VALUE-SELECT-IMAGE"); break;
    default:
        if (!sep.empty()) {
            std::vector<AnsiString> values;
            FillAttributeValueList(tag.Name, *attr, context, values);
            AnsiString choices;
            // The choices travel as one text, each value on a line that ends in CR LF.
            for (const AnsiString& v : values) choices += v + "\r\n";
            picker(QT_TRANSLATE_NOOP("Vorlan", "Więcej wartości..."), "VALUE-SELECT-MULTIPLE").Choices = choices;
        } else if (language::SameText(tag.Name, "meta") && language::SameText(attributeName, "content")) {
            picker(QT_TRANSLATE_NOOP("Vorlan", "Generator słów kluczowych..."), "VALUE-SELECT-KEYWORDSBUILDER");
        }
        break;
    }
    std::vector<AnsiString> values;
    FillAttributeValueList(tag.GetCasedName(), *attr, context, values);
    // For an attribute with several values the item at the caret is compared, not the whole value.
    const AnsiString under = language::UpperText(AttributeValueItemAt(text, caret, attributeName, sep));
    for (const AnsiString& value : values) {
        AddValue(list, value, attributeName, sep);
        // The listed value must begin with the item at the caret, so "ce" selects "center". Once
        // an index of 1 or more is preselected, later values cannot replace it.
        if (list.Preselected < 1 && !under.empty() && BeginsNoCase(value, under)) list.Preselected = list.Count() - 1;
    }
    // Value types 0 and 15 take no extra values: an attribute of type 0 is inserted without a
    // value, and type 15 holds a style, which was dealt with above.
    if (extraValues && attr->ValueType != 0 && attr->ValueType != 15)
        for (const AnsiString& value : *extraValues) AddValue(list, value, attributeName, sep);
}

} // namespace

// Of the helpers in these steps, EntityInsight clears the list, while the tag name, attribute and
// value steps append to what it holds. An empty text leaves it unchanged.
void MarkupInsight(TCodeInsightList& list, std::string_view text, int caret, const TInsightContext& context,
                   const std::vector<AnsiString>* extraValues) {
    if (text.empty()) return;
    // Comes first because an entity can stand in an attribute value as well as between tags.
    if (EntityInsight(list, text, caret)) return;
    const size_t c = static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(text.size())));
    const size_t lt = c == 0 ? kCodeInsightNpos : text.rfind('<', c - 1);
    // Nothing is offered before the first bracket or in a closing tag.
    if (lt == kCodeInsightNpos || (lt + 1 < text.size() && text[lt + 1] == '/')) return;
    // One walk over the page serves the tag names, the set and the definition.
    std::optional<TMarkupStructure> structure;
    const auto structureAt = [&]() -> const TMarkupStructure& {
        if (!structure) structure = MarkupStructureAt(context.DocumentText, context.DocumentCaret, context.DocumentModel);
        return *structure;
    };
    if (TagNameInsightIn(list, text, caret, context, structureAt)) return;
    AnsiString tagText, tagName, attributeName;
    GetTagAtPosition(text, caret, tagText, tagName, attributeName);
    if (tagName.empty()) return;
    const AnsiString upperAttr = language::UpperText(attributeName);
    // Covers both the plain xmlns and prefixed forms such as xmlns:xs. These and the two xml
    // attributes are handled before the tag is looked up, so they get their values even on a tag
    // no set defines.
    if (upperAttr.rfind("XMLNS", 0) == 0) {
        std::vector<AnsiString> namespaces;
        language::TagDataFactory().GetAllNamespaces(namespaces);
        for (const AnsiString& ns : namespaces) AddValue(list, ns, attributeName, "");
        return;
    }
    if (upperAttr == "XML:SPACE") {
        AddValue(list, "default", attributeName, "");
        AddValue(list, "preserve", attributeName, "");
        return;
    }
    if (upperAttr == "XML:LANG") {
        for (const AnsiString& code : XmlLangCodes()) AddValue(list, code, attributeName, "");
        return;
    }
    language::TTagData2* set = nullptr;
    language::TTagDataTag* tag = nullptr;
    // The structure is reused if the tag name step already asked for it, so the page is not walked
    // again.
    FindTagDefinitionIn(structureAt(), context.DocumentSet, false, tagName, set, tag);
    if (!set || !tag) return;
    if (!attributeName.empty())
        ValueInsight(list, text, caret, *tag, attributeName, context, extraValues);
    else
        AttributeInsight(list, text, caret, set, *tag, context);
}

namespace {
// Being local to a function, the hook is created at first use, so it can be set even while other
// static objects are still being built.
PhpInsightHook& PhpHook() {
    static PhpInsightHook hook;
    return hook;
}
PhpHintHook& HintHook() {
    static PhpHintHook hook;
    return hook;
}
} // namespace

// Replaces any earlier hook; an empty one switches PHP insight off again.
void SetPhpInsightHook(PhpInsightHook hook) { PhpHook() = std::move(hook); }
void SetPhpHintHook(PhpHintHook hook) { HintHook() = std::move(hook); }
// Without a hook the hint is empty, which a caller cannot tell from a hook that found nothing.
AnsiString PhpHint(const TPhpInsightRequest& request) { return HintHook() ? HintHook()(request) : AnsiString(); }

// False means that no hook is set. True says that the hook ran, not that it added items.
bool PhpInsight(TCodeInsightList& list, const TPhpInsightRequest& request) {
    if (!PhpHook()) return false;
    PhpHook()(list, request);
    return true;
}

} // namespace documents
