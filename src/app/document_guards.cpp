/*
 * Small tests that commands run before acting on the active document, plus one remembered caret
 * offset and a question about a second running copy. The document tests look up the active
 * document afresh on each call, through the global document list. A Confirm function returns true
 * to go on, whereas the Refuse function returns true to stop.
 */
#include "app/document_guards.h"

#include <algorithm>
#include <string>

#include "app/edit_commands.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"

namespace app {

namespace {

// One offset for the whole program, not tied to a document; 0 also stands for nothing remembered.
int64_t g_caret = 0;

documents::TFileObject* ActiveDoc() {
    auto& list = documents::FileObjects();
    return list.GetDocument(list.GetActiveIndex());
}

std::string DocumentGuardsLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

bool AskYes(const char* text) {
    return documents::AskQuestion(documents::Txt("Uwaga!"), documents::Txt(text), documents::kAskYesNo) ==
           documents::mrYes;
}

} // namespace

bool IsHtmlDocument() {
    auto& list = documents::FileObjects();
    const int index = list.GetActiveIndex();
    if (!list.GetDocument(index)) return true;
    if (documents::GetActiveDocumentKind() != 0) return false;
    const std::string set = list.GetDocumentLanguage(index);
    return set.empty() || DocumentGuardsLower(set).find("html") != std::string::npos;
}

bool ConfirmHtmlOnlyTool() {
    // The question appears only when the first test fails, so an HTML document passes without a
    // message.
    return IsHtmlDocument() ||
           AskYes("Tego narzędzia można używać jedynie w przypadku dokumentów HTML!\r\n\r\nCzy mimo to chcesz kontynuować?");
}

bool RefuseInVisualMode() {
    const documents::TFileObject* doc = ActiveDoc();
    if (!doc || !doc->IsVisualMode()) return false;
    documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Informacja"),
                           documents::Txt("Ta funkcja nie działa w trybie wizualnej edycji strony!"));
    return true;
}

bool IsCaretInListItem() {
    const documents::TFileObject* doc = ActiveDoc();
    if (!doc || !doc->MemoSource || ContextAtCaret(*doc) != 0) return false;
    const editor::TCustomMemoSource& model = *doc->MemoSource;
    std::string line;
    editor::GetLineText(model, model.GetCaretLine(), line);
    line = DocumentGuardsLower(line);
    // The search for an li tag also hits link, so a line holding link is refused, even when it has
    // a list item as well.
    return line.find("<li") != std::string::npos && line.find("<link") == std::string::npos &&
           line.find("</ul>") == std::string::npos && line.find("</ol>") == std::string::npos;
}

void SaveCaretPosition() {
    documents::TFileObject* doc = ActiveDoc();
    g_caret = doc && doc->MemoSource ? editor::GetSelStart(*doc->MemoSource) : 0;
}

void RestoreCaretPosition() {
    documents::TFileObject* doc = ActiveDoc();
    // An offset of 0 is not restored, so the caret stays where it is if the save found no document
    // or the caret stood at the very start.
    if (g_caret != 0 && doc && doc->MemoSource) editor::SetSelStart(*doc->MemoSource, g_caret);
}

int64_t RememberedCaretPosition() { return g_caret; }

bool ConfirmSingleInstance(const std::function<bool()>& otherCopyRunning) {
    // An empty function is taken as no other copy running; it is tested first because calling an
    // empty std::function throws.
    if (!otherCopyRunning || !otherCopyRunning()) return true;
    return documents::AskQuestion(
               "",
               documents::Txt("Uwaga! W tle pracuje inna kopia Vorlana. Pamiętaj, że zapisywane są ustawienia ostatniej "
                              "zamykanej kopii programu i ustawienia, które tutaj zmodyfikujesz MOGĄ BYĆ NADPISANE przez "
                              "drugą kopię i utracone!\r\n\r\nCzy chcesz mimo to kontynuować?"),
               documents::kAskYesNo) == documents::mrYes;
}

} // namespace app
