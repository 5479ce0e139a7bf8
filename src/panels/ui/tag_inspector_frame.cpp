/*
 * Keeps a grid of one tag's attributes, two menus and a small preview in step with the document at
 * the caret. Editor activity starts a timer; when it fires with the panel visible, a snapshot of
 * the active document goes to the inspector, whose answer decides whether the rows are rebuilt,
 * after which the widgets and the preview are refreshed. The inspector's state is the shared
 * centre: menu choices and the lock button write to it, and ShowState copies it back to the
 * buttons. Grid edits reach the preview through callbacks set in InitPanel. The free functions at
 * the end give a grid its value lists and link picker, return focus to the editor and register the
 * panel.
 */
#include "panels/ui/tag_inspector_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/ui/form_translation.h"
#include "app/ui/editor_activity.h"
#include "app/ui/tool_windows.h"
#include "documents/code_insight.h"
#include "documents/document_classes.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/general_routines.h"
#include "documents/insertion.h"
#include "editor/model/linear_offsets.h"
#include "editor/ui/code_editor.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "language/js_scanner.h"
#include "language/lang_text.h"
#include "language/tag_data.h"
#include "app/preview_files.h"
#include "app/preview_pages.h"
#include "foundation/files.h"
#include "foundation/user_data_folder.h"
#include "panels/ui/attribute_grid_frame.h"
#include "panels/ui/inspector_preview.h"
#include "platform/ansi_text.h"

namespace panels::ui {

namespace {

constexpr const char* kToolWindow = "TBT_Inspector";
// Both the reading in InitPanel and the writing in SaveSettings use this section, so renaming it
// would lose the stored group states.
constexpr const char* kSection = "Inspector";

// Captions: set and tag names are program text, the placeholders UTF-8.
QString Caption(const AnsiString& text) {
    if (text == kNoTagSet || text == kNoTag) return app::TranslateFormText(QString::fromUtf8(text.c_str()));
    return platform::AnsiToQString(text);
}

void Warn(const char* text) { foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", text); }

// The result can be null, so callers test it before use, and test MemoSource as well where they
// need the text.
documents::TFileObject* CurrentDocument() {
    documents::TFileObjects& docs = documents::FileObjects();
    return docs.GetDocument(docs.GetActiveIndex());
}

// The MathML page's style sheets beside it in the private folder (errors ignored: the page
// then shows unstyled).
void CopyMathMlStyleSheets() {
    const AnsiString folder = app::PreviewFolder();
    // Besides having no target, an empty folder would make the back() call below undefined.
    if (folder.empty()) return;
    const AnsiString target = folder + (folder.back() == '/' ? "" : "/") + kMathMlStyleFolder + "/";
    std::error_code error;
    // The error_code overload does not throw; if the folder cannot be made, the copies below fail
    // and are swallowed one by one.
    std::filesystem::create_directories(platform::AnsiToNativePath(target), error);
    const AnsiString source = foundation::UserDataFolder + "Settings/Other/mathml-style/";
    for (const char* name : kMathMlStyleSheets) {
        // The try sits inside the loop so that one sheet that fails to copy does not keep the
        // others from being copied.
        try {
            if (foundation::FileExistsSafe(source + name)) foundation::CopyFileContent(source + name, target + name);
        } catch (...) {
        }
    }
}

} // namespace

// Takes one snapshot of the active document for both the caret refresh and the grid's value
// sources. Without a document or its memo source it returns a default-constructed result, so
// callers must look at Open before trusting the other fields.
TInspectedDocument TInspectors_Frame::ReadCurrentDocument() {
    TInspectedDocument out;
    documents::TFileObjects& docs = documents::FileObjects();
    const int index = docs.GetActiveIndex();
    documents::TFileObject* doc = docs.GetDocument(index);
    if (!doc || !doc->MemoSource) return out;
    const documents::TCursorDocument cursor = documents::CursorDocumentOf(*doc);
    out.Open = true;
    out.Visual = doc->IsVisualMode();
    out.FileName = doc->FileName;
    out.Index = index;
    out.Text = documents::TextOf(cursor);
    out.Caret = cursor.Caret;
    out.DocumentSet = docs.GetDocumentLanguage(index);
    // The mask keeps the low seven bits, so a result of 0x83 is stored as 3. UpdateFromCaret
    // passes this value on to QuoteEscapeMode.
    out.Context = documents::GetCursorLanguageOf(cursor, {}, -1) & 0x7F;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    // The selection's start and length cannot index Text directly when it holds CR LF pairs. With
    // "ab\r\ncd" and a selection at offset 3 of length 2, dropping the CR gives "ab\ncd" and the
    // substring "cd"; in the raw text offset 3 would be the line feed.
    if (model.HasSelection()) {
        // Offsets count a line break once.
        AnsiString flat;
        flat.reserve(out.Text.size());
        // A CR is dropped just when a LF follows it; a lone CR stays and counts as one character.
        for (size_t i = 0; i < out.Text.size(); ++i)
            if (!(out.Text[i] == '\r' && i + 1 < out.Text.size() && out.Text[i + 1] == '\n')) flat += out.Text[i];
        // A negative start is raised to 0 before the cast, which would otherwise turn it into a
        // huge unsigned offset.
        const size_t start = static_cast<size_t>(std::max<int64_t>(0, editor::GetSelStart(model)));
        // substr throws when the start lies past the end, hence the test; a length that runs over
        // the end is simply cut there.
        if (start < flat.size()) out.Selection = flat.substr(start, static_cast<size_t>(editor::GetSelLength(model)));
    }
    return out;
}

// Builds the widgets first and calls InitPanel last, because that step uses the grid frame, the
// preview and the timer created here.
TInspectors_Frame::TInspectors_Frame(QWidget* parent) : QWidget(parent) {
    setObjectName("TInspectors_Frame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TBToolbar2 = new QToolBar(this);
    TBToolbar2->setObjectName("TBToolbar2");
    TBToolbar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BTN_LockGroup = TBToolbar2->addAction(QString::fromUtf8("Zablokuj zmianę grupy"));
    BTN_LockGroup->setObjectName("BTN_LockGroup");
    BTN_LockGroup->setCheckable(true);
    BTN_LockGroup->setToolTip(QString::fromUtf8("Zablokowanie automatycznej zmiany grupy"));
    BTN_LockGroup->setIconText(QString::fromUtf8("Blokuj"));
    PMNU_TagsGroup = new QToolButton(this);
    PMNU_TagsGroup->setObjectName("PMNU_TagsGroup");
    PMNU_TagsGroup->setPopupMode(QToolButton::InstantPopup);
    PMNU_TagsGroup->setMenu(new QMenu(PMNU_TagsGroup));
    TBToolbar2->addWidget(PMNU_TagsGroup);
    PMNU_Tag_Name = new QToolButton(this);
    PMNU_Tag_Name->setObjectName("PMNU_Tag_Name");
    PMNU_Tag_Name->setPopupMode(QToolButton::InstantPopup);
    PMNU_Tag_Name->setMenu(new QMenu(PMNU_Tag_Name));
    TBToolbar2->addWidget(PMNU_Tag_Name);
    BTN_InsertTag = TBToolbar2->addAction(QString::fromUtf8("Wstaw znacznik z inspektora"));
    BTN_InsertTag->setObjectName("BTN_InsertTag");
    BTN_InsertTag->setToolTip(QString::fromUtf8("Wstawienie wybranego i określonego znacznika z inspektora"));
    BTN_InsertTag->setIconText(QString::fromUtf8("Wstaw"));
    QAction* help = TBToolbar2->addAction(QString::fromUtf8("Pomoc"));
    help->setObjectName("TBItem1");
    help->setToolTip(QString::fromUtf8("Pomoc do inspektora znaczników"));
    help->setIconText(QStringLiteral("?"));
    connect(help, &QAction::triggered, this, [] { foundation::OpenHelpTopic(550); });
    layout->addWidget(TBToolbar2);

    SPL_Prev = new QSplitter(Qt::Vertical, this);
    SPL_Prev->setObjectName("SPL_Prev");
    SPL_Prev->setHandleWidth(9);
    SPL_Prev->setChildrenCollapsible(false);
    TagInspFrame = new TTagInsp_Frame(Inspector.Grid, SPL_Prev);
    TagInspFrame->INSP_Tag->setToolTip(QString::fromUtf8("Inspektor znacznika"));
    SPL_Prev->addWidget(TagInspFrame);
    PNL_Preview = new TInspectorPreview(SPL_Prev);
    BTN_LikeStylesheets = new QToolButton(PNL_Preview);
    BTN_LikeStylesheets->setObjectName("BTN_LikeStylesheets");
    BTN_LikeStylesheets->setCheckable(true);
    BTN_LikeStylesheets->setText(QStringLiteral("CSS"));
    BTN_LikeStylesheets->setToolTip(QString::fromUtf8("Podgląd z użyciem arkuszy stylów z bieżącego dokumentu"));
    PNL_Preview->Row->addWidget(BTN_LikeStylesheets, 0, Qt::AlignTop);
    SPL_Prev->addWidget(PNL_Preview);
    // Extra height goes to the grid, while the preview keeps about the height set below until the
    // user drags the handle.
    SPL_Prev->setStretchFactor(0, 1);
    SPL_Prev->setStretchFactor(1, 0);
    SPL_Prev->setSizes({300, 82});
    layout->addWidget(SPL_Prev, 1);
    connect(BTN_LikeStylesheets, &QToolButton::toggled, this, [this] { UpdatePreview(); });

    Timer_Inspector_Html = new QTimer(this);
    Timer_Inspector_Html->setObjectName("Timer_Inspector_Html");
    // Starting a running QTimer begins its interval again, so during steady typing the refresh
    // waits until half a second has passed since the last activity.
    Timer_Inspector_Html->setInterval(500);
    // While the panel cannot be seen the timer keeps running, so the refresh comes as
    // soon as it is shown.
    connect(Timer_Inspector_Html, &QTimer::timeout, this, [this] {
        if (!isVisible()) return;
        Timer_Inspector_Html->stop();
        UpdateFromCaret();
    });

    // The flag is set before the refresh so that the inspector sees the new value. Unlocking
    // catches up with the caret at once; locking leaves the contents alone. ShowState is called
    // here too because UpdateFromCaret is skipped on locking and returns early while the panel is
    // hidden.
    connect(BTN_LockGroup, &QAction::toggled, this, [this](bool locked) {
        Inspector.State.Locked = locked;
        if (!locked) UpdateFromCaret();
        ShowState();
    });
    // Both menus are filled on opening, so their entries and check marks follow the state of that
    // moment.
    connect(PMNU_TagsGroup->menu(), &QMenu::aboutToShow, this, [this] { FillTagSetMenu(); });
    connect(PMNU_Tag_Name->menu(), &QMenu::aboutToShow, this, [this] { FillTagMenu(); });
    connect(BTN_InsertTag, &QAction::triggered, this, [this] { BTN_InsertTagClick(); });
    // When the user enters the grid with a refresh still pending, it is done now. Otherwise the
    // timer could fire a moment later and replace the rows under the user's hands.
    TagInspFrame->OnGridEnter = [this] {
        if (Timer_Inspector_Html->isActive()) {
            Timer_Inspector_Html->stop();
            UpdateFromCaret();
        }
    };
    InitPanel();
}

// The listener goes first, since its callback captures this frame and starts its timer. Errors
// from saving are swallowed because an exception leaving a destructor would end the program.
TInspectors_Frame::~TInspectors_Frame() {
    app::RemoveEditorActivityListener(listener_);
    try {
        SaveSettings();
    } catch (...) {
    }
}

void TInspectors_Frame::InitPanel() {
    TAttributeGrid& grid = Inspector.Grid;
    grid.ExpandedAttrs = foundation::ReadSettingBool(kSection, "Expanded_Attrs", true);
    grid.ExpandedEvents = foundation::ReadSettingBool(kSection, "Expanded_Events", false);
    grid.ExpandedOther = foundation::ReadSettingBool(kSection, "Expanded_Other", true);

    // The model is looked up at the time of the call rather than stored, so it follows a change of
    // active document. Null means there is no document to work on, or that it is in visual mode.
    Inspector.Model = [] {
        documents::TFileObject* doc = CurrentDocument();
        return doc && !doc->IsVisualMode() ? doc->MemoSource.get() : nullptr;
    };
    Inspector.OnEditing = [](bool editing) { app::InspectorEditing = editing; };
    // The panel outlives changes of document and caret, so its sources read the document afresh on
    // each question instead of caching it.
    Inspector.Sources = CurrentDocumentGridSources(false);
    TagInspFrame->EventFunctions = [this] { return Inspector.Sources.JsFunctions(); };
    TagInspFrame->OnEscape = [this] { FocusDocumentEditor(this); };
    TagInspFrame->PickLink = [this](const AnsiString& current, bool image) { return PickLinkForRow(current, image, this); };
    Inspector.OnChanged = [this] { UpdatePreview(); };
    listener_ = app::AddEditorActivityListener([this] { Timer_Inspector_Html->start(); });
    PNL_Preview->EnsurePreviewBrowser();

    // With no document open, the default document language stands in as the set shown before the
    // first refresh.
    Inspector.State.SetCaption = documents::FileObjects().GetDocument(documents::FileObjects().GetActiveIndex())
                                     ? documents::FileObjects().GetDocumentLanguage(documents::FileObjects().GetActiveIndex())
                                     : AnsiString(foundation::DefaultDocsLanguage);
    ShowState();
    // The first fill goes through the timer as well, so it waits until the panel has become
    // visible.
    Timer_Inspector_Html->start();
}

// The group states are saved from the frame before the three flags are read from the grid. The
// keys must match those read in InitPanel.
void TInspectors_Frame::SaveSettings() {
    TagInspFrame->SaveGroupStates();
    const TAttributeGrid& grid = Inspector.Grid;
    foundation::WriteSettingBool(kSection, "Expanded_Attrs", grid.ExpandedAttrs);
    foundation::WriteSettingBool(kSection, "Expanded_Events", grid.ExpandedEvents);
    foundation::WriteSettingBool(kSection, "Expanded_Other", grid.ExpandedOther);
}

void TInspectors_Frame::UpdateFromCaret() {
    if (!isVisible()) return;
    const TInspectedDocument doc = ReadCurrentDocument();
    // The grid's letter case and escaping follow the document at the caret.
    const AnsiString sample = documents::FormatTagText("a", true);
    Inspector.UpperCaseTags = sample == "A";
    // With no document open the context holds nothing useful, so the previous escaping mode is
    // kept.
    if (doc.Open) Inspector.JsEscaped = documents::QuoteEscapeMode(doc.Context) == 1;
    TagInspFrame->SaveGroupStates();
    const TInspectorRefresh result = Inspector.UpdateFromCaret(doc);
    // Rows are rebuilt just for these three results; after another result the grid keeps its
    // present rows. The buttons and preview are refreshed either way.
    if (result == TInspectorRefresh::LoadedTag || result == TInspectorRefresh::LoadedChooser ||
        result == TInspectorRefresh::Cleared)
        TagInspFrame->ShowRows();
    ShowState();
    UpdatePreview();
}

// Called after a caret refresh, a grid change or a toggle of the CSS button. The document's styles
// and file name are gathered just while that button is checked; otherwise both stay empty.
void TInspectors_Frame::UpdatePreview() {
    if (!PNL_Preview->CanShow()) return;
    AnsiString head, documentFile;
    if (BTN_LikeStylesheets->isChecked())
        if (documents::TFileObject* doc = CurrentDocument(); doc && doc->MemoSource) {
            head = app::StylePreviewHead(doc->MemoSource->LineStore().GetTextStr());
            documentFile = doc->FileName;
        }
    const TTagPreviewPage page = Inspector.BuildPreviewPage(head);
    // A message page is shown by itself, without the document's file name and without copying
    // style sheets.
    if (page.Message) {
        PreviewPath = PNL_Preview->ShowPage("tag_prev.htm", page.Page);
        return;
    }
    // The sheets must be in the folder before the XML page is shown, because the page looks for
    // them beside itself.
    if (page.Xml) CopyMathMlStyleSheets();
    PreviewPath = PNL_Preview->ShowPage(page.Xml ? "tag_prev.xml" : "tag_prev.htm", page.Page, page.Xml ? "" : documentFile);
}

// The one place that copies the inspector's state to the buttons, so code that changes State has
// to call it afterwards. The lock disables the set menu alone; a tag can still be chosen from the
// current set.
void TInspectors_Frame::ShowState() {
    const TTagInspectorState& s = Inspector.State;
    TagInspFrame->SetGridEnabled(s.GridEnabled);
    PMNU_TagsGroup->setEnabled(s.MenusEnabled && !s.Locked);
    PMNU_Tag_Name->setEnabled(s.MenusEnabled);
    BTN_InsertTag->setEnabled(s.MenusEnabled);
    PMNU_TagsGroup->setText(Caption(s.SetCaption));
    PMNU_TagsGroup->setToolTip(Caption(s.SetCaption));
    PMNU_Tag_Name->setText(Caption(s.TagCaption));
    PMNU_Tag_Name->setToolTip(Caption(s.TagCaption));
}

void TInspectors_Frame::FillTagSetMenu() {
    QMenu* menu = PMNU_TagsGroup->menu();
    menu->clear();
    auto* group = new QActionGroup(menu);
    for (const AnsiString& name : TTagInspector::TagSetNames()) {
        QAction* item = menu->addAction(platform::AnsiToQString(name));
        item->setCheckable(true);
        item->setChecked(name == Inspector.State.SetCaption);
        group->addAction(item);
        // The name is captured by copy because the click comes after the loop has ended.
        connect(item, &QAction::triggered, this, [this, name] {
            // The flag is up just for the refresh below, which lets the inspector tell the user's
            // choice from a set found at the caret. It must be lowered afterwards, or later caret
            // moves would count as choices too.
            Inspector.State.SetChosenByUser = true;
            Inspector.State.SetCaption = name;
            // The former tag belonged to the previous set, so the choice starts again with no tag.
            Inspector.State.TagCaption = kNoTag;
            if (PMNU_Tag_Name->isEnabled()) UpdateFromCaret();
            Inspector.State.SetChosenByUser = false;
            ShowState();
        });
    }
}

void TInspectors_Frame::FillTagMenu() {
    QMenu* menu = PMNU_Tag_Name->menu();
    menu->clear();
    auto* group = new QActionGroup(menu);
    for (const AnsiString& name : Inspector.TagNames()) {
        QAction* item = menu->addAction(platform::AnsiToQString(name));
        item->setCheckable(true);
        item->setChecked(name == Inspector.State.TagCaption);
        group->addAction(item);
        // Choosing a tag leaves the set and SetChosenByUser untouched; the refresh then works from
        // the new caption.
        connect(item, &QAction::triggered, this, [this, name] {
            Inspector.State.TagCaption = name;
            if (PMNU_Tag_Name->isEnabled()) UpdateFromCaret();
            ShowState();
        });
    }
}

void TInspectors_Frame::BTN_InsertTagClick() {
    if (!CurrentDocument() || !CurrentDocument()->MemoSource) {
        Warn("Musisz najpierw otworzyć dokument!");
        return;
    }
    AnsiString before, after, message;
    const bool upper = documents::FormatTagText("a", true) == "A";
    // On failure the message says why and nothing is inserted; on success the two parts go into
    // the active document together.
    if (!Inspector.BuildInsertedTag(upper, before, after, message)) {
        Warn(message.c_str());
        return;
    }
    documents::InsertIntoActiveDoc(before, after);
}

void FocusDocumentEditor(QWidget* panel) {
    if (!CurrentDocument()) return;
    // The search covers the panel's own top-level window and stops at the first visible editor, so
    // editors that are hidden at the moment are passed over.
    for (editor::TDcVorMemo* memo : panel->window()->findChildren<editor::TDcVorMemo*>())
        if (memo->isVisible()) {
            memo->setFocus();
            return;
        }
}

void RegisterTagInspector() {
    app::TPanelFactory factory;
    factory.create = [](QWidget* parent) -> QWidget* { return new TInspectors_Frame(parent); };
    // The cast relies on create above, which makes frames of exactly this type. Focus goes to the
    // grid rather than to the frame around it.
    factory.focusTarget = [](QWidget* frame) -> QWidget* {
        return static_cast<TInspectors_Frame*>(frame)->TagInspFrame->INSP_Tag;
    };
    app::RegisterPanel(kToolWindow, std::move(factory));
}

TAttrGridSources CurrentDocumentGridSources(bool readOnce) {
    // Read once: the document as it stood at the first question, for a grid filled at once.
    auto cached = std::make_shared<std::optional<TInspectedDocument>>();
    auto read = [cached, readOnce]() -> TInspectedDocument {
        if (!readOnce) return TInspectors_Frame::ReadCurrentDocument();
        if (!*cached) *cached = TInspectors_Frame::ReadCurrentDocument();
        return **cached;
    };
    TAttrGridSources sources;
    sources.ValueList = [read](std::string_view tagName, const language::TTagDataTagAttr& attr, std::vector<AnsiString>& list) {
        // One read serves the whole list, so text, caret and file name come from the same moment.
        const TInspectedDocument doc = read();
        documents::TInsightContext context;
        context.DocumentSet = doc.DocumentSet;
        context.DocumentText = doc.Text;
        context.DocumentCaret = doc.Caret;
        context.UpperCaseTags = !documents::UseLowerCaseTags(doc.DocumentSet, -1);
        // Classes and font families are gathered just for the value types that use them, 3 and 7,
        // which spares other attributes a scan of the document or the font database.
        if (attr.ValueType == 3) documents::CollectDocumentClasses(doc.Text, doc.FileName, tagName, context.Classes);
        if (attr.ValueType == 7)
            for (const QString& family : QFontDatabase::families()) context.Fonts.push_back(platform::QStringToAnsi(family));
        documents::FillAttributeValueList(tagName, attr, context, list);
    };
    sources.Ids = [read] {
        std::vector<AnsiString> ids;
        documents::CollectAttributeValues(read().Text, "", "id", ids);
        language::SortIgnoreCase(ids);
        // std::unique removes equal neighbours only, which is why the sort comes first. Its
        // comparison is exact, so "Top" and "top" both stay in the list.
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    };
    sources.JsFunctions = [read] {
        std::vector<AnsiString> out;
        language::TJsScanner scanner;
        scanner.Scan(read().Text);
        // A function named "add" with arguments "a, b" is offered as "add(a, b)".
        for (const language::TJsFunction& f : scanner.Functions) out.push_back(f.Name + "(" + f.Arguments + ")");
        return out;
    };
    return sources;
}

// An empty result means nothing was chosen, so callers must not take it as a new link. The image
// dialog starts from the current link's path; the general one starts in the active document's
// folder and ignores the current value.
AnsiString PickLinkForRow(const AnsiString& current, bool image, QWidget* owner) {
    AnsiString chosen;
    if (image) {
        chosen = foundation::OpenImageFileDialog(foundation::ResolveDocLinkToPath(current), owner);
    } else {
        chosen = foundation::ExecuteOpenDialog(
            foundation::GetActiveDocFolder(),
            "Dokumenty HTML (*.html;*.htm;*.php)|*.html;*.htm;*.php|Plik tekstowy (*.txt)|*.txt|"
            "Arkusz stylów (*.css;*.less;*.scss)|*.css;*.less;*.scss|Wszystkie pliki|*",
            "Otwórz", owner);
    }
    return chosen.empty() ? AnsiString() : foundation::MakeLinkFromPath(chosen, false);
}

} // namespace panels::ui
