// The editor option toggles (TMainFormx): per-document switches (word wrap, special characters,
// bracket and line highlighting, auto-correction) kept by the document and applied to both editors
// of the frame while they show it, and global switches (tag completion, hints or code insight, code
// folding) kept in the settings store. They sit on the mini toolbar under the editor and in the
// View menu.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QToolBar>

#include "app/editor_options.h"
#include "editor/folding/web_folding.h"
#include "editor/ui/editor_frame.h"
#include "editor/view/editor_store_options.h"
#include "documents/ui/document_tab_bar.h"
#include "foundation/global_options.h"

namespace app {

namespace {

// The toggles that show the current document's state.
constexpr const char* kDocumentToggles[] = {
    "MMNU_NoWordWrap", "BTN_Mini_Special", "BTN_Mini_BracketHighlighting", "BTN_Mini_LineHighlighting", "BTN_Mini_LiveSpell",
    "BTN_Mini_CodeFolding", "ACT_Autocorrect_onoff", "BTN_Mini_WysiwygMode", "BTN_Mini_DividedEditor_None",
    "BTN_Mini_DividedEditor_Horizontal", "BTN_Mini_DividedEditor_Vertical"};

documents::TFileObject* CurrentDoc() {
    return Docs().GetDocument(Docs().GetActiveIndex());
}

} // namespace

void TMainFormx::InstallOptionsHandlers() {
    editorSwitches_ = LoadEditorSwitches();
    // A per-document switch: the document keeps the new check state, the editor follows.
    auto perDocument = [this](const char* name, void (*set)(documents::TFileObject&, bool)) {
        handlers_[name] = [this, name, set] {
            documents::TFileObject* doc = CurrentDoc();
            if (!doc) return;
            set(*doc, Action(name)->isChecked());
            ApplyDocumentOptions();
        };
    };
    perDocument("MMNU_NoWordWrap", [](documents::TFileObject& d, bool on) { d.SetWordWrap(on); });
    perDocument("BTN_Mini_Special", [](documents::TFileObject& d, bool on) { d.SetShowAllChars(on); });
    perDocument("ACT_Autocorrect_onoff", [](documents::TFileObject& d, bool on) { d.SetAutoCorrect(on); });
    // These two invert the document's flag whatever the check mark says, then show the flag.
    perDocument("BTN_Mini_BracketHighlighting", [](documents::TFileObject& d, bool) { d.SetBracketHighlight(!d.BracketHighlight); });
    perDocument("BTN_Mini_LineHighlighting", [](documents::TFileObject& d, bool) { d.SetLineHighlight(!d.LineHighlight); });

    handlers_["BTN_Mini_Autocomplete"] = [this] {
        editorSwitches_.codeCompletion = Action("BTN_Mini_Autocomplete")->isChecked();
        SaveCodeCompletion(editorSwitches_.codeCompletion);
    };
    const auto hints = [this] {
        HideEditorHints();
        editorSwitches_.codeInsightHint = CodeInsightHintFor(Action("BTN_Mini_HTMLToolTips")->isChecked(),
                                                             Action("BTN_Mini_CodeInsight")->isChecked());
        SaveCodeInsightHint(editorSwitches_.codeInsightHint);
    };
    handlers_["BTN_Mini_HTMLToolTips"] = hints;
    handlers_["BTN_Mini_CodeInsight"] = hints;
    // Split view: "none" always single; the other two switch between themselves and single.
    const auto split = [this](const char* name, uint8_t mode) {
        handlers_[name] = [this, name, mode] {
            documents::TFileObject* doc = CurrentDoc();
            if (!doc) return;
            doc->SplitMode = mode != 0 && Action(name)->isChecked() ? mode : 0;
            // The frame shows the new split; a new second editor takes the folds and
            // the bracket pair like the first.
            ShowDocumentInEditors(doc);
            ApplyDocumentOptions();
        };
    };
    split("BTN_Mini_DividedEditor_None", 0);
    split("BTN_Mini_DividedEditor_Horizontal", 1);
    split("BTN_Mini_DividedEditor_Vertical", 2);
    handlers_["BTN_Mini_CodeFolding"] = [this] {
        if (!CurrentDoc()) return;
        const bool wasOn = editorSwitches_.codeFolding;
        editorSwitches_.codeFolding = !editorSwitches_.codeFolding;
        SaveCodeFolding(editorSwitches_.codeFolding);
        editor::stored::CodeFoldingEnabled = editorSwitches_.codeFolding;
        ApplyCodeFolding(wasOn);
    };
}

void TMainFormx::ApplyCodeFolding(bool wasOn) {
    if (!editorSwitches_.codeFolding) {
        for (editor::TDcVorMemo* memo : {MultiEditor->Memo(), MultiEditor->Memo2()})
            if (memo && memo->MemoSource()) memo->DisableCodeFolding();
        for (int i = 0; i < Docs().GetCount(); ++i)
            if (documents::TFileObject* doc = Docs().GetDocument(i); doc && doc->MemoSource)
                editor::ClearCodeFolding(*doc->MemoSource);
    }
    ApplyDocumentOptions();
    if (editorSwitches_.codeFolding && !wasOn) {
        const documents::TFileObject* doc = CurrentDoc();
        for (editor::TDcVorMemo* memo : {MultiEditor->Memo(), MultiEditor->Memo2()})
            if (memo && doc && memo->MemoSource() && !doc->IsVisualMode() &&
                memo->MemoSource() == doc->MemoSource.get())
                memo->RebuildCodeFolding();
    }
    UpdateEditorActions();
}

void TMainFormx::EditorSettingsApplied(bool foldingWasOn) {
    editorSwitches_.codeFolding = editor::stored::CodeFoldingEnabled;
    // The document tabs above the editors or below them, with or without close buttons.
    if (auto* area = TBC_Editor->parentWidget(); area && area->layout()) {
        auto* layout = static_cast<QBoxLayout*>(area->layout());
        layout->removeWidget(TBC_Editor);
        layout->insertWidget(foundation::Tabs ? 0 : layout->count(), TBC_Editor);
        TBC_Editor->SetMarginAlign(foundation::Tabs ? Qt::AlignTop : Qt::AlignBottom);
    }
    TBC_Editor->RestyleTabs();
    ApplyCodeFolding(foldingWasOn);
    MultiEditor->ApplyLineHighlight();
    RepaintEditors();
}

void TMainFormx::CreateOptionsBar() {
    for (const auto& [name, on] : GlobalSwitchChecks(editorSwitches_))
        if (QAction* a = Action(name)) a->setChecked(on);
    // The mini toolbar lives under the editor.
    if (QToolBar* bar = Toolbar("TTB_MiniBar_Dark")) {
        if (toolBarArea(bar) != Qt::BottomToolBarArea) addToolBar(Qt::BottomToolBarArea, bar);
    }
    // The View menu shows the switches before its settings commands.
    if (QMenu* view = findChild<QMenu*>("MainMenu_Wyswietl")) {
        QAction* before = Action("MainMenu_Opcje_Ustawienia");
        if (!before || !view->actions().contains(before)) before = nullptr;
        for (const char* name : {"MMNU_NoWordWrap", "BTN_Mini_Special", "BTN_Mini_BracketHighlighting",
                                 "BTN_Mini_LineHighlighting", "BTN_Mini_CodeFolding", "-", "BTN_Mini_Autocomplete",
                                 "BTN_Mini_HTMLToolTips", "BTN_Mini_CodeInsight", "ACT_Autocorrect_onoff", "-",
                                 "BTN_Mini_DividedEditor_None", "BTN_Mini_DividedEditor_Horizontal",
                                 "BTN_Mini_DividedEditor_Vertical", "BTN_Mini_WysiwygMode", "-",
                                 "MMNU_View_MiniPreview", "MMNU_View_MiniPreview_Refresh", "MainMenu_Wyswietl_Set", "-"}) {
            if (std::string_view(name) == "-") view->insertSeparator(before);
            else if (QAction* a = Action(name)) view->insertAction(before, a);
        }
    }
}

void TMainFormx::ApplyDocumentOptions() {
    const documents::TFileObject* doc = CurrentDoc();
    editor::TCustomMemoSource* model = doc && doc->MemoSource ? doc->MemoSource.get() : nullptr;
    const editor::TDcVorMemo* main = MultiEditor->Memo();
    if (model && main && main->MemoSource() == model) {
        // The frame shows the document's split view: 1 stacked, 2 side by side, 0 single.
        MultiEditor->ShowSource(model, doc->SplitMode);
        for (editor::TDcVorMemo* memo : {MultiEditor->Memo(), MultiEditor->Memo2()})
            if (memo) ApplyDocumentOptionsTo(*memo);
    }
    UpdateDocumentViewChecks();
}

void TMainFormx::ApplyDocumentOptionsTo(editor::TDcVorMemo& memo) {
    const documents::TFileObject* doc = CurrentDoc();
    if (!doc || !doc->MemoSource || memo.MemoSource() != doc->MemoSource.get()) return;
    editor::TMemoOptions options = memo.Options();
    options.Set(editor::moDrawSpecialSymbols, doc->ShowAllChars);
    options.Set(editor::moHighlightBrackets, doc->BracketHighlight);
    options.Set(editor::moHideInvisibleLines, editorSwitches_.codeFolding && !doc->IsVisualMode());
    memo.Properties().WordWrap = doc->WordWrap;
    memo.Properties().LineHighlight.SetVisible(doc->LineHighlight);
    memo.SetOptions(options);
    if (doc->BracketHighlight) memo.UpdateBracketHighlight();
    else memo.ClearBracketHighlight();
    memo.UpdateBracketMatch();
    memo.viewport()->update();
}

void TMainFormx::UpdateDocumentViewChecks() {
    const std::map<std::string, bool> checks = DocumentViewChecks(CurrentDoc(), editorSwitches_);
    for (const char* name : kDocumentToggles) {
        QAction* action = Action(name);
        if (!action) continue;
        const auto it = checks.find(name);
        action->setChecked(it != checks.end() && it->second);
    }
}

} // namespace app
