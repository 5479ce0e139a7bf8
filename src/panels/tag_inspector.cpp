#include "panels/tag_inspector.h"

#include <algorithm>

#include "documents/tag_at_cursor.h"
#include "editor/model/edit_step.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "documents/insertion.h"
#include "documents/script_functions.h"
#include "language/lang_text.h"
#include "language/tag.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "app/preview_pages.h"
#include "platform/ansi_text.h"

namespace panels {

bool InspectorContextAllowed(documents::TCursorLanguage context) {
    switch (context) {
    case documents::kCursorMarkup:
    case documents::kCursorJavaScript:
    case documents::kCursorVbScript:
    case documents::kCursorPhp:
    case documents::kCursorPhpTagString: return true;
    default: return false;
    }
}

bool SelectionHoldsWholeTags(std::string_view selection) {
    const size_t firstLt = selection.find('<');
    const size_t firstGt = selection.find('>');
    if (firstLt == std::string_view::npos && firstGt == std::string_view::npos) return true;
    const size_t lastLt = selection.rfind('<');
    const size_t lastGt = selection.rfind('>');
    if (firstGt != std::string_view::npos && (firstLt == std::string_view::npos || firstGt < firstLt)) return false;
    if (lastLt != std::string_view::npos && (lastGt == std::string_view::npos || lastLt > lastGt)) return false;
    return true;
}

TInspectedTag FindInspectedTag(std::string_view text, int caret) {
    TInspectedTag tag;
    documents::CaretNeighbourhoodOf(text, caret, tag.Neighbourhood, tag.CaretIndex, tag.StartOffset);
    AnsiString attribute;
    documents::GetTagAtPosition(tag.Neighbourhood, tag.CaretIndex, tag.TagText, tag.TagName, attribute);
    const size_t lt = tag.CaretIndex > 0
                          ? tag.Neighbourhood.rfind('<', static_cast<size_t>(tag.CaretIndex - 1))
                          : AnsiString::npos;
    tag.LtPosition = lt == AnsiString::npos ? -1 : static_cast<int>(lt);
    tag.Found = !tag.TagName.empty() && tag.TagName[0] != '!' && tag.TagName[0] != '?' && tag.TagName[0] != '/' &&
                tag.TagName[0] != '%' && tag.TagName[0] != '#' && tag.TagName[0] != '-';
    return tag;
}

AnsiString InspectorAttributeName(const AnsiString& name, bool xmlSet, bool upperCaseTags) {
    if (xmlSet) return name;
    return upperCaseTags ? language::UpperText(name) : language::LowerText(name);
}

documents::TTextEdit InspectorAttributeEdit(std::string_view neighbourhood, int caretIndex, TAttributeEditKind kind,
                                            const AnsiString& name, const AnsiString& value,
                                            const AnsiString& formattedName, bool jsEscaped) {
    switch (kind) {
    case TAttributeEditKind::Remove: return documents::RemoveAttributeAt(neighbourhood, caretIndex, name, jsEscaped);
    case TAttributeEditKind::AddNoValue:
        return documents::SetAttributeValueAt(neighbourhood, caretIndex, name, "", false, true, "", formattedName,
                                              jsEscaped);
    case TAttributeEditKind::Change: break;
    }
    // A double quote inside a value would end it early.
    AnsiString written = value;
    for (size_t at = 0; (at = written.find('"', at)) != AnsiString::npos; at += 6) written.replace(at, 1, "&quot;");
    return documents::SetAttributeValueAt(neighbourhood, caretIndex, name, written, true, true, "", formattedName,
                                          jsEscaped);
}

bool ApplyNeighbourhoodEdit(editor::TCustomMemoSource& model, int startOffset, const documents::TTextEdit& edit) {
    if (!edit.valid) return false;
    const int64_t caret = editor::GetSelStart(model);
    const int64_t start = startOffset + edit.start;
    const int64_t inserted = static_cast<int64_t>(edit.before.size() + edit.after.size());
    int64_t back = caret;
    if (caret >= start + edit.length) back = caret + inserted - edit.length;
    else if (caret > start) back = std::min<int64_t>(caret, start + inserted);
    // The caret's return belongs to the step, so that one undo takes the whole change back.
    editor::TEditStep step(model);
    documents::ApplyTextEdit(model, startOffset, edit, false);
    editor::SetSelStart(model, back);
    return true;
}

TTagInspector::TTagInspector() {
    auto write = [this](TAttributeEditKind kind, const AnsiString& name, const AnsiString& value) {
        WriteChange(kind, name, value);
        if (OnChanged) OnChanged();
    };
    Grid.OnAttributeChange = [write](const AnsiString& name, const AnsiString& value) {
        write(TAttributeEditKind::Change, name, value);
    };
    Grid.OnAttributeAddNoValue = [write](const AnsiString& name) { write(TAttributeEditKind::AddNoValue, name, ""); };
    Grid.OnAttributeRemove = [write](const AnsiString& name) { write(TAttributeEditKind::Remove, name, ""); };
    // The panel takes the caret into the new function.
    Grid.OnCreateFunction = [](const AnsiString& call, bool vbScript) { documents::CreateScriptFunction(call, vbScript, false); };
}

bool TTagInspector::WriteChange(TAttributeEditKind kind, const AnsiString& name, const AnsiString& value) {
    if (!State.TagAtCaret || !Model) return false;
    editor::TCustomMemoSource* model = Model();
    if (!model) return false;
    State.CacheIndex = -2;
    // The tag is read again: the text may have changed since the grid was loaded.
    const TInspectedTag tag = FindInspectedTag(model->Lines().GetTextStr(), static_cast<int>(editor::GetSelStart(*model)));
    if (!tag.Found) return false;
    const documents::TTextEdit edit = InspectorAttributeEdit(
        tag.Neighbourhood, tag.CaretIndex, kind, name, value, InspectorAttributeName(name, Grid.XmlSet, UpperCaseTags),
        JsEscaped);
    if (OnEditing) OnEditing(true);
    const bool done = ApplyNeighbourhoodEdit(*model, tag.StartOffset, edit);
    if (OnEditing) OnEditing(false);
    return done;
}

std::vector<AnsiString> TTagInspector::TagSetNames() {
    std::vector<AnsiString> names;
    language::TagDataFactory().GetTagSetNames(names);
    names.erase(std::remove_if(names.begin(), names.end(), [](const AnsiString& n) { return n.empty(); }), names.end());
    language::SortIgnoreCase(names);
    return names;
}

std::vector<AnsiString> TTagInspector::TagNames() const {
    std::vector<AnsiString> names;
    if (State.SetCaption == kNoTagSet) return names;
    language::TTagData2* set = language::TagDataFactory().GetTagData(State.SetCaption);
    if (!set) return names;
    for (int i = 0; i < set->Tags.Count(); ++i) names.push_back(set->Tags.GetItem(i)->GetCasedName());
    language::SortIgnoreCase(names);
    return names;
}

TInspectorRefresh TTagInspector::UpdateFromCaret(const TInspectedDocument& doc) {
    TTagInspectorState& s = State;
    if (!doc.Open || doc.Visual || !InspectorContextAllowed(doc.Context) ||
        (!doc.Selection.empty() && !SelectionHoldsWholeTags(doc.Selection))) {
        s.GridEnabled = false;
        s.MenusEnabled = false;
        s.CacheIndex = -2;
        return TInspectorRefresh::Disabled;
    }
    s.GridEnabled = true;
    const TInspectedTag tag = FindInspectedTag(doc.Text, doc.Caret);
    if (tag.Found) {
        s.MenusEnabled = false;
        const bool sameAsCache = s.CacheFile == doc.FileName && s.CacheIndex == doc.Index && s.CacheLt == tag.LtPosition &&
                                 s.CacheName == tag.TagName && s.CacheText == tag.TagText;
        Tag = tag;
        if (sameAsCache) return TInspectorRefresh::Nothing;
        language::TTagData2* set = nullptr;
        language::TTagDataTag* definition = nullptr;
        if (s.Locked) {
            set = s.SetCaption == kNoTagSet ? nullptr : language::TagDataFactory().GetTagData(s.SetCaption);
            const size_t colon = tag.TagName.find(':');
            const AnsiString bare = colon == AnsiString::npos ? tag.TagName : tag.TagName.substr(colon + 1);
            definition = set ? set->Tags.FindByName(bare) : nullptr;
        } else {
            documents::FindTagDefinitionAt(doc.Text, doc.Caret, doc.DocumentSet, doc.Visual, tag.TagName, set,
                                           definition);
        }
        language::TTag parsed = language::TTag::CreateFromText(tag.TagText);
        if (definition && set) {
            s.SetCaption = set->Name;
            s.TagCaption = definition->GetCasedName();
            Grid.LoadTag(set, definition, "", parsed, Sources);
            s.CacheFile = doc.FileName;
            s.CacheIndex = doc.Index;
            s.CacheLt = tag.LtPosition;
            s.CacheName = tag.TagName;
            s.CacheText = tag.TagText;
        } else {
            s.CacheIndex = -2;
            if (!s.Locked) s.SetCaption = kNoTagSet;
            s.TagCaption.clear();
            Grid.LoadTag(nullptr, nullptr, "", parsed, Sources);
        }
        s.TagAtCaret = true;
        return TInspectorRefresh::LoadedTag;
    }
    // No tag: the menus choose what the grid shows.
    s.MenusEnabled = true;
    const std::vector<AnsiString> sets = TagSetNames();
    auto hasSet = [&](const AnsiString& name) {
        return std::any_of(sets.begin(), sets.end(), [&](const AnsiString& n) { return language::SameText(n, name); });
    };
    if (!s.Locked && !s.SetChosenByUser && !language::SameText(s.SetCaption, doc.DocumentSet)) {
        s.SetCaption = hasSet(doc.DocumentSet) ? doc.DocumentSet : AnsiString(kNoTagSet);
        if (s.SetCaption == kNoTagSet && !sets.empty()) s.SetCaption = sets.front();
        s.TagCaption = kNoTag;
    } else if (s.SetCaption == kNoTagSet && !sets.empty()) {
        s.SetCaption = sets.front();
        s.TagCaption = kNoTag;
    }
    if (s.TagCaption == kNoTag || s.TagCaption.empty()) {
        const std::vector<AnsiString> tags = TagNames();
        s.TagCaption = tags.empty() ? AnsiString(kNoTag) : tags.front();
    }
    s.CacheIndex = -2;
    s.TagAtCaret = false;
    const AnsiString key = s.SetCaption + s.TagCaption;
    if (key == s.ChooserKey) return TInspectorRefresh::Nothing;
    s.ChooserKey = key;
    language::TTagData2* set = language::TagDataFactory().GetTagData(s.SetCaption);
    language::TTagDataTag* definition = set ? set->Tags.FindByName(s.TagCaption) : nullptr;
    if (!definition) {
        Grid.Clear();
        s.GridEnabled = false;
        return TInspectorRefresh::Cleared;
    }
    language::TTag fresh;
    fresh.Name = s.TagCaption;
    Grid.LoadTag(set, definition, "", fresh, Sources);
    return TInspectorRefresh::LoadedChooser;
}

bool TTagInspector::BuildInsertedTag(bool upperCaseTags, AnsiString& before, AnsiString& after,
                                     AnsiString& message) const {
    if (State.SetCaption == kNoTagSet) {
        message = "Aby wstawić znacznik musisz najpierw wybrać kategorię!";
        return false;
    }
    if (State.TagCaption == kNoTag || State.TagCaption.empty()) {
        message = "Aby wstawić znacznik musisz najpierw wybrać go z listy!";
        return false;
    }
    language::TTagData2* set = language::TagDataFactory().GetTagData(State.SetCaption);
    const language::TTagDataTag* definition = set ? set->Tags.FindByName(State.TagCaption) : nullptr;
    const bool xml = set && set->IsXml;
    language::TTag tag;
    tag.CaseMode = language::TTag::kAsIs;
    tag.HtmlMode = !xml;
    tag.Name = InspectorAttributeName(State.TagCaption, xml, upperCaseTags);
    Grid.StoreToTag(tag, [&](const AnsiString& name) { return InspectorAttributeName(name, xml, upperCaseTags); });
    if (definition && definition->Empty) {
        before = tag.GetEmptyTag();
        after.clear();
    } else {
        before = tag.GetOpenTag();
        after = tag.GetCloseTag();
    }
    return true;
}

AnsiString FillPreviewTemplate(std::string_view templ, std::string_view tagName, std::string_view startTag) {
    const AnsiString marker = language::UpperText("<" + AnsiString(tagName) + "%");
    const AnsiString upper = language::UpperText(templ);
    AnsiString out;
    size_t from = 0;
    for (size_t at; !marker.empty() && (at = upper.find(marker, from)) != AnsiString::npos; from = at + marker.size()) {
        out.append(templ.substr(from, at - from));
        out += startTag;
    }
    out.append(templ.substr(from));
    return out;
}

namespace {

std::string Utf8(std::string_view ansi) {
    return platform::Utf16ToUtf8Escaped(platform::AnsiToUtf16DecodingRefs(ansi));
}

TTagPreviewPage Message(const char* utf8) {
    TTagPreviewPage page;
    page.Page = app::MessagePreviewPage(utf8);
    page.Message = true;
    return page;
}

} // namespace

TTagPreviewPage TTagInspector::BuildPreviewPage(std::string_view styleHead) const {
    if (State.SetCaption == kNoTagSet || State.TagCaption == kNoTag)
        return Message(State.MenusEnabled ? "Nie wybrano znacznika" : "Ten znacznik nie posiada podglądu");
    language::TTagData2* set = language::TagDataFactory().GetTagData(State.SetCaption);
    const language::TTagDataTag* definition = set ? set->Tags.FindByName(State.TagCaption) : nullptr;
    if (!definition || definition->Preview.empty()) return Message("Ten znacznik nie posiada podglądu");
    language::TTag tag;
    tag.CaseMode = language::TTag::kAsIs;
    tag.HtmlMode = !set->IsXml;
    tag.Name = State.TagCaption;
    Grid.StoreToTag(tag, [](const AnsiString& name) { return name; });
    AnsiString start = tag.GetOpenTag();
    if (!start.empty() && start.back() == '>') start.pop_back();
    const AnsiString body = FillPreviewTemplate(definition->Preview, State.TagCaption, start);
    TTagPreviewPage page;
    page.Xml = language::UpperText(set->Name).find("MATHML") != AnsiString::npos;
    std::string& out = page.Page;
    if (page.Xml)
        out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<?xml-stylesheet type=\"text/xsl\" href=\"" +
              std::string(kMathMlStyleFolder) + "/mathml.xsl\"?>\r\n";
    out += "<html xmlns=\"https://www.w3.org/1999/xhtml\">\r\n<head>\r\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n";
    // The document's sheets are HTML (LINK without an end): an XML page does without them.
    if (!page.Xml && !styleHead.empty()) out += Utf8(styleHead);
    out += "</head>\r\n";
    const bool bodyTag = language::SameText(State.TagCaption, "body");
    if (!bodyTag) out += "<body>\r\n";
    out += Utf8(body) + "\r\n";
    if (!bodyTag) out += "</body>\r\n";
    out += "</html>\r\n";
    return page;
}

} // namespace panels
