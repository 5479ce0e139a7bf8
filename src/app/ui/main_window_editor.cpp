// The editor frame in the main window (TMainFormx): the stored editor options and the look at
// start, and the current document shown in the frame's editors (split view, web folding, live
// spelling, bracket highlighting).
#include <filesystem>

#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <QUrl>

#include "app/insert_file.h"
#include "app/paste_entities.h"
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"
#include "app/ui/whole_look.h"
#include "documents/file_objects.h"
#include "editor/spelling/live_spelling.h"
#include "editor/spelling/spell_config.h"
#include "editor/ui/editor_frame.h"
#include "editor/model/whole_text.h"
#include "editor/ui/qt_clipboard.h"
#include "editor/view/editor_store_options.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/theme_colors.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

// The fold regions of a large text are found once its editor has painted it, so that the
// first sight of a big file does not wait for the scan of the whole text; small texts
// fold at once.
constexpr int kFoldAfterPaintLines = 20000;

class TFoldAfterPaint : public QObject {
public:
    TFoldAfterPaint(editor::TDcVorMemo* memo, editor::TCustomMemoSource* model)
        : QObject(memo), memo_(memo), model_(model) {
        memo->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !scheduled_) {
            scheduled_ = true;
            QTimer::singleShot(0, this, [this] { Run(); });
        }
        return false;
    }

private:
    void Run() {
        memo_->viewport()->removeEventFilter(this);
        // Another document shown meanwhile folded (or will fold) on its own.
        if (memo_->MemoSource() == model_ && editor::stored::CodeFoldingEnabled) memo_->RebuildCodeFolding();
        deleteLater();
    }
    editor::TDcVorMemo* memo_;
    editor::TCustomMemoSource* model_;
    bool scheduled_ = false;
};

void RebuildCodeFoldingSoon(editor::TDcVorMemo& memo, editor::TCustomMemoSource& model) {
    if (memo.isVisible() && model.GetLineCount() >= kFoldAfterPaintLines) {
        new TFoldAfterPaint(&memo, &model);
        memo.viewport()->update();
    } else {
        memo.RebuildCodeFolding();
    }
}


documents::TFileObject* ActiveDocument() { return Docs().GetDocument(Docs().GetActiveIndex()); }

// The dictionary of the page's language (shared with the spelling commands, so a word they
// add is accepted here too). Its first load runs on a worker thread so that the page shows at
// once: until it is in this is nullptr, and `loaded` runs when it is. None when it cannot be read.
editor::TSpellEngine* LiveSpeller(const editor::TCustomMemoSource& model, std::function<void()> loaded) {
    return editor::LoadedSharedSpeller(editor::DictionaryForModel(model), std::move(loaded));
}

// The editor's paste of a document: with "Przy wklejaniu zamieniaj Unicode na encje" the
// clipboard's Unicode text comes in as references instead of the ANSI text. Only the system
// clipboard holds Unicode text.
void PasteUnicodeAsEntitiesHook(editor::TCustomMemoSource& model, editor::TStrings& lines) {
    if (!foundation::PasteUnicodeAsEntities || !dynamic_cast<editor::TQtClipboard*>(&platform::CurrentClipboard())) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.isEmpty()) return;
    // References written out on the clipboard stay text; the breaks keep their kinds.
    TPasteLines pasted = UnicodeToPasteLines(text.toStdU16String());
    // Break kinds are known only for the program's own text.
    platform::ClipboardMarks marks;
    if (platform::CurrentClipboard().IsOwnText()) platform::CurrentClipboard().MarkedText(marks);
    if (pasted.lines.size() != marks.breakKinds.size() + 1) marks.breakKinds.clear();
    marks.literals = std::move(pasted.literals);
    lines = std::move(pasted.lines);
    editor::SetRewrittenPasteMarks(model, std::move(marks));
}

} // namespace

void TMainFormx::InstallEditorFrame() {
    editor::SetFontInstalledQuery(
        [](const std::string& family) { return QFontDatabase::hasFamily(platform::AnsiToQString(family)); });
    // The global options the editors read were loaded at start with the other settings.
    editor::ResetLoadEditorOptions();
    editor::LoadEditorOptions();
    // The scheme registry reads the look from the store with light as its default: the
    // editors follow the same value, so that schemes and editors agree.
    foundation::isDarkMode = foundation::ReadSettingBool("Editor", "isDarkMode", false);
    MultiEditor->ApplyStoredOptions();
    // The frame's look switch leaves the documents' scheme names alone here: the whole
    // look switch (whole_look.cpp) has the parsers registry follow the look instead.
    MultiEditor->OnEditorCreated = [this](editor::TDcVorMemo& memo) {
        memo.BracketHighlightOn = [] {
            const documents::TFileObject* doc = ActiveDocument();
            return doc && doc->BracketHighlight && editor::stored::HighlightedBracket_Enabled;
        };
        memo.CurrentDocumentIndex = [] { return Docs().GetActiveIndex(); };
        // The whole look's editor colours, also for an editor made after the look switch.
        ApplyEditorTheme(memo);
        WireEditor(memo);
    };
    MultiEditor->OnGlobalOptionsApplied = [this](editor::TDcVorMemo& memo) { ApplyDocumentOptionsTo(memo); };
    // Files dropped from the desktop open as documents, as when dropped on the window;
    // folders are skipped. With Ctrl a reference to each file goes in at the caret.
    MultiEditor->OnFilesDropped = [this](const std::vector<std::string>& paths, bool ctrl) {
        if (ctrl) {
            for (const std::string& path : paths) {
                std::error_code ec;
                if (std::filesystem::is_directory(platform::AnsiToNativePath(path), ec)) continue;
                InsertFileIntoDoc(path, true);
            }
            return;
        }
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(platform::AnsiToNativePath(path))));
        OpenDroppedFiles(urls);
    };
    InsertFileDialogs().focusEditor = [this] { FocusEditor(); };
    MultiEditor->ApplyEditorTheme();
    // The main editor exists from the start (hidden until a document is shown), so that
    // the window's commands and hooks always find one; the second comes with the split.
    MultiEditor->SetMemoVisible(true);
    MultiEditor->SetMemoVisible(false);
}

void TMainFormx::ShowDocumentInEditors(documents::TFileObject* doc) {
    if (!doc || !doc->MemoSource) {
        MultiEditor->ShowSource(nullptr, 0);
        return;
    }
    editor::TMemoSource& model = *doc->MemoSource;
    model.OnPasteFromClipboard = PasteUnicodeAsEntitiesHook;
    MultiEditor->ShowSource(&model, doc->SplitMode);
    ApplyLiveSpelling(*doc);
    if (editor::stored::CodeFoldingEnabled) {
        for (editor::TDcVorMemo* memo : {MultiEditor->Memo(), MultiEditor->Memo2()})
            if (memo && memo->MemoSource() == &model) RebuildCodeFoldingSoon(*memo, model);
    }
    for (editor::TDcVorMemo* memo : {MultiEditor->Memo(), MultiEditor->Memo2()})
        if (memo && memo->MemoSource() == &model) memo->UpdateBracketMatch();
    if (editor::TDcVorMemo* memo = MultiEditor->ActiveMemo()) memo->setFocus();
}

void TMainFormx::ApplyLiveSpelling(documents::TFileObject& doc) {
    editor::TMemoSource& model = *doc.MemoSource;
    editor::TSpellEngine* speller = nullptr;
    if (foundation::LiveSpell && doc.GetLiveSpell()) {
        speller = LiveSpeller(model, [window = QPointer<TMainFormx>(this)] {
            if (!window) return;
            auto& list = documents::FileObjects();
            documents::TFileObject* current = list.GetDocument(list.GetActiveIndex());
            if (!current || !current->MemoSource) return;
            window->ApplyLiveSpelling(*current);
            for (editor::TDcVorMemo* memo : {window->MultiEditor->Memo(), window->MultiEditor->Memo2()})
                if (memo && memo->MemoSource() == current->MemoSource.get()) memo->viewport()->update();
        });
    }
    if ((speller != nullptr) != editor::LiveSpellingOn(model)) editor::SetActiveLiveSpelling(model, speller != nullptr);
}

editor::TDCMemo* TMainFormx::Editor() const { return MultiEditor->ActiveMemo(); }

editor::TDCMemo* TMainFormx::SecondEditor() const { return MultiEditor->Memo2(); }

bool TMainFormx::EditorHasFocus() const { return MultiEditor->EditorHasFocus(); }

editor::TDcVorMemo* TMainFormx::ActiveEditor() const { return MultiEditor->ActiveMemo(); }

void TMainFormx::FocusEditor() {
    if (editor::TDcVorMemo* memo = ActiveEditor()) memo->setFocus();
}

void TMainFormx::RepaintEditors() {
    for (editor::TDcVorMemo* memo : {MultiEditor->Memo(), MultiEditor->Memo2()})
        if (memo) memo->viewport()->update();
}

void TMainFormx::HideEditorHints() {
    for (editor::TDcVorMemo* memo : {MultiEditor->Memo(), MultiEditor->Memo2()})
        if (memo) memo->HideHint();
}

} // namespace app
