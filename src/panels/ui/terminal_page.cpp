#include "panels/ui/terminal_page.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "foundation/text_replace.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "panels/ui/bottom_panel.h"
#include "platform/ansi_text.h"

namespace panels::ui {

namespace {

QPointer<TTerminalPage>& Instance() {
    static QPointer<TTerminalPage> page;
    return page;
}

QString QU(const char* utf8) { return QString::fromUtf8(utf8); }

// A terminal always shows its newest line.
void AppendLines(QPlainTextEdit* memo, const QString& lines) {
    memo->appendPlainText(lines);
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}

// The output area as the runner's target: each piece as lines, the waiting mark as a line
// that grows a dot every second.
class TMemoOutput : public TConsoleOutput {
public:
    explicit TMemoOutput(TTerminalPage& page) : page_(page) {}
    void AddEntry(const AnsiString& text) override {
        if (!page_.MEM_Terminal) return;
        AppendLines(page_.MEM_Terminal, platform::CrLfToLf(platform::AnsiToQStringDecodingRefs(text)));
    }
    void Progress() override {
        QPlainTextEdit* memo = page_.MEM_Terminal;
        if (!memo) return;
        const QString wait = platform::AnsiToQStringDecodingRefs(kWaitText());
        QTextBlock last = memo->document()->lastBlock();
        if (last.text().contains(wait)) {
            QTextCursor cursor(last);
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertText(QStringLiteral("."));
            memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
        } else {
            AppendLines(memo, wait);
        }
    }

private:
    TTerminalPage& page_;
};

const char* const kHelpLines[] = {
    "Terminal Vorlana jest nakładką na Windows cmd.exe i oprócz podstawowej funkcjonalności możliwe jest korzystanie "
    "ze zmiennych programu:",
    "$cd - ścieżka aktualnego katalogu",
    "$dd - ścieżka katalogu aktualnego dokumentu",
    "$df - ścieżka pliku aktualnego dokumentu",
};

} // namespace

AnsiString SavedLocalDocumentPath() {
    documents::TFileObjects& list = documents::FileObjects();
    const int index = list.GetActiveIndex();
    if (index < 0 || !documents::ActiveTextDocument()) return {};
    const AnsiString name = list.GetFileName(index);
    if (name.empty() || name == documents::kUntitledName || foundation::IsRemotePath(name)) return {};
    if (name.front() != '/') return {};
    return name;
}

TTerminalPage::TTerminalPage(QWidget* parent) : QWidget(parent) {
    setObjectName("OBAR_Terminal");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* PNL_Terminal = new QWidget(this);
    PNL_Terminal->setObjectName("PNL_Terminal");
    auto* column = new QVBoxLayout(PNL_Terminal);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MEM_Terminal = new QPlainTextEdit(PNL_Terminal);
    MEM_Terminal->setObjectName("MEM_Terminal");
    MEM_Terminal->setReadOnly(true);
    MEM_Terminal->setFrameShape(QFrame::NoFrame);
    MEM_Terminal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MEM_Terminal->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A long install must not grow the page without end.
    MEM_Terminal->setMaximumBlockCount(20000);
    MEM_Terminal->installEventFilter(this);
    EDT_Terminal = new QLineEdit(PNL_Terminal);
    EDT_Terminal->setObjectName("EDT_Terminal");
    EDT_Terminal->setFrame(false);
    EDT_Terminal->setFixedHeight(24);
    EDT_Terminal->setTextMargins(5, 0, 0, 0);
    EDT_Terminal->setText("> ");
    EDT_Terminal->installEventFilter(this);
    const QFont font = foundation::TerminalFont();
    MEM_Terminal->setFont(font);
    EDT_Terminal->setFont(font);
    column->addWidget(MEM_Terminal, 1);
    column->addWidget(EDT_Terminal);
    layout->addWidget(PNL_Terminal, 1);

    TBToolbar1 = new QToolBar(this);
    TBToolbar1->setObjectName("TBToolbar1");
    TBToolbar1->setOrientation(Qt::Vertical);
    TBToolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    PMNU_TerminalFolder = new QMenu(QU("Ścieżka"), this);
    PMNU_TerminalFolder->setObjectName("PMNU_TerminalFolder");
    PMNU_TerminalFolder->setIcon(QIcon::fromTheme("folder"));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    RAD_TerminalFolderFileList = PMNU_TerminalFolder->addAction(QU("Folder z listy plików"));
    RAD_TerminalFolderFileList->setObjectName("RAD_TerminalFolderFileList");
    RAD_TerminalFolderDocument = PMNU_TerminalFolder->addAction(QU("Folder bieżącego dokumentu"));
    RAD_TerminalFolderDocument->setObjectName("RAD_TerminalFolderDocument");
    for (QAction* item : {RAD_TerminalFolderFileList, RAD_TerminalFolderDocument}) {
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { RAD_TerminalFolderFileListClick(item); });
    }
    (foundation::DownPanelTerminalFolderIsDocumentPath ? RAD_TerminalFolderDocument : RAD_TerminalFolderFileList)
        ->setChecked(true);
    QAction* folderMenu = PMNU_TerminalFolder->menuAction();
    TBToolbar1->addAction(folderMenu);
    if (auto* button = qobject_cast<QToolButton*>(TBToolbar1->widgetForAction(folderMenu)))
        button->setPopupMode(QToolButton::InstantPopup);
    TBItem31 = TBToolbar1->addAction(QIcon::fromTheme("help-browser"), QU("Pomoc"));
    TBItem31->setObjectName("TBItem31");
    TBItem31->setToolTip(QU("Pomoc do zakładki"));
    connect(TBItem31, &QAction::triggered, this, [] { foundation::OpenHelpTopic(215); });
    layout->addWidget(TBToolbar1);

    TerminalFolder.clear();
    Instance() = this;
    ResetTerminalFolder();
}

TTerminalPage::~TTerminalPage() {
    if (Instance() == this) Instance() = nullptr;
}

AnsiString TTerminalPage::Prompt() const { return TerminalFolder + "> "; }

AnsiString TTerminalPage::ReplaceTerminalVariables(const AnsiString& command, const AnsiString& folder,
                                                   const AnsiString& document) {
    // Each value goes in as one quoted word: a path with blanks, ";" or quotes stays a path.
    AnsiString result = command;
    foundation::ReplaceAllText(result, "$cd", ShellQuote(folder));
    const AnsiString documentFolder = document.empty() ? AnsiString() : foundation::FolderOf(document);
    foundation::ReplaceAllText(result, "$dd", document.empty() ? AnsiString("''") : ShellQuote(documentFolder));
    foundation::ReplaceAllText(result, "$df", document.empty() ? AnsiString("''") : ShellQuote(document));
    return result;
}

void TTerminalPage::AddLine(const AnsiString& line) {
    AppendLines(MEM_Terminal, platform::AnsiToQStringDecodingRefs(line));
}

bool TTerminalPage::RunTerminalCommand(const AnsiString& folder, const AnsiString& typed) {
    if (typed.empty()) return false;
    const AnsiString prompt = Prompt();
    AnsiString command = ReplaceTerminalVariables(typed, TerminalFolder, SavedLocalDocumentPath());
    foundation::ReplaceAllExact(command, prompt, "");
    TerminalHistory.insert(TerminalHistory.begin(), command);
    if (command == "cls") {
        MEM_Terminal->clear();
        AddLine(TerminalFolder + "> cls");
        ShowTerminalPrompt();
        return true;
    }
    const bool help = command == "help";
    const AnsiString shellLine = command == "pwd" ? AnsiString("pwd") : command;
    return RunPrepared(folder, command, TConsoleCommand::Shell(shellLine), help);
}

bool TTerminalPage::RunTerminalCommand(const AnsiString& folder, const TConsoleCommand& command) {
    if (command.Empty()) return false;
    const AnsiString display = command.DisplayText();
    TerminalHistory.insert(TerminalHistory.begin(), display);
    return RunPrepared(folder, display, command, false);
}

bool TTerminalPage::RunPrepared(const AnsiString& folder, const AnsiString& echo, const TConsoleCommand& command,
                                bool withHelp) {
    EDT_Terminal->clear();
    EDT_Terminal->setVisible(false);
    // Ctrl+D is read in the output area.
    MEM_Terminal->setFocus();
    AddLine(TerminalFolder + "> " + echo);
    if (withHelp)
        for (const char* line : kHelpLines) AppendLines(MEM_Terminal, QU(line));
    AddLine(AnsiString());
    TMemoOutput output(*this);
    QPointer<TTerminalPage> self(this);
    bool ran = false;
    if (withHelp) {
        // The shell's own help follows the lines above.
        ran = RunConsoleCommand(folder, TConsoleCommand::Shell("help 2>/dev/null || true"), &output, true);
    } else {
        ran = RunConsoleCommand(folder, command, &output, true);
    }
    if (!self) return ran;
    ShowBottomPanelPage(tabTerminal);
    QCoreApplication::processEvents();
    if (self) ShowTerminalPrompt();
    return ran;
}

void TTerminalPage::ResetTerminalFolder() {
    if (ConsoleBusy) return;
    SetTerminalFolder(AnsiString());
    ShowTerminalPrompt();
}

void TTerminalPage::FocusTerminalInput() {
    TDownPanels_Frame* frame = DownPanels();
    if (frame && frame->ActiveTab != tabTerminal) return;
    if (window()->isVisible() && EDT_Terminal->isVisible() && EDT_Terminal->isEnabled()) EDT_Terminal->setFocus();
    EDT_Terminal->setCursorPosition(EDT_Terminal->text().size());
}

void TTerminalPage::ShowTerminalPrompt() {
    EDT_Terminal->setVisible(true);
    EDT_Terminal->setText(platform::AnsiToQStringDecodingRefs(Prompt()));
    if (isVisible()) EDT_Terminal->setFocus();
    EDT_Terminal->deselect();
    EDT_Terminal->setCursorPosition(EDT_Terminal->text().size());
}

void TTerminalPage::RAD_TerminalFolderFileListClick(QAction* item) {
    item->setChecked(true);
    foundation::DownPanelTerminalFolderIsDocumentPath = RAD_TerminalFolderDocument->isChecked();
    foundation::WriteSettingBool("Main", "DownPanelTerminalFolderIsDocumentPath",
                                 foundation::DownPanelTerminalFolderIsDocumentPath);
    SetTerminalFolder(AnsiString());
    ShowTerminalPrompt();
}

void TTerminalPage::HistoryStep(bool older) {
    if (TerminalHistory.empty()) return;
    const int count = static_cast<int>(TerminalHistory.size());
    if (older) {
        if (TerminalHistoryIndex >= count) return;
        const int index = std::max(0, TerminalHistoryIndex);
        EDT_Terminal->setText(platform::AnsiToQStringDecodingRefs(Prompt() + TerminalHistory[index]));
        TerminalHistoryIndex = std::min(index + 1, count - 1);
    } else {
        if (TerminalHistoryIndex < 0) return;
        const int index = std::min(TerminalHistoryIndex, count - 1);
        EDT_Terminal->setText(platform::AnsiToQStringDecodingRefs(Prompt() + TerminalHistory[index]));
        TerminalHistoryIndex = std::max(index - 1, 0);
    }
    EDT_Terminal->setCursorPosition(EDT_Terminal->text().size());
}

bool TTerminalPage::EDT_TerminalKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    const int promptLength = static_cast<int>(platform::AnsiToQStringDecodingRefs(Prompt()).size());
    const int caret = EDT_Terminal->cursorPosition();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        RunTerminalCommand(AnsiString(), platform::QStringToAnsi(EDT_Terminal->text()));
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
        if (caret <= promptLength) {
            EDT_Terminal->deselect();
            EDT_Terminal->setCursorPosition(promptLength);
            return true;
        }
        return key == Qt::Key_Tab;
    case Qt::Key_Left:
    case Qt::Key_Delete:
        return caret == promptLength && !(modifiers & Qt::ShiftModifier);
    case Qt::Key_Up:
        HistoryStep(true);
        return true;
    case Qt::Key_Down:
        HistoryStep(false);
        return true;
    default:
        break;
    }
    if (!text.isEmpty() && text.at(0).isPrint() && caret < promptLength) {
        EDT_Terminal->deselect();
        EDT_Terminal->setCursorPosition(EDT_Terminal->text().size());
        return true;
    }
    return false;
}

bool TTerminalPage::MEM_TerminalKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (key == Qt::Key_D && ctrl && !(modifiers & (Qt::AltModifier | Qt::ShiftModifier))) {
        ConsoleStopRequested = true;
        return true;
    }
    if (EDT_Terminal->isHidden()) return false;
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !ctrl) {
        EDT_Terminal->setFocus();
        EDT_Terminal->deselect();
        EDT_Terminal->setText(EDT_Terminal->text() + QChar('a' + (key - Qt::Key_A)));
        EDT_Terminal->setCursorPosition(EDT_Terminal->text().size());
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        EDT_Terminal->setFocus();
        EDT_Terminal->deselect();
        EDT_Terminal->setCursorPosition(EDT_Terminal->text().size());
        return true;
    }
    return false;
}

bool TTerminalPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == EDT_Terminal) return EDT_TerminalKeyDown(key->key(), key->modifiers(), key->text());
        if (watched == MEM_Terminal) return MEM_TerminalKeyDown(key->key(), key->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

TTerminalPage* TerminalPage() { return Instance(); }

void RegisterTerminalPage() {
    RegisterDownPanelPage(tabTerminal, [](TDownPanels_Frame& frame) -> QWidget* { return new TTerminalPage(&frame); });
}

namespace {

template <typename Command>
bool RunInPage(const AnsiString& folder, const Command& command) {
    ShowBottomPanelPage(tabTerminal);
    TTerminalPage* page = TerminalPage();
    if (!page) return false;
    QCoreApplication::processEvents();
    page = TerminalPage();
    return page && page->RunTerminalCommand(folder, command);
}

} // namespace

bool RunTerminalCommand(const AnsiString& folder, const AnsiString& command) { return RunInPage(folder, command); }
bool RunTerminalCommand(const AnsiString& folder, const TConsoleCommand& command) {
    return RunInPage(folder, command);
}

} // namespace panels::ui
