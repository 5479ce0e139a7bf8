// The Edit menu's commands (TMainFormx): each works on the current document (nothing without one)
// and hands the text work to the edit commands of the application logic.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QUrl>
#include <QMenu>

#include "app/edit_commands.h"
#include "app/link_at_caret.h"
#include "app/preview_files.h"
#include "app/local_link_correction.h"
#include "documents/general_routines.h"
#include "documents/get_cursor_language.h"
#include "documents/message_hooks.h"
#include "documents/tag_case.h"
#include "documents/ui/document_order_dialog.h"
#include "editor/model/linear_offsets.h"
#include "editor/spelling/live_spelling.h"
#include "editor/spelling/spell_config.h"
#include "editor/ui/editor_widget.h"
#include "foundation/escaping.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/source_scan.h"
#include "platform/ansi_text.h"
#include "platform/clipboard.h"
#include "editor/ui/editor_frame.h"

namespace app {

namespace {

// Null when no document is active. Most commands reach it through onDoc, which also makes sure
// that the document has a MemoSource.
documents::TFileObject* CurrentDoc() {
    return Docs().GetDocument(Docs().GetActiveIndex());
}

// Reads the option on each call, so a changed setting applies from the next command on.
bool UpperTags() {
    return !foundation::TagsLowerCase;
}

// Any answer other than Yes counts as no. The caption is passed through Txt here, while the
// question has to arrive already converted.
bool AskYesNo(const char* caption, const AnsiString& question) {
    return documents::AskQuestion(documents::Txt(caption), question, documents::kAskYesNo) == documents::mrYes;
}

// Sentence and title case change tags too: they ask first when the text holds any.
bool MayChangeCaseOf(const AnsiString& text) {
    // Either bracket is enough to bring up the question, so "a < b" asks as well; text without
    // both passes at once.
    if (text.find_first_of("<>") == AnsiString::npos) return true;
    return AskYesNo("Uwaga!", documents::Txt("Zaznaczony blok tekstu zawiera znaczniki!\r\n\r\nCzy na pewno chcesz kontynuować?"));
}

// The speller of the one-word check: the shared one of the page's language, so words added
// to it count here too.
editor::TSpellEngine& WordSpeller(const editor::TCustomMemoSource& model) {
    // The shared speller comes first. The fallback is created only when a model first has none,
    // and it is kept for later calls, which is why a reference to it can be returned.
    if (editor::TSpellEngine* shared = editor::SpellerForModel(model)) return *shared;
    static std::unique_ptr<editor::TSpellEngine> engine = editor::THunspellEngine::ForLanguage("pl_PL");
    return *engine;
}

// Uses MemoSource without a check, so the caller must have made sure that it is set, as onDoc
// does.
void CheckWordAtCaret(const documents::TFileObject& doc) {
    const editor::TCustomMemoSource& model = *doc.MemoSource;
    std::string line;
    editor::GetLineText(model, model.GetCaretLine(), line);
    const int column = model.GetCaretColumn();
    const int index = column > model.DisplayLength(line) ? -1 : model.DisplayToStoredColumn(line, column);
    const AnsiString word = WordForSpellCheck(line, index);
    const AnsiString caption = documents::Txt("Informacja");
    // No word at the caret: the user is told to place it on one, and the speller is not asked.
    if (word.empty()) {
        documents::ShowMessage(documents::TMessageKind::Information, caption,
                               documents::Txt("Ustaw kursor na słowie którego poprawność chcesz sprawdzić!"));
        return;
    }
    const bool right = WordSpeller(model).IsWordAcceptable(platform::AnsiToUtf16(word));
    documents::ShowMessage(documents::TMessageKind::Information, caption,
                           documents::Txt("Słowo \"") + word + documents::Txt(right ? "\" jest poprawne!" : "\" jest błędne!"));
}

void ShowInBrowser(const AnsiString& address, bool local) {
    const QString text = platform::AnsiToQStringDecodingRefs(address);
    // A local path must not be parsed as an address: in "a#b.html" the "#" would start a fragment,
    // whereas fromLocalFile keeps it in the name.
    QDesktopServices::openUrl(local ? QUrl::fromLocalFile(text) : QUrl(text));
}

// Viewing a link: the default browser, or the preview pane when the settings say that
// following a link does not act as the preview in the browser.
void ViewLinkTarget(const AnsiString& address, bool local) {
    // The preview pane is tried only while the external browser option is off. If it answers
    // false, the browser shows the link after all, so the command still has an effect.
    if (!foundation::GoToLink_ExternalBrowser && ShowInEmbeddedPreview(address, address)) return;
    ShowInBrowser(address, local);
}

// Opens (or, viewing, shows in the browser) what the link at the caret names.
void FollowLinkAtCaret(const documents::TFileObject& doc, bool view) {
    using documents::Txt;
    // The caret offset counts in this joined text, so the two must be used together.
    const std::string text = PlainText(doc);
    const size_t caret = CaretOffset(doc);
    // The context is read in the model: the joined text above is for the link alone.
    const int context = documents::GetCursorLanguageOf(documents::CursorDocumentOf(doc), {}, static_cast<int>(caret));
    const AnsiString path = LinkPathAtCaret(text, caret, context);
    // The message depends on the context, so the user learns why there was nothing to follow at
    // this place.
    if (path.empty()) {
        documents::ShowMessage(documents::TMessageKind::Warning, Txt("Błąd!"), Txt(NoLinkMessage(context)));
        return;
    }
    // The document's own file name is the base for relative links; a document never saved can lead
    // to the Untitled case below.
    const TLinkResolution target = ResolveLinkTarget(path, doc.FileName);
    const auto inform = [](const char* text) {
        documents::ShowMessage(documents::TMessageKind::Information, Txt("Informacja"), Txt(text));
    };
    // The resolver has already sorted the link into a kind. With view set, most kinds go to
    // ViewLinkTarget; without it the document is opened, or a message says why it is not.
    switch (target.target) {
    case TLinkTarget::Web:
        // Without the open-from-web window opening shows the page in the browser too.
        if (view) ViewLinkTarget(target.address, false);
        else ShowInBrowser(target.address, false);
        break;
    // When opening, an FTP address goes to OpenDocument just as a local path does.
    case TLinkTarget::Ftp:
        if (view) ViewLinkTarget(target.address, false);
        else Docs().OpenDocument(target.address, true);
        break;
    case TLinkTarget::Unsupported:
        if (view) ViewLinkTarget(target.address, false);
        else inform("Vorlan nie obsługuje odnośników tego typu!");
        break;
    // Viewing and opening end alike here, since without a saved location there is no full path to
    // use.
    case TLinkTarget::Untitled:
        inform("Uwaga! Bieżący dokument nie jest zapisany.\r\nUniemożliwia to obliczanie ścieżek względnych.\r\n\r\n"
               "Przed korzystaniem z tej funkcji musisz zapisać dokument.");
        break;
    // Viewing shows the file by its path; opening would only lead back to the document already on
    // screen.
    case TLinkTarget::CurrentFile:
        if (view) ViewLinkTarget(target.address, true);
        else inform("Ten odnośnik odwołuje się do bieżącego pliku!");
        break;
    case TLinkTarget::Local:
        // Only viewing checks that the file exists; opening leaves a missing file to OpenDocument.
        if (!view) {
            Docs().OpenDocument(target.address, true);
        } else if (!foundation::FileExistsSafe(target.address)) {
            documents::ShowMessage(documents::TMessageKind::Error, target.address, Txt("Plik nie istnieje!"));
        } else {
            ViewLinkTarget(target.address, true);
        }
        break;
    }
}

} // namespace

// Lets two submenus follow the enabled state of a plain command: the "paste as" menu goes with
// Paste, and the menu for selected text goes with Copy.
void TMainFormx::UpdateEditSubmenus() {
    // The menu found is kept for later calls. A failed search leaves the pointer null, so the next
    // call looks again and finds a menu created in the meantime.
    if (!pasteAsMenu_) pasteAsMenu_ = findChild<QMenu*>("MMNU_E_WstawJako");
    if (!selectedMenu_) selectedMenu_ = findChild<QMenu*>("MainMenu_Zaznaczony");
    const std::pair<QMenu*, const char*> follows[] = {{pasteAsMenu_, "MMNU_Wklej"}, {selectedMenu_, "MMNU_Kopiuj"}};
    for (const auto& [sub, command] : follows) {
        QAction* action = Action(command);
        // A submenu is switched through the action that stands for it in its parent menu. A
        // missing menu or command is passed over.
        if (sub && action) sub->menuAction()->setEnabled(action->isEnabled());
    }
}

// Decides which entries for links and tags the Edit menu shows, from what stands at the caret.
void TMainFormx::MainMenu_EdycjaPopup() {
    const documents::TFileObject* doc = CurrentDoc();
    const bool visual = doc && doc->IsVisualMode();
    // These starting values are the answer for visual mode, where no source caret is examined: the
    // link commands show and the tag check is hidden.
    bool links = true, checkTag = false;
    if (!visual) {
        bool insideTag = false;
        int context = 0;
        if (doc && doc->MemoSource) {
            const documents::TCursorDocument cursor = documents::CursorDocumentOf(*doc);
            // The highest bit is masked off before the comparison with the language constants, so
            // 0x83 and 0x03 count as the same context.
            context = documents::GetCursorLanguageOf(cursor, {}, -1) & 0x7F;
            insideTag = context == documents::kCursorMarkup && documents::IsCaretInsideTagOf(cursor);
        }
        // In PHP the link commands show wherever the caret stands; in markup it has to be inside a
        // tag.
        links = insideTag || context == documents::kCursorPhp;
        checkTag = insideTag;
    }
    for (const char* name : {"MMNU_Edit_OpenLink", "MMNU_Edit_GoToLink"})
        if (QAction* a = Action(name)) a->setVisible(links);
    if (QAction* a = Action("MMNU_Edit_CheckCurrentTag")) a->setVisible(checkTag);
}

// Fills handlers_ by command name. Most entries are made by onDoc, which does the checks they
// share; the lambdas here mainly choose the options and ask the user where needed.
void TMainFormx::InstallEditHandlers() {
    // A command on the current document; nothing without one.
    auto onDoc = [this](const char* name, std::function<void(documents::TFileObject&)> run) {
        // The callback is moved into the stored handler, which therefore does not depend on this
        // local helper once the method has returned.
        handlers_[name] = [run = std::move(run)] {
            // The document is found when the command runs, not when it is registered. Requiring
            // MemoSource here lets every callback use it without a check of its own.
            if (documents::TFileObject* doc = CurrentDoc(); doc && doc->MemoSource) run(*doc);
        };
    };
    // Undo and redo hide the hint first and give the editor the focus.
    onDoc("MMNU_Undo", [this](documents::TFileObject& d) {
        HideEditorHints();
        // Focus is moved only if the editor does not have it already.
        if (!MultiEditor->EditorHasFocus()) FocusEditor();
        UndoKeepingBookmarks(d);
    });
    onDoc("MMNU_REDO", [this](documents::TFileObject& d) {
        HideEditorHints();
        if (!MultiEditor->EditorHasFocus()) FocusEditor();
        RedoKeepingBookmarks(d);
    });
    // The clipboard commands and Select All go through the editor widget rather than the model, so
    // they require a document but not its MemoSource.
    handlers_["MMNU_Wytnij"] = [this] { if (CurrentDoc()) MultiEditor->CutToClipboard(); };
    handlers_["MMNU_Kopiuj"] = [this] { if (CurrentDoc()) MultiEditor->CopyToClipboard(); };
    handlers_["MMNU_Wklej"] = [this] { if (CurrentDoc()) MultiEditor->PasteFromClipboard(); };
    handlers_["MMNU_SelectAll"] = [this] { if (CurrentDoc()) MultiEditor->SelectAll(); };
    onDoc("MMNU_Indent", [](documents::TFileObject& d) { IndentCaretOrBlock(d, false); });
    // The flag reverses the direction: true takes indentation away.
    onDoc("MMNU_UnIndent", [](documents::TFileObject& d) { IndentCaretOrBlock(d, true); });

    // Lines.
    onDoc("MMN_Edit_SelectLine", [](documents::TFileObject& d) { SelectCaretLine(d); });
    onDoc("MMN_Edit_CopyLine", [](documents::TFileObject& d) { platform::CurrentClipboard().SetText(CaretLineText(d)); });
    onDoc("ACT_DuplicateBlock", [](documents::TFileObject& d) { DuplicateSelection(d); });
    onDoc("ACT_DuplicateLine", [](documents::TFileObject& d) { DuplicateCaretLine(d); });
    onDoc("ACT_DeleteLine", [](documents::TFileObject& d) { DeleteCaretLine(d); });
    onDoc("ACT_DeleteLineToBegin", [](documents::TFileObject& d) { DeleteToCaretLineStart(d); });
    onDoc("ACT_DeleteLineToEnd", [](documents::TFileObject& d) { DeleteToCaretLineEnd(d); });
    onDoc("ACT_InsertLine", [](documents::TFileObject& d) { InsertEmptyLine(d); });
    // The number is the direction: -1 moves up and 1 moves down.
    onDoc("ACT_MoveLineUp", [](documents::TFileObject& d) { MoveLines(d, -1); });
    onDoc("ACT_MoveLineDown", [](documents::TFileObject& d) { MoveLines(d, 1); });
    onDoc("ACT_RemoveEmptyLines", [](documents::TFileObject& d) { RemoveEmptySelectedLines(d); });

    // The selected text.
    onDoc("PopUpEdytor_Zaznaczony_Male", [](documents::TFileObject& d) { ChangeSelectedCase(d, false); });
    onDoc("PopUpEdytor_Zaznaczony_Duze", [](documents::TFileObject& d) { ChangeSelectedCase(d, true); });
    onDoc("PopUpEdytor_Zaznaczony_MaleDuze", [](documents::TFileObject& d) { ChangeSelectedCaseBy(d, InvertLetterCase); });
    onDoc("PPMNU_Ed_Z_Zdanie", [](documents::TFileObject& d) {
        // The selection is tested first, so the question about tags does not appear when there is
        // nothing to change.
        if (d.MemoSource->HasSelection() && MayChangeCaseOf(editor::GetSelText(*d.MemoSource)))
            ChangeSelectedCaseBy(d, SentenceCase);
    });
    onDoc("PPMNU_Edytor_Z_Tytul", [](documents::TFileObject& d) {
        // The same order of checks as for sentence case: first a selection, then the user's
        // consent if it holds angle brackets.
        if (d.MemoSource->HasSelection() && MayChangeCaseOf(editor::GetSelText(*d.MemoSource)))
            ChangeSelectedCaseBy(d, TitleCase);
    });
    onDoc("ACT_SelTextCaseChangeRotate", [this](documents::TFileObject& d) {
        QAction* action = Action("ACT_SelTextCaseChangeRotate");
        // The action's data remembers the place in the rotation: each run passes in the number
        // that the last one returned. Before the first run, data that was never set reads as 0.
        action->setData(RotateSelectedCase(d, action->data().toInt()));
    });
    onDoc("PPMNU_Edytor_SortAZ", [](documents::TFileObject& d) { SortSelectedLines(d, TLineOrder::Alphabetical, false); });
    onDoc("PPMNU_Edytor_SortZA", [](documents::TFileObject& d) { SortSelectedLines(d, TLineOrder::Alphabetical, true); });
    onDoc("ACT_Edit_Selected_Sort_Length_Up", [](documents::TFileObject& d) { SortSelectedLines(d, TLineOrder::ByLength, false); });
    onDoc("ACT_Edit_Selected_Sort_Length_Down", [](documents::TFileObject& d) { SortSelectedLines(d, TLineOrder::ByLength, true); });
    onDoc("PopUpEdytor_Zaznaczony_StartEnd", [](documents::TFileObject& d) { ChangeSelectedText(d, LtGtToEntities); });
    onDoc("PopUpEdytor_Zaznaczony_StartEnd_Re", [](documents::TFileObject& d) { ChangeSelectedText(d, EntitiesToLtGt); });
    onDoc("ACT_SelText_QuoteToEscaped", [](documents::TFileObject& d) { ChangeSelectedText(d, QuotesToEscaped); });
    onDoc("ACT_SelText_EscapedToQuote", [](documents::TFileObject& d) { ChangeSelectedText(d, EscapedToQuotes); });
    onDoc("PopUpEdytor_Zaznaczony_Quot", [](documents::TFileObject& d) {
        // The entity is put once before and once after the text handed in, so word becomes
        // &quot;word&quot;.
        ChangeSelectedText(d, [](const AnsiString& s) { return "&quot;" + s + "&quot;"; });
    });
    onDoc("PopUpEdytor_Zaznaczony_BR", [](documents::TFileObject& d) {
        // The index asked for is that of the active document, the same one that onDoc passes in as
        // d.
        const bool xml = IsXmlTagSetName(Docs().GetDocumentLanguage(Docs().GetActiveIndex()));
        // xml is captured by reference and lives only in this handler, so the callback must have
        // finished before the handler returns.
        ChangeSelectedText(d, [&](const AnsiString& s) { return AppendBrToLines(s, UpperTags(), xml); });
    });
    onDoc("PopUpEdytor_Zaznaczony_Usun_Znaczniki", [](documents::TFileObject& d) { RemoveSelectedTags(d); });
    onDoc("MainMenu_Szukaj_Usun_Znaczniki", [](documents::TFileObject& d) {
        // A selection of zero length counts as none, so the question and the removal then cover
        // the whole document.
        const bool selection = d.MemoSource->HasSelection() && editor::GetSelLength(*d.MemoSource) > 0;
        const char* question = selection ? "Czy na pewno usunąć wszystkie znaczniki z zaznaczonego fragmentu?"
                                         : "Czy na pewno usunąć wszystkie znaczniki z dokumentu?";
        if (!AskYesNo("Pytanie", documents::Txt(question))) return;
        // Set only after the question has been answered, so the dialog keeps the normal pointer.
        // Override cursors stack, so each call needs its own restoreOverrideCursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (selection) RemoveSelectedTags(d);
        else ChangeWholeText(d, [](const AnsiString& s) { return documents::RemoveTagsFromText(s); });
        QApplication::restoreOverrideCursor();
    });
    // Registers two commands with one body, which differ only in the flag.
    for (const auto& [name, upper] : {std::pair{"MMNU_Edit_Tag_Case_Low", false}, std::pair{"MMNU_Edit_Tag_Case_Up", true}}) {
        // Copied to a plain variable because before C++20 a lambda cannot capture a structured
        // binding.
        const bool toUpper = upper;
        onDoc(name, [toUpper](documents::TFileObject& d) {
            ChangeWholeText(d, [&](const AnsiString& s) {
                // ChangeTagCase edits its argument in place, so it works on a copy, which is
                // returned as the new text.
                AnsiString text = s;
                documents::ChangeTagCase(toUpper, text);
                return text;
            });
        });
    }
    onDoc("PMNU_Zaznaczony_DecorateURLs", [](documents::TFileObject& d) {
        // Lists the parts of the address to appear as the link's text, here all six. Being
        // constexpr, it can be used in the lambda below without a capture.
        constexpr int wholeAddress = foundation::kUrlTextScheme | foundation::kUrlTextHost | foundation::kUrlTextPort |
                                     foundation::kUrlTextPath | foundation::kUrlTextFragment | foundation::kUrlTextQuery;
        ChangeSelectedText(d, [](const AnsiString& s) { return foundation::DecorateUrls(s, "", wholeAddress); });
    });
    onDoc("PMNU_Zaznaczony_DecorateEmails", [](documents::TFileObject& d) {
        ChangeSelectedText(d, [](const AnsiString& s) { return foundation::DecorateEmails(s, ""); });
    });
    onDoc("PPMNU_E_Sel_Ramka", [](documents::TFileObject& d) {
        // The question is handed over as a callback, so CanInsertHtmlTag decides whether it is
        // asked; the frame is added only if it answers true.
        if (CanInsertHtmlTag(d, [](const AnsiString& q) { return AskYesNo("Uwaga!", q); })) FrameSelection(d, UpperTags());
    });

    // Paste in a converted form; the command's tag names the conversion.
    for (const char* name : {"MMNU_E_W_LTGT", "MMNU_E_W_OL", "MMNU_E_W_Lista", "MMNU_E_W_Kom", "MMNU_E_W_Format",
                             "MMNU_E_W_LTGT_Re", "MMNU_Wstaw_Clip_Indent"}) {
        // The names are string literals, so the captured pointer stays valid after the loop ends.
        onDoc(name, [this, name](documents::TFileObject& d) {
            // The seven commands share this handler, and the number in the action's data tells
            // them apart. It must be set before the command runs, since missing data would read as
            // 0.
            const int tag = Action(name)->data().toInt();
            platform::ClipboardMarks marks;
            // Returns the text and fills marks in the same call, so marks holds nothing useful
            // before this line.
            const AnsiString clipboard = platform::CurrentClipboard().MarkedText(marks);
            const AnsiString text = ConvertedPasteText(tag, clipboard, marks.literals);
            // breakKinds describes the line breaks of the clipboard's own text, so it is passed on
            // only if the conversion left that text unchanged; for a changed text it would no
            // longer match, and an empty string goes instead.
            PasteConverted(d, tag, text, UpperTags(), marks.literals, text == clipboard ? marks.breakKinds : std::string());
        });
    }

    // The flag separates the two commands: false opens the target, true shows it.
    onDoc("MMNU_Edit_OpenLink", [](documents::TFileObject& d) { FollowLinkAtCaret(d, false); });
    onDoc("MMNU_Edit_GoToLink", [](documents::TFileObject& d) { FollowLinkAtCaret(d, true); });
    onDoc("MMNU_Edit_CheckWordUnderCursor", [](documents::TFileObject& d) { CheckWordAtCaret(d); });

    // Local links: lower case, upper case, the file system's spelling.
    for (const char* name : {"ACT_CorrectLocalLinksLowercase", "ACT_CorrectLocalLinksUppercase",
                             "ACT_CorrectLocalLinksFileNames"}) {
        onDoc(name, [this, name](documents::TFileObject& d) {
            // The action's data has to hold a valid TLinkCorrection value, as the cast does not
            // check the number.
            const auto kind = static_cast<TLinkCorrection>(Action(name)->data().toInt());
            // Written inside the callback and read after ChangeWholeText returns. If the callback
            // does not run, it stays 0 and the message says that nothing was found.
            int count = 0;
            ChangeWholeText(d, [&](const AnsiString& s) {
                AnsiString text = s;
                // Corrects the copy in place and returns the number of links changed; the
                // document's file name is passed along as the base for local paths.
                count = CorrectLocalLinks(text, kind, d.FileName);
                return text;
            });
            // Polish needs three plural forms, from which CountText picks by number: 1 odsyłacz, 3
            // odsyłacze, 5 odsyłaczy.
            const AnsiString info = count > 0
                ? foundation::CountText(count, documents::Txt("Poprawiono %1 odsyłacz do lokalnych plików."),
                                        documents::Txt("Poprawiono %1 odsyłacze do lokalnych plików."),
                                        documents::Txt("Poprawiono %1 odsyłaczy do lokalnych plików."))
                : documents::Txt("Nie znaleziono żadnych odsyłaczy, które można by poprawić.");
            documents::ShowMessage(documents::TMessageKind::Information, documents::Txt("Informacja"), info);
        });
    }

    // Registered without onDoc, so the dialog is called even when no document is current.
    handlers_["ACT_DocsOrderchanger"] = [this] { documents::ShowDocOrderDialog(Docs(), this); };
}

} // namespace app
