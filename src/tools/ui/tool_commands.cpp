// The commands of the editing tools in the main window's menus.
#include "tools/ui/tool_commands.h"

#include <QAction>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QPointer>

#include <filesystem>

#include "app/ui/main_window.h"
#include "platform/ui/modal_runner.h"
#include "tools/ui/code_format_dialog.h"
#include "tools/ui/auto_correct_typing.h"
#include "tools/ui/busy_selection.h"
#include "tools/ui/embrace_dialog.h"
#include "tools/ui/html_compress_dialog.h"
#include "tools/ui/lorem_ipsum_dialog.h"
#include "tools/ui/dictionary_menus.h"
#include "tools/ui/spelling_dialog.h"
#include "tools/ui/typography_dialog.h"
#include "tools/ui/xslt_wizard.h"

#include "app/edit_commands.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/model/whole_text.h"
#include "editor/spelling/live_spelling.h"
#include "editor/spelling/spell_config.h"
#include "editor/ui/editor_widget.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/user_data_folder.h"
#include "platform/ansi_text.h"
#include "tools/auto_correct.h"
#include "tools/spell_check.h"
#include "tools/thesaurus.h"

namespace tools::ui {

namespace {

void Finished() {
    documents::ShowMessage(documents::TMessageKind::Information, documents::Txt("Informacja"),
                           documents::Txt("Sprawdzanie pisowni zostało zakończone."));
}

// The user's words as the file holds them now: given to every speller made from now on and
// to those made already. Words taken out of the file stay accepted until the next start
// (a speller can only forget a word together with the dictionary's own).
void LoadUserWords() {
    UserDictionary().Load(TUserDictionary::DefaultPath(), nullptr);
    editor::SetSharedSpellerPreparation([words = UserDictionary().Words()](editor::THunspellEngine& engine) {
        for (const AnsiString& word : words) engine.AddWord(SpellWord(word));
    });
}

// The user's dictionary saved anywhere (in the editor, by another program): its words are
// read again and the documents checked again. The folder is watched, since a save writes
// a new file in place of the old one.
void WatchUserDictionary(QObject* owner) {
    static QPointer<QFileSystemWatcher> watcher;
    const QString file = QString::fromStdString(platform::AnsiToNativePath(TUserDictionary::DefaultPath()));
    const QString folder = QFileInfo(file).absolutePath();
    if (!watcher) {
        watcher = new QFileSystemWatcher(owner);
        const auto changed = [file] {
            if (QFileInfo::exists(file) && !watcher->files().contains(file)) watcher->addPath(file);
            const std::vector<AnsiString> before = UserDictionary().Words();
            LoadUserWords();
            if (UserDictionary().Words() != before) documents::FileObjects().InvalidateSpelling();
        };
        QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, watcher, changed);
        QObject::connect(watcher, &QFileSystemWatcher::fileChanged, watcher, changed);
    }
    if (QFileInfo(folder).isDir() && !watcher->directories().contains(folder)) watcher->addPath(folder);
    if (QFileInfo::exists(file) && !watcher->files().contains(file)) watcher->addPath(file);
}

} // namespace

void InstallToolCommands(app::TMainFormx& window) {
    app::TMainFormx* owner = &window;
    InstallBusySelectionKeeper();
    // The user's words and replacements from the user data folder. The chosen dictionary is
    // loaded when first needed; the user's words are given to each dictionary as it is made.
    editor::ReloadSpellConfiguration();
    LoadUserWords();
    WatchUserDictionary(owner);
    AutoCorrectTable().LoadTable(foundation::UserDataFolder + "Settings/AutoCorrect/autocorr.dat");
    InstallSpellingMenus(window.EditorPopupMenu(), owner);
    InstallDictionaryMenus(window.findChild<QMenu*>("Spelling_Dicts_SubMenu"), window.findChild<QMenu*>("Tezaurus_SubMenu"));
    InstallAutoCorrectTyping(owner);

    window.SetCommand("BTN_Mini_LiveSpell", [owner] {
        documents::TFileObjects& docs = documents::FileObjects();
        documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
        QAction* action = owner->Action("BTN_Mini_LiveSpell");
        if (!doc || !doc->MemoSource || !action) return;
        doc->SetLiveSpell(action->isChecked());
        const bool spelling = foundation::LiveSpell && doc->GetLiveSpell() && editor::ActiveSpeller();
        editor::SetActiveLiveSpelling(*doc->MemoSource, spelling);
        if (editor::TDCMemo* memo = owner->Editor()) memo->viewport()->update();
    });
    window.SetCommand("MMNU_Pisownia_Pisownia", [owner] {
        documents::TFileObjects& docs = documents::FileObjects();
        if (docs.GetActiveIndex() < 0) return;
        if (CheckDocumentSpelling(docs.GetActiveIndex(), owner)) Finished();
    });
    window.SetCommand("MMNU_Pisownia_Pisownia_Otwarte", [owner] {
        documents::TFileObjects& docs = documents::FileObjects();
        if (docs.GetCount() == 0) return;
        bool all = true;
        for (int i = 0; i < docs.GetCount() && all; ++i) {
            docs.SelectDocument(i);
            all = CheckDocumentSpelling(i, owner);
        }
        if (all) Finished();
    });
    window.SetCommand("MMNU_Pisownia_Thesaurus", [owner] {
        documents::TFileObjects& docs = documents::FileObjects();
        documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
        if (!doc || !doc->MemoSource) return;
        if (!ActiveThesaurus()) {
            documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Uwaga!"),
                                   documents::Txt("Musisz najpierw wybrać słownik tezaurusa!"));
            return;
        }
        const TCaretWord caret = WordAtCaret(*doc->MemoSource);
        TThesaurusDlg dialog(caret.Word, owner);
        if (platform::RunModal(dialog) != QDialog::Accepted || dialog.Replacement().empty() || caret.Word.empty()) return;
        ReplaceInLine(*doc->MemoSource, caret.Line, caret.Start, caret.End, dialog.Replacement());
    });
    window.SetCommand("MMNU_Pisownia_EditCustomDict", [owner] {
        // The user's dictionary is a word list: it is edited as a document. It is the
        // program's own file, so its extension raises no question.
        const foundation::AnsiString path = TUserDictionary::DefaultPath();
        if (!foundation::FileExistsSafe(path)) {
            std::error_code ec;
            std::filesystem::create_directories(
                std::filesystem::path(platform::AnsiToNativePath(foundation::FolderOf(path))), ec);
            if (!foundation::SaveStringToFile(path, "", false)) return;
        }
        WatchUserDictionary(owner);
        const bool warn = foundation::WarnIfNoExtensionOnFileOpen;
        foundation::WarnIfNoExtensionOnFileOpen = false;
        documents::FileObjects().OpenDocument(path, true);
        foundation::WarnIfNoExtensionOnFileOpen = warn;
    });
    window.SetCommand("MMNU_HTML_CodeFormat", [owner] {
        TFRM_CodeFormat dialog(owner);
        platform::RunModal(dialog);
    });
    window.SetCommand("MMNU_HTML_CodeFormat_AllOpen", [owner] {
        TFRM_CodeFormat dialog(owner);
        dialog.ChooseAllOpen();
        platform::RunModal(dialog);
    });
    window.SetCommand("MMNU_HTML_Compress", [owner] {
        THTMLCompressDlg dialog(owner);
        platform::RunModal(dialog);
    });
    window.SetCommand("MMNU_Pis_TypoCorr", [owner] {
        TFRM_TypoCorr dialog(owner);
        platform::RunModal(dialog);
    });
    window.SetCommand("MMNU_Tools_XsltWizard", [owner] {
        TFRM_XsltWizard wizard(owner);
        platform::RunModal(wizard);
    });
    window.SetCommand("MMNU_EmbraceSelected", [owner] { RunEmbraceCommand(owner); });
    window.SetCommand("ACT_LoremIpsum", [owner] {
        documents::TFileObjects& docs = documents::FileObjects();
        TFRM_LoremIpsum dialog(owner);
        documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
        if (doc && doc->IsVisualMode()) dialog.PlainInsertOnly();
        if (platform::RunModal(dialog) != QDialog::Accepted || dialog.Result.empty()) return;
        doc = docs.GetDocument(docs.GetActiveIndex());
        if (!doc || !doc->MemoSource) return;
        const auto ask = [](const foundation::AnsiString& question) {
            return documents::AskQuestion("", question, documents::kAskYesNo) == documents::mrYes;
        };
        if (!app::CanInsertHtmlTag(*doc, ask)) return;
        // Before the selection, which stays.
        editor::TCustomMemoSource& model = *doc->MemoSource;
        if (model.HasSelection() && model.SelectionType() == editor::stBlockSel) {
            // A block's text is not written again: the generated text goes in at its corner.
            const editor::TRect r = model.GetSelectionRect();
            editor::ReplaceTextRange(model, {r.Left, r.Top}, {r.Left, r.Top}, dialog.Result);
            return;
        }
        editor::ReplaceSelText(*doc->MemoSource, dialog.Result + editor::GetSelText(*doc->MemoSource));
    });
}

} // namespace tools::ui
