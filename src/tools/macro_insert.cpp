#include "tools/macro_insert.h"

#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/head_section.h"
#include "documents/insertion.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/text_replace.h"
#include "language/lang_text.h"
#include "language/tag.h"
#include "tools/macro_code.h"
#include "tools/macro_hot_keys.h"

namespace tools {

namespace {

editor::TCustomMemoSource* CurrentModel() {
    documents::TFileObject* doc = documents::ActiveTextDocument();
    return doc ? doc->MemoSource.get() : nullptr;
}

int CaretColumn(editor::TCustomMemoSource* model) { return model ? editor::CaretCharacterColumn(*model) : 0; }

// Around the selection of the model, or of the current document through the documents'
// own insertion (which also serves the visual view).
void InsertAround(editor::TCustomMemoSource* model, bool ownModel, const AnsiString& before, const AnsiString& after) {
    if (ownModel)
        documents::InsertAroundSelection(model, before, after, true);
    else
        documents::InsertIntoActiveDoc(before, after);
}

} // namespace

AnsiString IndentTemplateText(const AnsiString& text, int column) {
    if (column <= 0) return text;
    AnsiString s = text;
    foundation::ReplaceAllExact(s, "\r\n", "\r\n" + AnsiString(static_cast<size_t>(column), ' '));
    return s;
}

void InsertMacroCode(const AnsiString& left, const AnsiString& right, const AnsiString& center,
                     editor::TCustomMemoSource* model) {
    const bool ownModel = model != nullptr;
    if (!model) model = CurrentModel();
    if (!model && documents::FileObjects().GetActiveIndex() < 0) return;
    const int column = CaretColumn(model);
    const AnsiString l = IndentTemplateText(left, column);
    const AnsiString r = IndentTemplateText(right, column);
    const AnsiString c = IndentTemplateText(center, column);
    if (!c.empty() && model && model->HasSelection()) {
        const int64_t start = editor::GetSelStartCRLF(*model);
        editor::ReplaceSelText(*model, l + c + r);
        editor::SetSelStartCRLF(*model, start + static_cast<int64_t>(l.size()));
        editor::SetSelLengthCRLF(*model, static_cast<int64_t>(c.size()));
        documents::SetRememberedPair(l, c + r);
        return;
    }
    InsertAround(model, ownModel, l, c + r);
    documents::SetRememberedPair(l, c + r);
}

void InsertMacroCode_NoCenter(const AnsiString& left, const AnsiString& right, editor::TCustomMemoSource* model) {
    // Without a center the selection is only wrapped.
    InsertMacroCode(left, right, {}, model);
}

void InsertMacroCodeLeftHead(const AnsiString& left, const AnsiString& right, const AnsiString& center,
                             const std::function<bool(const AnsiString& question)>& askYes) {
    editor::TCustomMemoSource* model = CurrentModel();
    if (!model && documents::FileObjects().GetActiveIndex() < 0) return;
    const int column = CaretColumn(model);
    const AnsiString c = IndentTemplateText(center, column);
    const AnsiString r = IndentTemplateText(right, column);
    if (!left.empty()) documents::InsertIntoHeadSection(left, true, askYes);
    documents::InsertIntoActiveDoc(c, r);
    documents::SetRememberedPair({}, c + r);
}

bool NewDocFromMacroCode(const AnsiString& left, const AnsiString& right, const AnsiString& center,
                         const AnsiString& path) {
    documents::TFileObjects& list = documents::FileObjects();
    if (!list.NewDocumentFromText(left + center + right, true)) return false;
    if (editor::TCustomMemoSource* model = CurrentModel()) {
        editor::SetSelStartCRLF(*model, static_cast<int64_t>(left.size()));
        editor::SetSelLengthCRLF(*model, 0);
    }
    if (!path.empty()) list.SaveDocumentTo(list.GetActiveIndex(), path);
    return true;
}

AnsiString SelectedLinesToScript(const AnsiString& selected, uint8_t escapeMode, const AnsiString& pattern,
                                 bool startsInsideLine) {
    constexpr char kPercent = '\x02';
    AnsiString out = startsInsideLine ? "\r\n" : "";
    for (AnsiString line : language::SplitLines(selected)) {
        language::EscapeTagForScriptString(escapeMode, line);
        if (!pattern.empty()) {
            AnsiString p = pattern;
            foundation::ReplaceAllExact(p, "%%", AnsiString(1, kPercent));
            foundation::ReplaceAllExact(p, "\x01", AnsiString(1, kPercent));
            foundation::ReplaceAllText(p, "%h", "%s");
            foundation::ReplaceAllText(p, "%x", "%s");
            foundation::ReplaceAllText(p, "%s", line);
            foundation::ReplaceAllExact(p, AnsiString(1, kPercent), "%");
            line = p;
        }
        out += line + "\r\n";
    }
    return out + "\r\n";
}

const char* const kMsgNoDefaultTemplate =
    "Domyślny szablon nie został przypisany lub nie istnieje na dysku!\r\n\r\n"
    "Domyślny szablon ustala się na zakładce \"Szablony\". Czy chcesz przejść teraz do zakładki \"Szablony\"?";

bool DefaultTemplateExists() {
    TMacroDefaultTemplate def;
    def.FileName = DefaultTemplateFilePath();
    return !def.GetPath().empty();
}

bool NewDocFromDefaultTemplate() {
    TMacroDefaultTemplate def;
    def.FileName = DefaultTemplateFilePath();
    const AnsiString path = def.GetPath();
    if (path.empty()) return false;
    TMacroCode code;
    code.OpenCurrent(path);
    code.SetExpandRelativePaths(false);
    return NewDocFromMacroCode(code.GetLeftSide(), code.GetRightSide(), code.GetCenter(), {});
}

} // namespace tools
