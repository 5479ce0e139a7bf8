// Code insight in the main window (TMainFormx): the list panel over the editor frame, opened by
// Ctrl+Space or by the data module's timer after a pause in typing, closed by the editor's keys and
// clicks, and accepting an entry into the document.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QDateTime>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>

#include "app/data_module.h"
#include "app/interface_language.h"
#include "app/ui/code_insight_panel.h"
#include "app/ui/css_value_editors.h"
#include "app/ui/insight_value_pickers.h"
#include "app/ui/input_boxes.h"
#include "documents/attribute_at_cursor.h"
#include "documents/code_insight.h"
#include "documents/css_insight.h"
#include "documents/general_routines.h"
#include "documents/document_classes.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/insertion.h"
#include "documents/script_functions.h"
#include "documents/tag_at_cursor.h"
#include "documents/insight_accept.h"
#include "documents/context_help.h"
#include "documents/html_hint.h"
#include "documents/js_insight.h"
#include "documents/typing_assistance.h"
#include "editor/model/edit_step.h"
#include "editor/model/linear_offsets.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/editor_frame.h"
#include "app/ui/insight_pickers.h"
#include "foundation/color_texts.h"
#include "foundation/dates.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/ui/color_picker.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/task_dialog.h"
#include "language/lang_text.h"
#include "language/php_data.h"
#include "language/tag_data_factory.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

// The entries whose picker the program does not offer yet are left out: choosing one
// would do nothing.
bool Available(const documents::TCodeInsightItem& item) {
    // Decides from the kind alone. Kinds outside the "CSS-" and "VALUE-" families (script, PHP and
    // plain entries) always pass. ShowCodeInsight still keeps an entry refused here when
    // OfferedByInsightPicker accepts its kind, so both tests must fail before an entry is dropped.
    const std::string& kind = item.Kind;
    // rfind with position 0 compares only at the start, so this is a prefix test:
    // "CSS-VALUE-COLOR" matches, while a kind with "CSS-" further in does not.
    if (kind.rfind("CSS-", 0) == 0)
        return kind != "CSS-SELECTOR-NEW-WIZARD" && kind != "CSS-VALUE-FONTFAMILY";
    if (kind.rfind("VALUE-", 0) != 0) return true;
    // A registered picker is enough. The names listed after it have branches of their own in
    // InsertCodeInsightItem; a "VALUE-" kind added there stays out of the list until it is named
    // here, has a picker, or is accepted by OfferedByInsightPicker.
    if (InsightValuePicker(kind)) return true;
    return kind == "VALUE-SELECT-COLOR" || kind == "VALUE-SELECT-FILE" || kind == "VALUE-SELECT-DOCUMENT" ||
           kind == "VALUE-SELECT-IMAGE" || kind == "VALUE-CURRENT-DATETIME" || kind == "VALUE-CURRENT-INTEGER" ||
           kind == "VALUE-CURRENT-LENGTH" || kind == "VALUE-CURRENT-MULTILENGTH" ||
           kind == "VALUE-NEW-CLASS";
}

// The caret's neighbourhood of the current document and what the producers ask of it.
struct TInsightPlace {
    documents::TFileObject* doc = nullptr;
    documents::TCursorDocument cursor;
    // Owns the characters `text` looks at. It has to stay in the place for as long as the view is
    // read, and both are empty until JoinPlaceText has run.
    std::shared_ptr<const std::string> joined;
    std::string_view text;  // the document's whole text (held by `joined`)
    AnsiString neighbourhood;
    // The caret counted from the start of `neighbourhood`, not of the document; the caret in the
    // document is cursor.Caret.
    int caretIndex = 0;
    // Where `neighbourhood` begins in the document. Edits worked out on the neighbourhood are
    // moved by this much: one at index 20 with a start of 500 lands at offset 520.
    int startOffset = 0;
    uint8_t context = 0;
};

// The lines joined into a block kept between lists: a large page is not copied into fresh
// memory at every list.
void JoinPlaceText(TInsightPlace& place) {
    // A second call does nothing, so a producer may ask for the text when TakePlace has joined it
    // already.
    if (place.joined) return;
    place.joined = documents::JoinedTextOf(*place.doc->MemoSource);
    place.text = *place.joined;
}

// A PHP list waiting for the document's outline from the worker: shown when it comes in,
// if the page, the caret and the document are still those it was asked for.
struct TWaitingInsight {
    // Null means that no list is waiting. The pointer is only compared with the active document
    // and never followed, so it may outlast the document.
    const documents::TFileObject* doc = nullptr;
    // The text's stamp at the time of asking; any other stamp means the text was changed since. 0
    // is never accepted as a match by TakePlace.
    uint64_t stamp = 0;
    int caret = -1;
    bool focusList = false;  // asked by the command: the list takes the focus
    uint8_t context = 0;     // the cursor context it was asked in
};

TWaitingInsight& WaitingInsight() {
    // One slot for the whole program: a new request replaces the one before it, whose result then
    // finds nothing to match.
    static TWaitingInsight waiting;
    return waiting;
}

// Without `joined` the whole text is left to JoinPlaceText, for the producers that read it.
// A list asked again for the text and caret it waited at keeps the context it was asked in.
bool TakePlace(TInsightPlace& place, bool joined = true, const TWaitingInsight* waited = nullptr) {
    // False when there is no active document, it has no text model, or it is in visual mode. The
    // place is then only partly filled and must not be used, which is why the callers return at
    // once.
    place.doc = Docs().GetDocument(Docs().GetActiveIndex());
    if (!place.doc || !place.doc->MemoSource || place.doc->IsVisualMode()) return false;
    place.cursor = documents::CursorDocumentOf(*place.doc);
    // Callers that may not need the whole text pass false; `text` is then empty until
    // JoinPlaceText is called on the same place.
    if (joined) JoinPlaceText(place);
    documents::CaretNeighbourhoodOfModel(*place.doc->MemoSource, place.neighbourhood, place.caretIndex, place.startOffset);
    // The context of the waiting request is taken over only when document, text stamp and caret
    // all agree. One typed character or a moved caret is enough to have the language at the caret
    // worked out afresh.
    if (waited && waited->doc == place.doc && waited->stamp != 0 &&
        waited->stamp == place.doc->MemoSource->LineStore().TextStamp() && waited->caret == place.cursor.Caret)
        place.context = waited->context;
    else
        place.context = documents::GetCursorLanguageOf(place.cursor, {}, -1) & 0x7F;
    return true;
}

// Applies an edit of the neighbourhood to the document as one step with the caret between
// its two texts.
void ApplyEditAt(const TInsightPlace& place, int base, const documents::TTextEdit& edit) {
    // `base` is the document offset of the text the edit was worked out on: the neighbourhood's
    // start, the start of a line, or 0 for the whole text. A base from another text would put the
    // edit in the wrong place.
    documents::ApplyTextEdit(*place.doc->MemoSource, base, edit, true);
}

void ApplyEdit(const TInsightPlace& place, const documents::TTextEdit& edit) { ApplyEditAt(place, place.startOffset, edit); }

// What PHP insight and the PHP hint read of the place; `script` is the text with CR breaks.
documents::TPhpInsightRequest PhpRequestOf(const TInsightPlace& place, const AnsiString& script) {
    // Needs a place from a successful TakePlace, since the document is read without a check.
    documents::TPhpInsightRequest php;
    php.DocumentText = script;
    php.DocumentCaret = place.cursor.Caret;
    php.FileName = place.doc->FileName;
    place.doc->GetPhpIncludePaths(php.ForcedIncludes);
    // Includes are read only from the document's own folder and below.
    php.IncludeRoot = foundation::FolderOf(place.doc->FileName);
    php.Markup.DocumentSet = Docs().GetDocumentLanguage(Docs().GetActiveIndex());
    // Empty unless the whole text was joined. ShowCodeInsight, which does not join it for PHP,
    // replaces the whole Markup part with its own context.
    php.Markup.DocumentText = place.text;
    php.Markup.DocumentCaret = place.cursor.Caret;
    return php;
}

// Below the caret on the screen: where the small pickers open.
QPoint CaretPopupPointOf(editor::TDcVorMemo* memo) {
    // Without an editor the point is (0, 0), so callers can pass ActiveEditor() unchecked.
    if (!memo) return {};
    const editor::TPixelPoint p = memo->View().CaretPixelPos();
    // The caret's position is that of the top of its line, so one line height is added to keep the
    // picker from covering the line being edited.
    return memo->viewport()->mapToGlobal(QPoint(p.X, p.Y + memo->View().LineHeight()));
}

// The help and check messages are program text; the message box takes UTF-8.
void ShowHelpMessage(const documents::TContextHelp& help) {
    foundation::ShowMessageDlg(help.Icon, platform::AnsiToQStringDecodingRefs(help.Caption).toStdString(),
                               platform::AnsiToQStringDecodingRefs(help.Message).toStdString());
}

bool JsEscaped(const TInsightPlace& place) {
    // Mode 1 is the one in which attribute values are read and written with escaped quotes;
    // InsertCodeInsightItem passes the answer on to each routine that touches an attribute.
    return documents::QuoteEscapeModeOf(place.cursor, place.context) == 1;
}

// An editor's keys and clicks as code insight needs them.
class TInsightEditorFilter : public QObject {
public:
    // The window is both the target and the QObject parent, so it also deletes the filter.
    explicit TInsightEditorFilter(TMainFormx* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The window's answer is the filter's: true swallows the key, so that neither the typing
        // assistance nor the editor sees it.
        if (event->type() == QEvent::KeyPress) return window_->CodeInsightKeyOfEditor(*static_cast<QKeyEvent*>(event));
        // A click is only reported. The filter still answers false, so the editor places its caret
        // as usual.
        if (event->type() == QEvent::MouseButtonPress) window_->CodeInsightMouseDownOfEditor();
        return false;
    }

private:
    TMainFormx* window_;
};

// Typing assistance for a key the editor is about to get; true when the key was taken.
bool TypingKey(QKeyEvent& key) {
    // Remembered from key to key and only compared. When another document is active, the assistant
    // is reset, so that what it kept about one text is not applied to the next.
    static const documents::TFileObject* lastDocument = nullptr;
    documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    if (!doc || !doc->MemoSource || doc->IsVisualMode()) return false;
    documents::TTypingAssistant& assistant = documents::TypingAssistant();
    if (doc != lastDocument) {
        assistant.Reset();
        lastDocument = doc;
    }
    // The keypad flag is dropped so that the keypad's Enter and digits are treated like those of
    // the main keys.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    const int k = key.key();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool pairDeletion = ctrl && (k == Qt::Key_Backspace || k == Qt::Key_Delete);
    const bool enter = (k == Qt::Key_Return || k == Qt::Key_Enter) && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    const QString text = key.text();
    // One printable character without Ctrl, Alt or Meta. Shift is allowed, as capitals and quotes
    // need it; a character that takes two UTF-16 units has size 2 and goes straight to the editor.
    const bool typed = !ctrl && !(mods & (Qt::AltModifier | Qt::MetaModifier)) && text.size() == 1 && text[0].isPrint();
    const bool backspace = k == Qt::Key_Backspace && mods == Qt::NoModifier;
    // Arrows, function keys and other keys of no interest leave here, before a place is built for
    // them.
    if (!pairDeletion && !enter && !typed && !backspace) return false;

    documents::TTypingPlace place;
    place.Model = doc->MemoSource.get();
    const documents::TCursorDocument cursor = documents::CursorDocumentOf(*doc);
    // The language at the caret is worked out only if the assistant asks for it. Both queries
    // refer to the local `cursor`, so `place` must not be kept beyond this call.
    place.ContextQuery = [&cursor] { return static_cast<uint8_t>(documents::GetCursorLanguageOf(cursor, {}, -1) & 0x7F); };
    place.EscapeModeQuery = [&cursor](uint8_t context) { return documents::QuoteEscapeModeOf(cursor, context); };
    place.FileName = doc->FileName;
    place.DocumentSet = Docs().GetDocumentLanguage(Docs().GetActiveIndex());
    // With the option off, or no pair at the caret, the answer is false and the editor handles
    // Ctrl+Backspace or Ctrl+Delete itself.
    if (pairDeletion) return foundation::Code_completion_quot && assistant.PairDeletion(place, k == Qt::Key_Backspace);
    // The assistant is told of the deletion as '\b', but the key is never taken: the editor still
    // has to delete the character.
    if (backspace) {
        if (foundation::Code_completion) assistant.AutoCloseAtCaret(place, '\b');
        return false;
    }
    if (enter) {
        // Shift+Enter is left to the editor whatever the options are.
        if (mods & Qt::ShiftModifier) return false;
        // The order decides who gets Enter: EnterKey first, under no option, then the block
        // handling, then tag closing. The first that takes the key ends the search.
        if (assistant.EnterKey(place)) return true;
        if (foundation::Code_completion_quot && assistant.BlockEnter(place)) {
            // BlockEnter has already taken the key, so the result is not looked at; returning
            // false here would let the editor add a second line break.
            if (foundation::Code_completion) assistant.AutoCloseAtCaret(place, '\r');
            return true;
        }
        return foundation::Code_completion && assistant.AutoCloseAtCaret(place, '\r');
    }
    const AnsiString ansi = platform::QStringToAnsi(text);
    // A character that does not become exactly one ANSI byte cannot be given to the assistant,
    // which works on single characters; the editor types it unaided.
    if (ansi.size() != 1) return false;
    // What the assistant wrote after the caret is overtyped, never typed twice.
    if (assistant.Overtype(place, ansi[0])) {
        // The character has been dealt with by Overtype, so '\0' is passed in its place; passing
        // the character again would present it as still to be typed.
        if (foundation::Code_completion) assistant.AutoCloseAtCaret(place, '\0');
        return true;
    }
    // For a typed quote that PairTyping takes, `paired` is true, AutoCloseAtCaret gets '\0' and
    // the key is swallowed. When pairing declines, AutoCloseAtCaret gets the quote itself, and the
    // editor types it if that declines too.
    const bool paired = foundation::Code_completion_quot && assistant.PairTyping(place, ansi[0]);
    const bool closed = foundation::Code_completion && assistant.AutoCloseAtCaret(place, paired ? '\0' : ansi[0]);
    return paired || closed;
}

// The hint panel over the editor frame, made on first use.
QPointer<QLabel>& HintPanel() {
    // The label is a child of the editor frame and is deleted with it. The QPointer then becomes
    // null, and the next hint makes a new label instead of using a dead one.
    static QPointer<QLabel> panel;
    return panel;
}

bool HintShown() { return HintPanel() && HintPanel()->isVisible(); }

// Builds and shows the hint of the caret; false when there is nothing to explain.
std::function<bool()>& HintBuilder() {
    // Empty until InstallCodeInsightHandlers fills it, so a caller that may come earlier, as the
    // data module's hook may, has to test it first.
    static std::function<bool()> builder;
    return builder;
}

void HideHint() {
    // The label is hidden and not deleted; the next hint fills it again.
    if (HintShown()) HintPanel()->hide();
}

class TTypingEditorFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The type is tested before the cast, so only real key events reach TypingKey.
        return event->type() == QEvent::KeyPress && TypingKey(*static_cast<QKeyEvent*>(event));
    }
};

} // namespace

// Called for an editor of the frame to attach both filters. A key the code insight filter takes
// does not reach the other: Return over an open list inserts the entry and adds no line break or
// closing tag. The filters belong to the window, not to `memo`.
void TMainFormx::WireCodeInsight(editor::TDcVorMemo& memo) {
    // The filter installed last sees a key first: code insight, then typing assistance.
    memo.installEventFilter(new TTypingEditorFilter(this));
    memo.installEventFilter(new TInsightEditorFilter(this));
}

// A public way in for the editor filter, which is outside the class and cannot call the private
// CodeInsightKey.
bool TMainFormx::CodeInsightKeyOfEditor(QKeyEvent& key) { return CodeInsightKey(key); }
void TMainFormx::CodeInsightMouseDownOfEditor() {
    // A click moves the caret away from the tag being typed.
    documents::TypingAssistant().Reset();
    CodeInsightMouseDown();
}

// Installs the commands and the hint builder. They look up the editor and the place each time they
// run, so nothing about the document is fixed here.
void TMainFormx::InstallCodeInsightHandlers() {
    handlers_["MMNU_CodeInsight"] = [this] {
        // ShowCodeInsight leaves the focus in the editor; only this command moves it to the list.
        // When a PHP list has to wait, the wish is noted in the waiting slot and carried out when
        // the outline arrives.
        ShowCodeInsight();
        if (CodeInsightShown()) PNL_CodeI->LST_CodeI->setFocus();
        else if (WaitingInsight().doc) WaitingInsight().focusList = true;
    };
    // The reference page of the element or CSS property at the caret, in the default browser.
    handlers_["MMNU_Edit_ShowHelpForElem"] = [this] {
        TInsightPlace place;
        if (!TakePlace(place)) return;
        documents::TContextHelp help;
        // Help exists for markup, style code and PHP. In any other context the command ends
        // without a message.
        if (place.context == documents::kCursorMarkup)
            help = documents::ElementHelpAt(place.neighbourhood, place.caretIndex,
                                            Docs().GetDocumentLanguage(Docs().GetActiveIndex()));
        else if (place.context == documents::kCursorCssFile || place.context == documents::kCursorStyle) {
            const AnsiString property = documents::GetCssPropertyAtCaret(place.text, place.cursor.Caret);
            help = property.empty()
                       ? documents::TContextHelp{{}, language::Ansi("Aby wywołać pomoc kontekstową, ustaw kursor na własności CSS i spróbuj ponownie!"), 64, language::Ansi("Informacja")}
                       : documents::CssPropertyHelp(property);
        } else if (place.context == documents::kCursorPhp) {
            // "\r\n" has to go first: "a\r\nb" becomes "a\rb". Replacing "\n" first would give
            // "a\r\rb", with one break counted twice and each later offset one too far.
            const AnsiString script = language::ReplaceAll(language::ReplaceAll(place.text, "\r\n", "\r"), "\n", "\r");
            if (!documents::PhpHelp(PhpRequestOf(place, script), help)) return;
        } else {
            return;
        }
        // The bottom browser is tried first when the help asks for it. If it does not take the
        // address, the default browser gets it; a message is shown only when there is no address
        // at all.
        if (!help.Url.empty() && help.InBottomBrowser && documents::ShowInBottomBrowser(help.Url)) {
            if (editor::TDcVorMemo* memo = ActiveEditor()) memo->setFocus();
        } else if (!help.Url.empty()) {
            QDesktopServices::openUrl(QUrl(platform::AnsiToQString(help.Url)));
        }
        else if (!help.Message.empty()) ShowHelpMessage(help);
    };
    // The check of the start tag at the caret, reported in a message box.
    handlers_["MMNU_Edit_CheckCurrentTag"] = [this] {
        if (HintShown() || CodeInsightShown()) return;
        TInsightPlace place;
        // With a selection there is no single caret place to check, so nothing is reported.
        if (!TakePlace(place) || place.doc->MemoSource->HasSelection()) return;
        const documents::TContextHelp check = documents::CheckTagAt(
            place.neighbourhood, place.caretIndex, Docs().GetDocumentLanguage(Docs().GetActiveIndex()));
        if (!check.Message.empty()) ShowHelpMessage(check);
    };
    // The hint for the caret (also the data module's timer in the hint mode); the action types
    // its blank where there is nothing to explain.
    // The builder outlives no window: a timer of the data module may call it late.
    HintBuilder() = [this, self = QPointer<TMainFormx>(this)]() -> bool {
        // Answering true for a window already gone keeps the caller from treating it as "nothing
        // to explain".
        if (!self) return true;
        editor::TDcVorMemo* memo = ActiveEditor();
        // True here means that there is nothing more to do, not that a hint was shown. False would
        // make the MMNU_View_HTMLHint command type a blank, even into an editor without the focus.
        if (!memo || HintShown() || CodeInsightShown() || !memo->hasFocus()) return true;
        TInsightPlace place;
        if (!TakePlace(place) || place.doc->MemoSource->HasSelection()) return true;
        const AnsiString script = language::ReplaceAll(language::ReplaceAll(place.text, "\r\n", "\r"), "\n", "\r");
        // Made before the switch because the markup hint needs the script context too, not only
        // the JavaScript branch.
        documents::TJsInsightContext js = documents::TJsInsightContext::FromSettings();
        js.DocumentText = script;
        js.DocumentCaret = place.cursor.Caret;
        js.JavaScriptDocument = documents::GetActiveDocumentKind() == documents::kCursorJavaScript;
        AnsiString html;
        switch (place.context) {
        case documents::kCursorMarkup:
            html = documents::TagHintAt(place.neighbourhood, place.caretIndex,
                                        Docs().GetDocumentLanguage(Docs().GetActiveIndex()), js);
            break;
        case documents::kCursorCssFile:
        case documents::kCursorStyle:
            html = documents::CssPropertyHint(documents::GetCssPropertyAtCaret(place.text, place.cursor.Caret));
            break;
        case documents::kCursorPhp:
        case documents::kCursorPhpTagString:
            html = documents::PhpHint(PhpRequestOf(place, script));
            break;
        case documents::kCursorJavaScript: {
            // CutToScriptStart changes both the text and the caret, so copies are given to it, and
            // JsHint must get the two together.
            AnsiString cut = script;
            int caret = place.cursor.Caret;
            if (documents::CutToScriptStart(cut, caret, js.JavaScriptDocument)) html = documents::JsHint(cut, caret, js);
            break;
        }
        default:
            break;
        }
        // The one place that answers false: the caret was looked at and has no hint.
        if (html.empty()) return false;
        QPointer<QLabel>& panel = HintPanel();
        if (!panel) {
            panel = new QLabel(MultiEditor);
            panel->setObjectName("PNL_Hint");
            panel->setTextFormat(Qt::RichText);
            panel->setAutoFillBackground(true);
            panel->setBackgroundRole(QPalette::ToolTipBase);
            panel->setForegroundRole(QPalette::ToolTipText);
            panel->setFrameShape(QFrame::Box);
            panel->setMargin(2);
        }
        // Wrapping is switched off first, since the label may still wrap from the hint before;
        // only then does adjustSize give the natural width that is compared with 400.
        panel->setWordWrap(false);
        panel->setText(platform::AnsiToQString(html + "<BR>"));
        panel->adjustSize();
        if (panel->width() > 400) {
            panel->setWordWrap(true);
            // The width is fixed just long enough to work out the height of the wrapped text: a
            // hint 620 wide becomes 400 wide and taller. The limits are then lifted again, or a
            // short hint shown later would keep the 400.
            panel->setFixedWidth(400);
            panel->setMinimumHeight(0);
            panel->adjustSize();
            panel->setMinimumWidth(0);
            panel->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        const editor::TPixelPoint caret = memo->View().CaretPixelPos();
        // Mapped into the frame, the label's parent, so the position holds for either editor of
        // the split view.
        const QPoint below = memo->viewport()->mapTo(MultiEditor, QPoint(caret.X, caret.Y + memo->LineHeight()));
        int left = below.x() + 2, top = below.y() + 1;
        // Moved left to the frame's edge when it would stick out. In a frame 800 wide, a label 300
        // wide wanted at 602 needs 904 and goes to 500.
        if (left + panel->width() + 2 > MultiEditor->width()) left = MultiEditor->width() - panel->width();
        if (top + panel->height() + 1 > MultiEditor->height()) top = MultiEditor->height() - panel->height();
        // A label larger than the frame would get a negative position; 0 keeps its beginning in
        // view.
        panel->move(std::max(0, left), std::max(0, top));
        panel->show();
        panel->raise();
        return true;
    };
    handlers_["MMNU_View_HTMLHint"] = [this] {
        // CodeInsightKey swallows the command's shortcut, so where no hint exists the blank it
        // stands for has to be written here, or the key would seem dead.
        if (HintBuilder()()) return;
        TInsightPlace place;
        if (!TakePlace(place)) return;
        editor::TCustomMemoSource& model = *place.doc->MemoSource;
        editor::TEditStep step(model);
        model.InsertText(" ");
    };
}

bool TMainFormx::HtmlHintShown() const { return HintShown(); }

// Needs MultiEditor to exist: the panel is made its child, and ShowCodeInsight places it in the
// frame's coordinates.
void TMainFormx::InstallCodeInsight() {
    PNL_CodeI = new TCodeInsightPanel(MultiEditor);
    PNL_CodeI->OnAccept = [this] { InsertCodeInsightItem(); };
    PNL_CodeI->OnCancel = [this](bool leftKey) {
        HideCodeInsight();
        FocusEditor();
        // The timer is started again only when the list was left by the left key, not after any
        // other cancel.
        if (leftKey && TDataMod::Instance()) TDataMod::Instance()->RestartCodeInsightTimer();
    };
    PNL_CodeI->OnHelp = [this] {
        RunAction("MMNU_Edit_ShowHelpForElem");
        HideCodeInsight();
    };
    PNL_CodeI->OnSettings = [this] { RunAction("ACT_SettingsUlatw"); };
    // Leaving the list closes it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The list stays open while the focus is inside it or in the active editor, which matters
        // because it opens without taking the focus. A null `now`, as when the program loses the
        // focus, closes it.
        if (PNL_CodeI && PNL_CodeI->isVisible() && !(now && PNL_CodeI->isAncestorOf(now)) &&
            !(now && now == ActiveEditor()))
            HideCodeInsight();
    });
    // Without a data module the hooks are left out and the list opens by command only.
    if (TDataMod* data = TDataMod::Instance()) {
        TDataModHooks& hooks = data->Hooks();
        hooks.showCodeInsight = [this] { ShowCodeInsight(); };
        hooks.showHtmlHint = [] {
            // The answer is dropped on purpose: a hint asked for by the timer must never type a
            // blank.
            if (HintBuilder()) HintBuilder()();
        };
        hooks.hintPanelVisible = [] { return HintShown(); };
        // Escape, or a click when the options say so, sets Suppressed to 1; the data module learns
        // of it here.
        hooks.codeInsightBusy = [this] { return PNL_CodeI && PNL_CodeI->Suppressed == 1; };
    }
    documents::InsertionHooks().hideCodeInsight = [this] { HideCodeInsight(); };
}

bool TMainFormx::CodeInsightShown() const { return PNL_CodeI && PNL_CodeI->isVisible(); }

void TMainFormx::HideCodeInsight() {
    // Cleared even when the panel is already hidden or was never made, so that the shared list
    // cannot go on claiming to be shown.
    documents::CodeInsightList().Shown = false;
    if (PNL_CodeI && PNL_CodeI->isVisible()) PNL_CodeI->hide();
}

// Looks at a key before the editor does. True means the key was used up here; false passes it on,
// also when it has just closed the list.
bool TMainFormx::CodeInsightKey(QKeyEvent& key) {
    // The hint's shortcut is a printable key (Shift+Space) that the editor would type.
    if (QAction* hint = Action("MMNU_View_HTMLHint"); hint && hint->isEnabled() && !hint->shortcut().isEmpty() &&
                                                      QKeySequence(key.keyCombination()) == hint->shortcut()) {
        // The hint must be hidden before the command runs, because the builder does nothing while
        // one is visible. Pressed again, the shortcut thus builds the hint anew.
        HideHint();
        hint->trigger();
        return true;
    }
    // Any key puts the hint away, as the editor then changes what it explained.
    if (key.key() != Qt::Key_Shift) HideHint();
    if (!PNL_CodeI) return false;
    const int k = key.key();
    const bool modifier = k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_CapsLock ||
                          k == Qt::Key_Insert || k == Qt::Key_Meta || k == Qt::Key_Super_L || k == Qt::Key_Super_R;
    // Escape keeps lists from opening unasked until a key other than a modifier is pressed. The
    // command is not held back: ShowCodeInsight does not test Suppressed.
    if (k == Qt::Key_Escape) PNL_CodeI->Suppressed = 1;
    else if (!modifier) PNL_CodeI->Suppressed = 0;
    // What follows concerns an open list only; with none, the key goes to the editor.
    if (!PNL_CodeI->isVisible()) return false;
    // Only a plain Down enters the list. With Shift or Ctrl it is an editing key and falls through
    // to the closing below.
    if (k == Qt::Key_Down && key.modifiers() == Qt::NoModifier) {
        PNL_CodeI->raise();
        PNL_CodeI->LST_CodeI->setFocus();
        return true;
    }
    // Return over the open list takes its chosen entry, and nothing else.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        PNL_CodeI->CurrentIndex() >= 0) {
        InsertCodeInsightItem();
        return true;
    }
    const bool ctrl = key.modifiers() & Qt::ControlModifier;
    // Modifier keys alone leave the list open, as they only begin a key combination, and so do
    // Ctrl+Backspace and Ctrl+Delete. Any other key closes it and is still handled by the editor.
    if (!modifier && !(ctrl && (k == Qt::Key_Backspace || k == Qt::Key_Delete))) HideCodeInsight();
    return false;
}

void TMainFormx::CodeInsightMouseDown() {
    HideHint();
    if (!PNL_CodeI) return;
    // With CodeINotOnClick set, a click suppresses the list like Escape does, until the next key;
    // otherwise a click also lifts an earlier Escape.
    PNL_CodeI->Suppressed = foundation::CodeINotOnClick ? 1 : 0;
    HideCodeInsight();
    if (TDataMod::Instance()) TDataMod::Instance()->RestartCodeInsightTimer();
}

// Takes the place at the caret, lets the producer of its language fill the shared list, drops
// entries that cannot be carried out, then sizes, places and shows the panel. It may end without a
// panel: nothing to offer, or a PHP list that has to wait.
void TMainFormx::ShowCodeInsight() {
    editor::TDcVorMemo* memo = ActiveEditor();
    // An open list is not rebuilt, and an editor without the focus gets none.
    if (!memo || !PNL_CodeI || PNL_CodeI->isVisible() || !memo->hasFocus()) return;
    TInsightPlace place;
    // Copied before the slot is cleared: TakePlace needs the old request to keep its context,
    // while clearing drops any wait that this request replaces.
    const TWaitingInsight waited = WaitingInsight();
    WaitingInsight() = {};
    if (!TakePlace(place, false, &waited) || place.doc->MemoSource->HasSelection()) return;
    // PHP reads the page near the caret and the outline kept for it, never the whole text.
    if (place.context != documents::kCursorPhp) JoinPlaceText(place);
    documents::TCodeInsightList& list = documents::CodeInsightList();
    // The list is shared and still holds the last request's entries and settings, so all of it is
    // reset before a producer adds to it.
    list.Clear();
    list.Preselected = 0;
    list.ScrollToTop = false;

    documents::TInsightContext context;
    context.DocumentSet = Docs().GetDocumentLanguage(Docs().GetActiveIndex());
    // Still empty for PHP, which gets the whole text through WholeText if it asks.
    context.DocumentText = place.text;
    context.DocumentCaret = place.cursor.Caret;
    context.DocumentModel = place.cursor.Model;
    // The hook may be unset; -1 then goes to UseLowerCaseTags in place of a project's answer.
    const auto& projectCase = documents::InsertionHooks().projectTagCase;
    context.UpperCaseTags =
        !documents::UseLowerCaseTags(context.DocumentSet, projectCase ? projectCase(place.doc->FileName) : -1);
    switch (place.context) {
    case documents::kCursorMarkup:
    case documents::kCursorPhpTagString: {
        AnsiString tagText, tagName, attribute;
        documents::GetTagAtPosition(place.neighbourhood, place.caretIndex, tagText, tagName, attribute);
        // Classes are gathered only when the caret is in a class attribute, since this searches
        // the whole document.
        if (language::SameText(attribute, "class"))
            documents::CollectDocumentClassesOf(place.cursor.Model, place.text, place.doc->FileName, tagName, context.Classes);
        for (const QString& family : QFontDatabase::families())
            context.Fonts.push_back(platform::QStringToAnsi(family));
        documents::MarkupInsight(list, place.neighbourhood, place.caretIndex, context);
        break;
    }
    case documents::kCursorCssFile:
    case documents::kCursorStyle:
        // Style code can name classes and ids alike, so both are gathered, and with no tag to
        // narrow the classes.
        documents::CollectDocumentClassesOf(place.cursor.Model, place.text, place.doc->FileName, "", context.Classes);
        documents::CollectAttributeValues(place.text, "", "id", context.Ids);
        documents::CssInsight(list, place.text, place.cursor.Caret, context);
        break;
    case documents::kCursorJavaScript: {
        const AnsiString script = language::ReplaceAll(language::ReplaceAll(place.text, "\r\n", "\r"), "\n", "\r");
        documents::TJsInsightContext js = documents::TJsInsightContext::FromSettings();
        js.DocumentText = script;
        js.DocumentCaret = place.cursor.Caret;
        js.JavaScriptDocument = documents::GetActiveDocumentKind() == documents::kCursorJavaScript;
        documents::JsInsightAtCaret(list, js);
        break;
    }
    case documents::kCursorPhp: {
        // The script text is left empty; the model and WholeText set below take its place.
        documents::TPhpInsightRequest php = PhpRequestOf(place, {});
        php.Markup = context;
        php.Model = place.doc->MemoSource.get();
        // Refers to the local `place`, so it may be called only while this ShowCodeInsight is
        // running. The join is done on the first call and reused afterwards.
        php.WholeText = [&place] {
            JoinPlaceText(place);
            return place.text;
        };
        // May be called after this function has returned, so it holds a QPointer to the window and
        // nothing of `place`.
        php.ScanReady = [window = QPointer<TMainFormx>(this)] {
            // The work is queued to the application object and so runs in its thread, never inside
            // the caller. It therefore cannot run before the waiting slot is filled below.
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [window] {
                    // A copy, because ShowCodeInsight clears the slot and focusList is still
                    // needed after it.
                    const TWaitingInsight waiting = WaitingInsight();
                    if (!window || !waiting.doc) return;
                    const documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
                    // Text, caret and document must be those of the request, or the list would
                    // open at a place nobody asked about. A missing document differs from
                    // waiting.doc and leaves before it is read.
                    if (doc != waiting.doc || !doc->MemoSource ||
                        doc->MemoSource->LineStore().TextStamp() != waiting.stamp ||
                        documents::CursorDocumentOf(*doc).Caret != waiting.caret)
                        return;
                    TCodeInsightPanel* panel = window->CodeInsightPanel();
                    // Escape pressed during the wait cancels the list that was still to come.
                    if (!panel || panel->Suppressed == 1) return;
                    window->ShowCodeInsight();
                    if (waiting.focusList && window->CodeInsightShown()) panel->LST_CodeI->setFocus();
                }, Qt::QueuedConnection);
        };
        documents::PhpInsight(list, php);
        if (list.Pending) {
            // focusList starts as false; the command sets it after this function returns, which is
            // still before the queued callback can read it.
            WaitingInsight() = {place.doc, place.doc->MemoSource->LineStore().TextStamp(), place.cursor.Caret, false, place.context};
            return;
        }
        break;
    }
    default:
        break;
    }
    // Entries without a picker here go; the preselection follows its entry.
    const documents::TCodeInsightItem* preselected =
        list.Preselected >= 0 && list.Preselected < list.Count() ? &list.Items[static_cast<size_t>(list.Preselected)] : nullptr;
    // The caption is copied because the erase below moves the entries, after which `preselected`
    // no longer points at the same one.
    const AnsiString preselectedCaption = preselected ? preselected->Caption : AnsiString();
    const bool hadPreselection = list.Preselected >= 0;
    list.Items.erase(std::remove_if(list.Items.begin(), list.Items.end(),
                                    [](const documents::TCodeInsightItem& item) { return !Available(item) && !OfferedByInsightPicker(item.Kind); }),
                     list.Items.end());
    // The first entry stands in when the preselected one was dropped; -1 stays -1. With entry 3
    // preselected and entry 1 dropped, the search below finds the caption at 2. Of equal captions
    // the first wins.
    list.Preselected = hadPreselection ? 0 : -1;
    for (int i = 0; i < list.Count(); ++i)
        if (!preselectedCaption.empty() && list.Items[static_cast<size_t>(i)].Caption == preselectedCaption) {
            list.Preselected = i;
            break;
        }
    // Nothing left to offer: the panel stays hidden and the shared list stays marked as not shown.
    if (list.Count() == 0) return;

    if (PNL_CodeI->LST_CodeI->font().family() != memo->font().family()) PNL_CodeI->LST_CodeI->setFont(memo->font());
    PNL_CodeI->Fill(list);
    QSize size = PNL_CodeI->SizeFor(list, MultiEditor->width());
    PNL_CodeI->resize(size);
    if (foundation::CodeInsight_Hint == 2) {
        const QString a = Action("MMNU_CodeInsight")->shortcut().toString(QKeySequence::NativeText);
        // The hint command may be missing from the action table; its shortcut is then shown as
        // empty text.
        const QString b = Action("MMNU_View_HTMLHint") ? Action("MMNU_View_HTMLHint")->shortcut().toString(QKeySequence::NativeText) : QString();
        // In the interface language now: the panel's width is measured from it.
        PNL_CodeI->SetInfoText(TrText("TMainFormx", "Skrót: %1 lub %2").arg(a, b));
        // The panel is at least as wide as its shortcut line.
        size.setWidth(std::min(MultiEditor->width(), std::max(size.width(), PNL_CodeI->LBL_CIInfo->sizeHint().width() +
                                                                                PNL_CodeI->PNL_CodeICommands->sizeHint().width() + 8)));
        // Sized a second time, because the shortcut line can need more width than the entries,
        // though never more than the frame has.
        PNL_CodeI->resize(size);
    } else {
        PNL_CodeI->SetInfoText({});
    }

    // Below the caret line, against the frame's edge where it would not fit.
    const editor::TPixelPoint caret = memo->View().CaretPixelPos();
    const QPoint below = memo->viewport()->mapTo(MultiEditor, QPoint(caret.X, caret.Y + memo->LineHeight()));
    int left = below.x() + 2, top = below.y() + 1;
    // For example, in a frame 900 wide a list 300 wide wanted at 702 would need 1006, so it goes
    // to 598, two short of the edge.
    if (left + size.width() + 4 > MultiEditor->width()) left = MultiEditor->width() - size.width() - 2;
    if (top + size.height() + 3 > MultiEditor->height()) top = MultiEditor->height() - size.height() - 2;
    PNL_CodeI->move(std::max(0, left), std::max(0, top));
    // Shown without taking the focus, so typing goes on in the editor; callers that want the list
    // focused do it themselves.
    PNL_CodeI->show();
    PNL_CodeI->raise();
    list.Shown = true;
}

// Carries out the chosen entry. The kind's prefix picks the branch; script, PHP and style entries
// finish and return in theirs, while attribute values and plain entries run on to the end. The
// place is not read again after an edit, so each branch may write through it only once.
void TMainFormx::InsertCodeInsightItem() {
    documents::TCodeInsightList& list = documents::CodeInsightList();
    const int index = PNL_CodeI ? PNL_CodeI->CurrentIndex() : -1;
    // No panel, no chosen row, or a row beyond the list: nothing is inserted.
    if (index < 0 || index >= list.Count()) return;
    // A copy, because the list is shared and the next ShowCodeInsight clears it.
    const documents::TCodeInsightItem item = list.Items[static_cast<size_t>(index)];
    // The accepted text completes what was being typed: a later ">" starts nothing, while a
    // quote or bracket written after the caret is still typed over.
    documents::TypingAssistant().EndTagTyping();
    // The list is closed and the focus returned before the place is taken and before any dialog
    // opens.
    HideCodeInsight();
    FocusEditor();
    TInsightPlace place;
    const bool phpWord = item.Kind == "PHP-REPLACE" || item.Kind == "PHP-INQUOTE-VARIABLE";
    // A PHP word is replaced on the caret's line: the whole text is not needed for it.
    if (!TakePlace(place, !phpWord)) return;
    const bool js = JsEscaped(place);
    // Writes the value of the entry's attribute within the neighbourhood. The indexes are those of
    // the place taken above, so it must not be called after another edit.
    auto writeValue = [&](const AnsiString& value, bool quote, const AnsiString& separator) {
        ApplyEdit(place, documents::SetAttributeValueAt(place.neighbourhood, place.caretIndex, item.AttributeName, value,
                                                        quote, false, separator, item.AttributeName, js));
    };
    auto currentValue = [&] {
        AnsiString value;
        int offset = -1;
        documents::AttributeValueAt(place.neighbourhood, place.caretIndex, item.AttributeName, value, offset, js);
        return value;
    };
    auto link = [&](const AnsiString& path) { return foundation::MakeLinkFromPath(path, false); };
    const std::string& kind = item.Kind;
    if (kind.rfind("CREATE-FUNCTION-", 0) == 0) {
        // The call goes in at the caret, the empty function into the page's script.
        AnsiString name;
        // Cancelled, or only blanks typed: the document stays as it was.
        if (!AskText(item.Caption, platform::Utf8ToAnsi("Nazwa funkcji:"), name, this) || language::Trim(name).empty()) {
            FocusEditor();
            return;
        }
        name = language::Trim(name);
        // For the name "go" this writes "go(" and ");" around the caret, so arguments can be typed
        // at once. The call goes in first, while the caret is still where the user chose the
        // entry.
        documents::InsertIntoActiveDoc(name + "(", ");");
        documents::CreateScriptFunction(name + "()", kind == "CREATE-FUNCTION-VBSCRIPT", true);
        FocusEditor();
        return;
    }
    if (kind.rfind("JS-", 0) == 0) {
        // The script entries work on the whole text, a line break counting once.
        const AnsiString script = language::ReplaceAll(language::ReplaceAll(place.text, "\r\n", "\r"), "\n", "\r");
        // In an event attribute's double-quoted value a double quote would end the value.
        char quote = '"';
        if (place.context == documents::kCursorMarkup) {
            AnsiString tagText, tagName, attribute;
            documents::GetTagAtPosition(place.neighbourhood, place.caretIndex, tagText, tagName, attribute);
            // For `<a onclick="go()">` and "onclick", the name is found at 3, and 3 + 7 + 1 = 11
            // is the character after "=", a double quote, so single quotes are used. The length
            // test covers a tag that ends right after "=".
            const size_t eq = language::FindText(tagText, attribute + "=");
            if (!attribute.empty() && eq != AnsiString::npos && eq + attribute.size() + 1 < tagText.size() &&
                tagText[eq + attribute.size() + 1] == '"')
                quote = '\'';
        }
        ApplyEditAt(place, 0, documents::AcceptJsItem(script, place.cursor.Caret, item, quote));
        if (TDataMod::Instance()) TDataMod::Instance()->RestartCodeInsightTimer();
        FocusEditor();
        return;
    }
    if (phpWord) {
        // Line breaks end the word at the caret: it is found in the caret's line.
        const editor::TCustomMemoSource& model = *place.doc->MemoSource;
        const int caretLine = model.GetCaretPoint().Y;
        // The edit is worked out within the line, so both the caret and the base use this start:
        // with the line at 120 and the caret at 126, the word is looked for at 6.
        const int lineStart = static_cast<int>(editor::GetLinearOffset(model, {0, caretLine}));
        const std::string& lineText = model.LineStore().RawRef(caretLine);
        const AnsiString written = kind == "PHP-REPLACE" ? item.Name : item.Caption;
        // A built-in without arguments leaves the caret after its brackets too.
        bool noArguments = item.CallWithoutArguments;
        language::TPhpDataFunctionInfo info;
        // Only a name followed by "()" is looked up, without the brackets; the size test leaves
        // out a bare "()", which has no name.
        if (!noArguments && written.size() > 2 && written.compare(written.size() - 2, 2, "()") == 0) {
            language::TPhpData* php = language::TagDataFactory().GetPhpData();
            if (php && php->FindFunction(written.substr(0, written.size() - 2), info)) {
                const AnsiString arguments = language::Trim(info.Arguments);
                // Both an empty argument text and "void" count as taking no arguments.
                noArguments = arguments.empty() || language::SameText(arguments, "void");
            }
        }
        ApplyEditAt(place, lineStart, documents::PhpWordEdit(lineText, place.cursor.Caret - lineStart, written, noArguments));
        if (TDataMod::Instance()) TDataMod::Instance()->RestartCodeInsightTimer();
        FocusEditor();
        return;
    }
    if (kind.rfind("CSS-", 0) == 0) {
        // A style attribute's entries work on the neighbourhood, the others on the whole text.
        const bool attribute = item.InStyleAttribute;
        // Text, caret and base belong together: either the neighbourhood with its index and start,
        // or the whole text with the document's caret and 0. Mixing the two pairs would edit the
        // wrong place.
        const std::string_view text = attribute ? std::string_view(place.neighbourhood) : std::string_view(place.text);
        const int caret = attribute ? place.caretIndex : place.cursor.Caret;
        const int base = attribute ? place.startOffset : 0;
        AnsiString chosen;
        // Entries that need no dialog go on with `chosen` empty.
        if (documents::CssItemNeedsDialog(kind)) {
            const AnsiString current = documents::GetCssValueAtCaret(text, caret, item.InStyleAttribute, item.MultipleValues);
            bool ok = false;
            if (kind == "CSS-SELECTOR-NEW-CLASS" || kind == "CSS-SELECTOR-NEW-ID") {
                const bool cls = kind == "CSS-SELECTOR-NEW-CLASS";
                AnsiString name;
                ok = AskText(platform::Utf8ToAnsi(cls ? "Utwórz nową klasę..." : "Utwórz nowy identyfikator..."),
                             platform::Utf8ToAnsi(cls ? "Podaj nazwę nowej klasy" : "Podaj nazwę nowego identyfikatora"),
                             name, this) &&
                     !name.empty() && name.back() != '.' && name.back() != '#';
                const char mark = cls ? '.' : '#';
                // The mark is added only when the name has none: "menu" becomes ".menu", while
                // "li.menu" is kept as typed.
                if (ok) chosen = name.find(mark) == AnsiString::npos ? AnsiString(1, mark) + name : name;
            } else if (kind == "CSS-SELECTOR-NEW-WIZARD") {
                // A picker that is not set leaves `ok` false, which ends like a cancelled dialog.
                ok = InsightPickers().selectorWizard && InsightPickers().selectorWizard(chosen, this) && !chosen.empty();
            } else if (kind == "CSS-VALUE-FONTFAMILY") {
                chosen = current;
                // Inside a style attribute the faces take the quote its value does not use.
                ok = InsightPickers().fontFamily &&
                     InsightPickers().fontFamily(chosen, true, item.InStyleAttribute ? '\'' : '"', this) && !chosen.empty();
            } else if (kind == "CSS-VALUE-COLOR") {
                chosen = current;
                // The short colour form is limited to style sheets and style elements; in a style
                // attribute the context is another one, so the option has no effect there.
                const bool cssPlace = place.context == documents::kCursorCssFile || place.context == documents::kCursorStyle;
                ok = EditCssColorValue(chosen, foundation::CSSShortColorInsert && cssPlace, CaretPopupPointOf(ActiveEditor()));
            } else if (kind == "CSS-VALUE-STRING") {
                chosen = current;
                ok = EditCssStringValue(chosen, this);
            } else if (kind == "CSS-VALUE-NUMBER") {
                chosen = current;
                ok = EditCssNumberWithUnits(language::Split(item.NumberUnits, '|', true), false, chosen, this);
            } else if (kind.rfind("CSS-VALUE-URI", 0) == 0) {
                chosen = current;
                // "CSS-VALUE-URI" has 13 characters, so 14 skips the separator too:
                // "CSS-VALUE-URI-X" passes "X", and the bare kind passes an empty text.
                ok = EditCssUrlValue(kind.size() > 14 ? kind.substr(14) : std::string(), chosen, this);
            } else if (kind == "CSS-ATRULE-URI") {
                const AnsiString start = foundation::ResolveDocLinkToPath(documents::CssImportFileOfValue(current));
                const AnsiString file = foundation::ExecuteOpenDialog(
                    start, "Arkusz stylów (*.css;*.less;*.scss)|*.css;*.less;*.scss|Wszystkie pliki|*", "Wybierz arkusz stylów",
                    this);
                ok = !file.empty();
                if (ok) chosen = link(file);
            }
            // A cancelled or refused dialog leaves the document unchanged.
            if (!ok) {
                FocusEditor();
                return;
            }
        }
        ApplyEditAt(place, base, documents::AcceptCssItem(text, caret, item, chosen));
        if (TDataMod::Instance()) TDataMod::Instance()->RestartCodeInsightTimer();
        FocusEditor();
        return;
    }
    // Registered pickers come first, so a kind that has one does not reach the branches below. An
    // empty result means the choice was cancelled, and nothing is written.
    if (const TInsightValuePicker* picker = InsightValuePicker(kind)) {
        if (const std::optional<AnsiString> chosen = (*picker)(currentValue(), this)) writeValue(*chosen, false, item.Separator);
    } else if (kind == "VALUE-SELECT-COLOR") {
        // A colour carried by the entry itself goes before the one in the document.
        foundation::TColor colour = foundation::ColorTextToColor(item.AttributeValue.empty() ? currentValue() : item.AttributeValue);
        const QPoint at = ActiveEditor() ? ActiveEditor()->viewport()->mapToGlobal(QPoint(0, 0)) : QPoint();
        if (foundation::PickColor(at.x(), at.y(), 0, colour)) writeValue(foundation::ColorToHtmlText(colour), false, item.Separator);
    } else if (kind == "VALUE-SELECT-FILE" || kind == "VALUE-SELECT-DOCUMENT" || kind == "VALUE-SELECT-IMAGE") {
        // The dialog starts at the file the attribute links to now.
        const AnsiString start = foundation::ResolveDocLinkToPath(currentValue());
        AnsiString chosen;
        if (kind == "VALUE-SELECT-IMAGE")
            chosen = foundation::OpenImageFileDialog(start, this);
        else if (kind == "VALUE-SELECT-DOCUMENT")
            chosen = foundation::ExecuteOpenDialog(start, "Dokumenty HTML (*.html;*.htm;*.php)|*.html;*.htm;*.php|"
                                                          "Plik tekstowy (*.txt)|*.txt|Arkusz stylów (*.css;*.less;*.scss)|"
                                                          "*.css;*.less;*.scss|Wszystkie pliki|*",
                                                   "Wybierz plik", this);
        else
            chosen = foundation::ExecuteOpenDialog(start, "Wszystkie pliki|*", "Wybierz plik", this);
        if (!chosen.empty()) writeValue(link(chosen), false, item.Separator);
    } else if (kind == "VALUE-CURRENT-DATETIME") {
        const QDateTime now = QDateTime::currentDateTime();
        const foundation::DateTimeParts parts{now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                                              now.time().minute(), now.time().second(), 0};
        writeValue(foundation::DateTimeToIso8601(foundation::EncodeDateTime(parts)), false, item.Separator);
    } else if (kind == "VALUE-CURRENT-LENGTH" || kind == "VALUE-CURRENT-MULTILENGTH") {
        AnsiString value = currentValue();
        if (kind == "VALUE-CURRENT-LENGTH" ? EditLengthValue(value, this) : EditMultiLengthValue(value, this))
            writeValue(value, false, item.Separator);
    } else if (kind == "VALUE-CURRENT-INTEGER") {
        // atoi reads leading digits and gives 0 for anything else: "12px" starts the dialog at 12,
        // an empty value at 0.
        int number = std::atoi(currentValue().c_str());
        if (AskNumber(platform::Utf8ToAnsi("Wartość liczbowa"), platform::Utf8ToAnsi("Wartość liczbowa:"), number, this))
            writeValue(std::to_string(number), false, item.Separator);
    } else if (kind == "VALUE-SELECT-FONTS" || kind == "VALUE-SELECT-CLASS" || kind == "VALUE-SELECT-STYLE" ||
               kind == "VALUE-SELECT-MULTIPLE") {
        // The picker edits the attribute's whole value.
        const TInsightPickers& pickers = InsightPickers();
        AnsiString value = currentValue();
        // Stays false when the picker for the kind is not set, and the attribute is then left
        // alone.
        bool ok = false;
        if (kind == "VALUE-SELECT-FONTS" && pickers.fontFamily) ok = pickers.fontFamily(value, false, 0, this);
        if (kind == "VALUE-SELECT-CLASS" && pickers.classes) ok = pickers.classes(value, item.TagName, this);
        if (kind == "VALUE-SELECT-STYLE" && pickers.style) ok = pickers.style(value, this);
        if (kind == "VALUE-SELECT-MULTIPLE" && pickers.multiple)
            ok = pickers.multiple(value, item.Separator.empty() ? '_' : item.Separator[0], language::SplitLines(item.Choices), this);
        if (ok) writeValue(value, false, "");
    } else if (kind == "VALUE-NEW-CLASS") {
        AnsiString name;
        if (AskText(platform::Utf8ToAnsi("Utwórz nową klasę..."), platform::Utf8ToAnsi("Podaj nazwę nowej klasy"), name, this) &&
            !name.empty() && name.back() != '.') {
            // What stands before the first dot is dropped and further dots become blanks, as a
            // class attribute separates its names: "p.note.big" gives "note.big", then "note big".
            AnsiString written = name.find('.') == AnsiString::npos ? name : name.substr(name.find('.') + 1);
            std::replace(written.begin(), written.end(), '.', ' ');
            writeValue(written, false, item.Separator);
        }
    } else {
        // The remaining kinds need no dialog: the edit is made from the entry alone.
        ApplyEdit(place, documents::AcceptedItemEdit(place.neighbourhood, place.caretIndex, item, js));
    }
    // The quote that ends a value written here is typed over like one the user typed.
    documents::TTypingPlace typing;
    // Set after the edit, so that the assistant sees the text with the new value in it. The
    // script, PHP and style branches have returned before this point.
    typing.Model = place.doc->MemoSource.get();
    documents::TypingAssistant().RememberValueQuote(typing);
    // The pause is counted anew, so that a list for the new caret place can follow the accepted
    // entry.
    if (TDataMod::Instance()) TDataMod::Instance()->RestartCodeInsightTimer();
    FocusEditor();
}

} // namespace app
