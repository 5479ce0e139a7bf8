/*
 * Connects the table, frameset, text property, style and class dialogs with the main window, the
 * panels and the active document. A selection command looks for an active text document, runs its
 * dialog modally and, once it is accepted, inserts the resulting markup. The same pickers are also
 * handed to the code insight, the CSS inspector and the tag inspector as callbacks.
 * InstallStyleDialogs sets the owner window that the commands use as parent, so it has to run
 * first; UninstallStyleDialogs empties the callbacks and then forgets the owner.
 */
#include "program/style_dialogs_plugin.h"

#include <optional>

#include <QDialog>
#include <QRadioButton>
#include <QUrl>

#include "app/edit_commands.h"
#include "app/insert_file.h"
#include "app/preview/preview_pane.h"
#include "app/preview/web_engine.h"
#include "app/ui/insight_pickers.h"
#include "app/ui/main_window.h"
#include "dialogs/text_properties.h"
#include "dialogs/ui/frameset_editor.h"
#include "dialogs/ui/selector_wizard.h"
#include "dialogs/ui/preview_browser.h"
#include "dialogs/ui/style_dialogs.h"
#include "dialogs/ui/table_editor.h"
#include "dialogs/ui/text_properties_dialog.h"
#include "documents/tag_reedit.h"
#include "documents/file_objects.h"
#include "documents/insertion.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "language/tag.h"
#include "panels/css_inspector.h"
#include "panels/ui/attribute_grid_frame.h"
#include "panels/ui/css_inspector_frame.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace app::program {

namespace {

// A plain pointer that does not notice the window's end: the window has to live from
// InstallStyleDialogs until UninstallStyleDialogs has set this to null.
QWidget* gOwner = nullptr;

documents::TFileObject* StyleDialogsActiveDoc() { return documents::ActiveTextDocument(); }

bool StyleDialogsMayInsertTag(documents::TFileObject& doc) {
    // CanInsertHtmlTag decides and gets a way to ask the user; an answer other than mrYes reaches
    // it as false.
    return app::CanInsertHtmlTag(doc, [](const AnsiString& question) {
        return documents::AskQuestion(documents::Txt("Uwaga!"), question, documents::kAskYesNo) == documents::mrYes;
    });
}

void ShowTableEditor() {
    documents::TFileObject* doc = StyleDialogsActiveDoc();
    // The permission is settled before the editor opens, so a refusal costs the user no finished
    // table.
    if (!doc || !StyleDialogsMayInsertTag(*doc)) return;
    dialogs::ui::TTabEdDlg editor(gOwner);
    if (platform::RunModal(editor) != QDialog::Accepted) return;
    // The whole table goes in as the text before the selection; the text after it and the wrap
    // pattern stay empty.
    documents::InsertWithWrapPattern(editor.MarkupText, "", "");
}

void ShowTextPropertiesDialog() {
    // Asks no permission itself: ShowTextProperties has obtained it before coming here, directly
    // or through the callback it gives to EditDesignViewTag.
    documents::TFileObject* doc = StyleDialogsActiveDoc();
    if (!doc) return;
    dialogs::ui::TCzcionkaDlg dialog(gOwner);
    if (doc->IsVisualMode()) {
        dialog.Check_Span->setEnabled(false);
        dialog.Check_Div->setEnabled(false);
    }
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    AnsiString before, after;
    dialogs::TextPropertiesInsertTexts(dialog.Result, dialog.Core.Tag, before, after);
    documents::InsertWithWrapPattern(before, after, dialog.Core.WrapPattern);
}

// In visual mode a selected FONT element is re-edited instead.
void ShowTextProperties() {
    documents::TFileObject* doc = StyleDialogsActiveDoc();
    if (!doc || !StyleDialogsMayInsertTag(*doc)) return;
    // True ends the command, as the request has been dealt with there; opening the dialog below as
    // well would show it twice. On false the plain dialog follows.
    if (documents::EditDesignViewTag("FONT", [] { ShowTextPropertiesDialog(); })) return;
    ShowTextPropertiesDialog();
}

// The selection in a SPAN or DIV with a style or with classes.
void WrapSelection(const char* attribute, const AnsiString& value, int insertMode) {
    language::TTag element;
    // Mode 2 gives a DIV and other values a SPAN: attribute STYLE, value "color:red" and mode 1
    // put a SPAN with that style around the selection.
    element.Name = insertMode == 2 ? "DIV" : "SPAN";
    element.SetFormatForActiveDocument();
    element.AddArgument(attribute, value);
    documents::InsertIntoActiveDoc(documents::FormatTagText(element.GetOpenTag(), false),
                                   documents::FormatTagText(element.GetCloseTag(), false));
}

void StyleSelection() {
    if (!StyleDialogsActiveDoc()) return;
    dialogs::ui::TFRM_InlineTagStyle dialog(gOwner);
    dialog.ShowInsertMenu();
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const AnsiString style = dialog.GetStyleText();
    // An accepted dialog with an empty style inserts nothing, so no bare SPAN or DIV is left in
    // the text.
    if (!style.empty()) WrapSelection("STYLE", style, dialog.InsertMode);
}

void ClassSelection() {
    if (!StyleDialogsActiveDoc()) return;
    dialogs::ui::TDLG_SelectClass dialog(gOwner);
    // The stored setting only gives the dialog its tag name; the element written in the end
    // follows dialog.InsertMode, read after the dialog has closed.
    dialog.TagName = foundation::StyleInsertMode_Span ? "SPAN" : "DIV";
    dialog.ShowInsertMenu();
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    WrapSelection("CLASS", dialog.GetCheckedClasses(), dialog.InsertMode);
}

} // namespace

void InstallStyleDialogs(TMainFormx& window) {
    gOwner = &window;
    dialogs::ui::SetPreviewBrowserHooks({[](QWidget* parent) -> QWidget* { return app::CreateWebBrowser(parent); },
                                         [](QWidget* browser, const QString& path) {
                                             const QUrl url = QUrl::fromLocalFile(path);
                                             // A view already at this address is reloaded, so that
                                             // new contents under the same path are shown; for
                                             // another address the file is loaded.
                                             if (app::WebEngine().Url(browser) == url) app::WebEngine().Reload(browser);
                                             else app::WebEngine().Load(browser, url);
                                         }});
    window.SetCommand("MMNU_Tools_Geniek", [] { dialogs::ui::NewFramesetDocument(gOwner); });
    window.SetCommand("MMNU_Narzedzia_Tabele_TabEd", ShowTableEditor);
    window.SetCommand("MainMenu_Narzedzia_Czcionka", ShowTextProperties);
    window.SetCommand("PMNU_Edytor_Sel_Styl", StyleSelection);
    window.SetCommand("PMNU_Edytor_Sel_Class", ClassSelection);
    panels::ui::SetNewSelectorWizard(dialogs::ui::RunSelectorWizard);
    app::SetInsightPickers({dialogs::ui::RunSelectorWizard,
                            [](AnsiString& value, bool generic, char quote, QWidget* owner) {
                                // A false from the dialog ends the call before any quoting. A
                                // non-zero `quote` passes the edited value through
                                // CssFontFamilyValue, zero leaves it as edited.
                                if (!dialogs::ui::EditFontFamilyValue(value, generic, owner)) return false;
                                if (quote) value = panels::CssFontFamilyValue(value, quote);
                                return true;
                            },
                            dialogs::ui::PickClasses, dialogs::ui::EditInlineStyle, dialogs::ui::EditMultipleValues});
    // A dropped file's background image goes into the tag's style through the dialog.
    app::InsertFileDialogs().editInlineStyle = [](const AnsiString& style) -> std::optional<AnsiString> {
        // The dialog works on a copy. When it returns false the result is nullopt, which the
        // caller can tell from an accepted style that is empty.
        AnsiString edited = style;
        if (!dialogs::ui::EditInlineStyle(edited, gOwner)) return std::nullopt;
        return edited;
    };
    // The CSS inspector always passes true for the `generic` argument and the tag inspector below
    // always false, while the insight picker above leaves it to its caller.
    panels::ui::SetCssFontFamilyPicker([](AnsiString& value, QWidget* owner) {
        return dialogs::ui::EditFontFamilyValue(value, true, owner);
    });
    panels::ui::SetAttrPickerHooks({dialogs::ui::PickClasses,
                                    [](AnsiString& value, QWidget* owner) {
                                        return dialogs::ui::EditFontFamilyValue(value, false, owner);
                                    },
                                    dialogs::ui::EditInlineStyle, dialogs::ui::EditMultipleValues});
}

void UninstallStyleDialogs() {
    // The callbacks go first and gOwner last, because editInlineStyle reads gOwner when it is
    // called.
    app::InsertFileDialogs().editInlineStyle = {};
    app::SetInsightPickers({});
    panels::ui::SetAttrPickerHooks({});
    panels::ui::SetCssFontFamilyPicker({});
    panels::ui::SetNewSelectorWizard({});
    dialogs::ui::SetPreviewBrowserHooks({});
    gOwner = nullptr;
}

} // namespace app::program
