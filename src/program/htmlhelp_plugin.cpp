/*
 * Puts the HTML Help dialogs, editors and compiler behind the window's commands. Some commands
 * work on the current document and others on the active project; both are looked up when the
 * command runs, and the helpers leave early when what they need is missing. The dialogs are modal,
 * and the compiling and viewing functions are given a Ui object made for the window or dialog they
 * belong to. The tool settings opener is global rather than part of the window, so it is the one
 * thing uninstalling takes back.
 */
#include "program/htmlhelp_plugin.h"

#include <QAction>
#include <QMenu>
#include <QLineEdit>

#include "app/edit_commands.h"
#include "app/interface_language.h"
#include "app/ui/main_window.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/insertion.h"
#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "htmlhelp/help_compiler.h"
#include "language/tag.h"
#include "htmlhelp/help_text.h"
#include "htmlhelp/quick_help.h"
#include "htmlhelp/sitemap.h"
#include "htmlhelp/ui/help_compile_dialogs.h"
#include "htmlhelp/ui/help_dialogs.h"
#include "htmlhelp/ui/help_project_editor.h"
#include "htmlhelp/ui/help_sitemap_editors.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "projects/project_store.h"
#include "settings/ui/settings_dialogs.h"

namespace app::program {

namespace {

using foundation::AnsiString;

const char* const kCannotShowCompiled = "Nie można wywołać podglądu skompilowanego pliku. Prawdopodobnie nie został "
                                        "jeszcze skompilowany albo jest błąd w pliku projektu";

documents::TFileObject* ActiveDocument()
{
    documents::TFileObjects& docs = documents::FileObjects();
    return docs.GetDocument(docs.GetActiveIndex());
}

// Gives the extension with its dot, in lower case: "/x/Help.HHP" gives ".hhp". A dot before the
// last slash belongs to a folder, so "/a.b/c" (dot at 2, slash at 4) gives an empty string.
AnsiString LowerExtension(const AnsiString& name)
{
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    if (dot == AnsiString::npos || (slash != AnsiString::npos && dot < slash))
        return {};
    return htmlhelp::AsciiLower(name.substr(dot));
}

void Warn(const char* text)
{
    documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Uwaga!"), documents::Txt(text));
}

// The editors open the current document when it is their kind of file, and after OK the
// file they worked on becomes the current document.
template <class Editor>
void RunEditor(TMainFormx* window, const char* extension, bool saveFirst)
{
    Editor editor(window);
    documents::TFileObjects& docs = documents::FileObjects();
    const int index = docs.GetActiveIndex();
    if (documents::TFileObject* doc = ActiveDocument(); doc && LowerExtension(doc->FileName) == extension) {
        // The editor gets only the file's name, so with saveFirst unsaved changes have to reach
        // the disk first; if saving fails, the editor is not opened.
        if (saveFirst && docs.IsModified(index) && !docs.SaveDocument(index))
            return;
        // The project editor names these members differently, and if constexpr compiles only the
        // branch that fits the type.
        if constexpr (std::is_same_v<Editor, htmlhelp::TFRM_HTMLHelpHHPEditor>) {
            editor.FProjectFile = doc->FileName;
            editor.FModified = false;
        } else {
            editor.FileName = doc->FileName;
            editor.Modified = false;
        }
    }
    const bool ok = platform::RunModal(editor) == QDialog::Accepted;
    AnsiString file;
    if constexpr (std::is_same_v<Editor, htmlhelp::TFRM_HTMLHelpHHPEditor>)
        file = editor.FProjectFile;
    else
        file = editor.FileName;
    // The name is read back from the editor, since it may differ from the one passed in. A name
    // still untitled or a file not on disk is not opened.
    if (ok && file != htmlhelp::kUntitledName && foundation::FileExistsSafe(file)) {
        // A document already open shows what the editor wrote.
        const int open = docs.IndexOfFile(file);
        // An unmodified copy is removed so that the file is read again; a modified one is not
        // removed, so its unsaved edits are not dropped here.
        if (open >= 0 && !docs.IsModified(open))
            docs.RemoveDocument(open);
        docs.OpenDocument(file, true);
    }
}

void QuickCompileActiveProject(TMainFormx* window)
{
    const projects::TProject* project = projects::ActiveProject();
    if (!project) {
        documents::ShowMessage(documents::TMessageKind::Information, documents::Txt("Informacja"),
                               documents::Txt("Aby wykonać tę operację, należy najpierw uaktywnić wybrany projekt!"));
        return;
    }
    htmlhelp::TFRM_HTMLHelpQuickCompile dialog(window);
    dialog.Ui = htmlhelp::EditorHelpCompileUi(&dialog);
    AnsiString root = project->RootDir;
    // Trailing slashes are cut from a copy, down to one character so that "/" stays: "/www/help//"
    // becomes "/www/help".
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    dialog.SetSourceFolder(root);
    dialog.EDT_HelpTitle->setText(htmlhelp::QText(project->Name));
    dialog.EDT_HomePage->setText(htmlhelp::QText(project->RootFile));
    dialog.EDT_CHMName->setText(htmlhelp::QText(project->Name + ".chm"));
    platform::RunModal(dialog);
}

// The project menu's HTML Help items, by the item's tag.
void ProjectHelpCommand(TMainFormx* window, int tag)
{
    const projects::TProject* project = projects::ActiveProject();
    // The menu condition tests only IsHTMLHelp, so the project file's existence is checked here;
    // if it is missing, the command silently does nothing.
    if (!project || !project->IsHTMLHelp || !foundation::FileExistsSafe(project->HHPFileName))
        return;
    const AnsiString hhp = project->HHPFileName;
    const htmlhelp::THelpCompileUi ui = htmlhelp::EditorHelpCompileUi(window);
    switch (tag) {
    case 1:
        if (htmlhelp::CompileHtmlHelpProject(hhp, ui))
            htmlhelp::OfferCompiledHelpPreview(hhp, documents::Txt(kCannotShowCompiled), ui);
        break;
    case 2: {
        // Unlike RunEditor, this neither saves an open document first nor opens the file
        // afterwards.
        htmlhelp::TFRM_HTMLHelpHHPEditor editor(window);
        editor.FProjectFile = hhp;
        editor.FModified = false;
        platform::RunModal(editor);
        break;
    }
    case 3:
        if (!htmlhelp::ViewCompiledHelp(hhp, ui))
            Warn(kCannotShowCompiled);
        break;
    case 4:
        if (!htmlhelp::ViewHelpCompileLog(hhp, ui))
            Warn("Nie można wywołać podglądu raportu skompilowanego pliku. Prawdopodobnie nie został jeszcze "
                 "skompilowany albo jest błąd w pliku projektu");
        break;
    default:
        break;
    }
}

} // namespace

// The commands hold the window as a plain pointer, so they must not run after it is destroyed.
void InstallHtmlHelpCommands(TMainFormx& window)
{
    TMainFormx* owner = &window;
    htmlhelp::SetHelpToolSettingsOpener([](QWidget* parent) { settings::ui::ShowAddToolsSettings(parent); });

    window.SetCommand("ACT_HTMLHelpCompile", [owner] {
        htmlhelp::THelpCurrentDocument current;
        documents::TFileObjects& docs = documents::FileObjects();
        const int index = docs.GetActiveIndex();
        if (documents::TFileObject* doc = ActiveDocument()) {
            current.FileName = doc->FileName;
            // The index is fixed when the command starts, so these calls rely on the document
            // keeping its place in the list while the modal dialog is open.
            current.IsModified = [index] { return documents::FileObjects().IsModified(index); };
            current.Save = [index] { return documents::FileObjects().SaveDocument(index); };
        }
        htmlhelp::TFRM_HTMLHelpCompile dialog(current, owner);
        platform::RunModal(dialog);
    });
    window.SetCommand("ACT_HTMLHelpCompileFolder", [owner] {
        htmlhelp::TFRM_HTMLHelpQuickCompile dialog(owner);
        dialog.Ui = htmlhelp::EditorHelpCompileUi(&dialog);
        platform::RunModal(dialog);
    });
    window.SetCommand("ACT_HTMLHelpPreview", [owner] {
        documents::TFileObject* doc = ActiveDocument();
        if (!doc)
            return;
        if (!htmlhelp::ViewCompiledHelp(doc->FileName, htmlhelp::EditorHelpCompileUi(owner)))
            Warn(kCannotShowCompiled);
    });
    // Only the .hhp editor has a modified document saved first; the contents and index editors are
    // started without that step.
    window.SetCommand("ACT_HTMLHelpHHPEditor",
                      [owner] { RunEditor<htmlhelp::TFRM_HTMLHelpHHPEditor>(owner, ".hhp", true); });
    window.SetCommand("ACT_HTMLHelpTOCEditor",
                      [owner] { RunEditor<htmlhelp::TFRM_HTMLHelpContentsEditor>(owner, ".hhc", false); });
    window.SetCommand("ACT_HTMLHelpIDXEditor",
                      [owner] { RunEditor<htmlhelp::TFRM_HTMLHelpIndexEditor>(owner, ".hhk", false); });
    window.SetCommand("ACT_HTMLHelpCompilerInfo", [owner] {
        documents::TFileObject* doc = documents::ActiveTextDocument();
        // CanInsertHtmlTag can put a question to the user through this function; only Yes is
        // passed on as true.
        if (!doc || !CanInsertHtmlTag(*doc, [](const AnsiString& question) {
                return documents::AskQuestion(documents::Txt("Uwaga!"), question, documents::kAskYesNo) ==
                       documents::mrYes;
            }))
            return;
        htmlhelp::TFRM_HTMLHelp_CompilerInfo dialog(owner);
        // The document's tag case goes to the names only: keywords keep their letters.
        dialog.UpperMarkup = documents::FormatTagText("a", true) == "A";
        if (platform::RunModal(dialog) != QDialog::Accepted)
            return;
        AnsiString text = dialog.ObjectText;
        // The escaping depends on the language at the cursor, so that quotes in the tag do not end
        // a script string around it.
        language::EscapeTagForScriptString(documents::QuoteEscapeMode(documents::GetCursorLanguage()), text);
        documents::InsertIntoActiveDoc(text, {});
    });
    window.SetCommand("PMNU_ProjectQuickCompile", [owner] { QuickCompileActiveProject(owner); });
    // The compile report of the help project the current document names, under the preview
    // of the compiled file.
    if (QMenu* helpMenu = window.findChild<QMenu*>("PMNU_Tools_HTMLHelp"); helpMenu && !helpMenu->findChild<QAction*>("TBItem450")) {
        auto* report = new QAction(app::TrText("TMainFormx", "Podgląd raportu kompilatora"), helpMenu);
        // The name is what the condition above looks for, so a second installation adds no second
        // item.
        report->setObjectName("TBItem450");
        const QList<QAction*> items = helpMenu->actions();
        const int preview = items.indexOf(window.Action("ACT_HTMLHelpPreview"));
        // The item goes before the one that follows the preview: with five items and the preview
        // at 2, before item 3. If the preview is last or not found (-1), the null pointer makes Qt
        // append it.
        helpMenu->insertAction(preview >= 0 && preview + 1 < items.size() ? items[preview + 1] : nullptr, report);
        QObject::connect(report, &QAction::triggered, owner, [owner] {
            documents::TFileObject* doc = ActiveDocument();
            if (!doc) return;
            if (!htmlhelp::ViewHelpCompileLog(doc->FileName, htmlhelp::EditorHelpCompileUi(owner)))
                Warn("Nie można wywołać podglądu raportu kompilacji. Prawdopodobnie projekt nie był jeszcze kompilowany "
                     "albo jest błąd w pliku projektu.");
        });
    }
    // Names and tags must keep the same order as the switch in ProjectHelpCommand: tag 3 takes
    // names[2], the preview, and reaches case 3.
    for (int tag = 1; tag <= 4; ++tag) {
        static const char* const names[] = {"PMNU_Project_HTMLHelpCompile", "PMNU_Project_HTMLHelpEdit",
                                            "PMNU_Project_HTMLHelpPreview", "PMNU_Project_HTMLHelpReport"};
        window.SetCommand(names[tag - 1], [owner, tag] { ProjectHelpCommand(owner, tag); });
        window.SetCommandCondition(names[tag - 1], [] {
            const projects::TProject* project = projects::ActiveProject();
            return project && project->IsHTMLHelp;
        });
    }
}

void UninstallHtmlHelpCommands() { htmlhelp::SetHelpToolSettingsOpener({}); }

} // namespace app::program
