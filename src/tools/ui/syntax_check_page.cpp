#include "tools/ui/syntax_check_page.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

#include "app/interface_language.h"
#include "app/ui/main_window.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "foundation/global_options.h"
#include "foundation/remote_url.h"
#include "foundation/ui/progress_window.h"
#include "foundation/ui/file_dialogs.h"
#include "language/lang_text.h"
#include "panels/ui/bottom_panel.h"
#include "panels/ui/help_page.h"
#include "platform/ui/modal_runner.h"
#include "tools/ui/online_settings_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace tools::ui {

namespace {

using documents::Txt;

QString SyntaxCheckPageQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
QString SyntaxCheckPageQU(const char* utf8) { return QString::fromUtf8(utf8); }

// Where a row's hidden parts live: the column, the length and the document's name.
constexpr int kColumnRole = Qt::UserRole;
constexpr int kLengthRole = Qt::UserRole + 1;
constexpr int kDocumentRole = Qt::UserRole + 2;
constexpr int kKindRole = Qt::UserRole + 3;
constexpr char kIndexMark = '\x02';

QPointer<TSyntaxCheckPage>& Page() {
    static QPointer<TSyntaxCheckPage> page;
    return page;
}

TSyntaxCheckProjects& Projects() {
    static TSyntaxCheckProjects projects;
    return projects;
}

// Line numbers sort as numbers, the icon column by kind; "n/d" sorts by its text.
class TSyntaxRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 0) return data(0, kKindRole).toInt() < other.data(0, kKindRole).toInt();
        if (column == 3) {
            bool a = false, b = false;
            const int x = text(3).toInt(&a), y = other.text(3).toInt(&b);
            if (a && b) return x < y;
        }
        return text(column) < other.text(column);
    }
};

AnsiString NowText() {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return platform::QStringToAnsi(locale.toString(now.date(), QLocale::ShortFormat) + ' ' +
                                   locale.toString(now.time(), QLocale::LongFormat));
}

const char* const kDocumentActions[] = {
    "ACT_SyntaxCheck_CurrentDocument_Tags", "ACT_SyntaxCheck_CurrentDocument_Css",
    "ACT_SyntaxCheck_CurrentDocument_TagsAndCss", "ACT_SyntaxCheck_CurrentDocument_TagsW3C",
    "ACT_SyntaxCheck_CurrentDocument_CSSW3C", "ACT_SyntaxCheck_CurrentDocument_BrowserCompatibility",
};
const char* const kProjectActions[] = {
    "ACT_SyntaxCheck_CurrentProject_Tags",
    "ACT_SyntaxCheck_CurrentProject_Css",
    "ACT_SyntaxCheck_CurrentProject_TagsAndCss",
    "ACT_SyntaxCheck_CurrentProject_BrowserCompatibility",
};
const char* const kLevels[] = {"CSS1", "CSS2", "CSS21", "CSS3", "CSSm1", "CSStv1"};

bool IsProjectAction(const std::string& action) { return action.find("_CurrentProject_") != std::string::npos; }

// The level the plain commands check against: a level, or none for -1.
void ApplyLevelSetting(TSyntaxChecker& c) {
    const int level = foundation::CSS_DEF_Compatibility;
    if (level >= 0 && level < 6) {
        c.CssStandard = true;
        c.CssLevel = kLevels[level];
    } else {
        c.CssStandard = false;  // the level of an earlier check stays for the name rules
    }
}

// A text of the syntax checks in the interface language.
AnsiString TrA(const char* utf8) { return platform::QStringToAnsi(app::TrText("TSyntaxChecker", utf8)); }

// Refusals of the document commands; false when the command must stop. With byPreview the
// command may check the document's preview document instead (a local one must be of a kind
// the check reads, and the document saved first; a web address is checked as it comes).
bool DocumentCanBeChecked(const std::string& action = {}, bool byPreview = false) {
    documents::TFileObjects& docs = documents::FileObjects();
    const int index = docs.GetActiveIndex();
    documents::TFileObject* doc = docs.GetDocument(index);
    if (!doc) return false;
    const bool tagsOnline = action == "ACT_SyntaxCheck_CurrentDocument_TagsW3C";
    const bool cssOnline = action == "ACT_SyntaxCheck_CurrentDocument_CSSW3C";
    const char* refusal = nullptr;
    if (byPreview && foundation::SyntaxCheck_CheckUsingPreviewDocument) {
        const AnsiString preview = PreparePreviewForCheck(docs, index);
        if (preview.empty()) return false;
        if (ChecksByPreview(doc->FileName, preview)) {
            if (foundation::IsRemotePath(preview)) return true;
            const int kind = documents::GetFileKind(preview);
            if (doc->FileName == documents::kUntitledName || docs.IsModified(index))
                refusal = "Przed skorzystaniem z funkcji weryfikacji składni, proszę zapisać dokument na dysku!";
            else if (tagsOnline && kind != 0)
                refusal = "Dokument podglądu dla bieżącego dokumentu nie jest dokumentem znacznikowym! Proszę skorzystać z "
                          "innej funkcji weryfikacji składni.";
            else if (cssOnline && kind > 1)
                refusal = "Dokument podglądu dla bieżącego dokumentu nie jest dokumentem znacznikowym ani arkuszem CSS! "
                          "Proszę skorzystać z innej funkcji weryfikacji składni.";
            else if (!tagsOnline && !cssOnline && kind >= 2)
                refusal = "Dokument podglądu dla bieżącego dokumentu nie jest dokumentem HTML ani arkuszem stylów CSS!";
            if (!refusal) return true;
            documents::ShowMessage(documents::TMessageKind::Warning, TrA("Uwaga!"), TrA(refusal));
            return false;
        }
    }
    const int kind = documents::GetActiveDocumentKind();
    if (tagsOnline && kind != 0)
        refusal = "Bieżący dokument nie jest dokumentem znacznikowym! Proszę skorzystać z innej funkcji weryfikacji składni.";
    else if (cssOnline && kind > 1)
        refusal = "Bieżący dokument nie jest dokumentem znacznikowym ani arkuszem CSS! Proszę skorzystać z innej funkcji "
                  "weryfikacji składni.";
    else if (!tagsOnline && !cssOnline && kind >= 2)
        refusal = "Bieżący dokument nie jest dokumentem HTML ani arkuszem stylów CSS!";
    else if ((tagsOnline || cssOnline) && (doc->FileName == documents::kUntitledName || docs.IsModified(index)))
        refusal = "Przed skorzystaniem z funkcji weryfikacji składni online, proszę zapisać dokument na dysku!";
    if (refusal) {
        documents::ShowMessage(documents::TMessageKind::Warning, TrA("Uwaga!"), TrA(refusal));
        return false;
    }
    return true;
}

AnsiString ActiveProjectOrTell() {
    const AnsiString name = Projects().activeProject ? Projects().activeProject() : AnsiString();
    if (name.empty())
        documents::ShowMessage(documents::TMessageKind::Information, Txt("Informacja"),
                               Txt("Aby wykonać tę operację, należy najpierw uaktywnić wybrany projekt!"));
    return name;
}

// Runs the check the settings name and shows its outcome.
void RunAndShow(bool project, const AnsiString& projectName) {
    TSyntaxChecker& c = MainSyntaxChecker();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    bool completed = true;
    if (project) {
        app::TMainFormx* window = panels::ui::DownPanelsWindow();
        foundation::TBusyDlg busy(window);
        busy.SetLine1(SyntaxCheckPageQ(language::FormatText(Txt("Weryfikacja projektu \"%s\"..."), {projectName})));
        busy.SetLine2(SyntaxCheckPageQU("(wyszukiwanie składników projektu)"));
        busy.SetAutoProgress(true);
        busy.show();
        completed = c.CheckProject(projectName, Projects().hooks, [&busy](int percent, const AnsiString& file) {
            if (!file.empty()) {
                busy.SetAutoProgress(false);
                busy.SetLine2(SyntaxCheckPageQ(file));
                busy.SetProgress(percent);
            }
            QApplication::processEvents();
            return busy.StopRequested();
        });
        busy.hide();
    } else {
        documents::TFileObjects& docs = documents::FileObjects();
        c.CheckDocument(docs.GetActiveIndex());
    }
    QApplication::restoreOverrideCursor();
    if (!c.Messages.empty()) {
        panels::ui::ShowBottomPanelPage(panels::ui::tabSyntax);
        if (TSyntaxCheckPage* page = SyntaxCheckPage()) page->ShowSyntaxMessages(c);
    } else if (TSyntaxCheckPage* page = SyntaxCheckPage()) {
        page->ShowSyntaxMessages(c);
    }
    if (!completed)
        documents::ShowMessage(documents::TMessageKind::Information, Txt("Informacja"),
                               Txt("Sprawdzanie składni zostało przerwane. Lista zawiera komunikaty znalezione do tej "
                                   "chwili."));
    else if (c.Messages.empty())
        documents::ShowMessage(documents::TMessageKind::Information, Txt("Informacja"),
                               Txt("Dokument poprawnie zweryfikowany. Nie zawiera błędów!"));
}

} // namespace

TSyntaxChecker& MainSyntaxChecker() {
    static TSyntaxChecker checker;
    return checker;
}

TSyntaxCheckPage* SyntaxCheckPage() { return Page(); }
void SetSyntaxCheckProjects(TSyntaxCheckProjects projects) { Projects() = std::move(projects); }

// ---- the page ----

TSyntaxCheckPage::TSyntaxCheckPage(QWidget* parent) : QWidget(parent) {
    setObjectName("OBAR_SyntaxCheck");
    Page() = this;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    LST_SyntaxCheck = new QTreeWidget(this);
    LST_SyntaxCheck->setObjectName("LST_SyntaxCheck");
    LST_SyntaxCheck->setRootIsDecorated(false);
    LST_SyntaxCheck->setSelectionMode(QAbstractItemView::SingleSelection);
    LST_SyntaxCheck->setSelectionBehavior(QAbstractItemView::SelectRows);
    LST_SyntaxCheck->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LST_SyntaxCheck->setToolTip(SyntaxCheckPageQU("Wyniki sprawdzania poprawności składni dokumentu"));
    LST_SyntaxCheck->setHeaderLabels({QString(), SyntaxCheckPageQU("Komunikat weryfikacji składni"), SyntaxCheckPageQU("Nazwa pliku"), SyntaxCheckPageQU("Numer linii")});
    LST_SyntaxCheck->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    LST_SyntaxCheck->header()->resizeSection(0, 23);
    LST_SyntaxCheck->header()->resizeSection(1, 600);
    LST_SyntaxCheck->header()->resizeSection(2, 160);
    LST_SyntaxCheck->header()->setMinimumSectionSize(23);
    LST_SyntaxCheck->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    LST_SyntaxCheck->setSortingEnabled(true);
    LST_SyntaxCheck->sortByColumn(-1, Qt::AscendingOrder);
    LST_SyntaxCheck->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LST_SyntaxCheck, &QTreeWidget::itemDoubleClicked, this, [this] { LST_SyntaxCheckDblClick(); });
    row->addWidget(LST_SyntaxCheck, 1);

    TBT_SyntaxCheck = new QToolBar(this);
    TBT_SyntaxCheck->setObjectName("TBT_SyntaxCheck");
    TBT_SyntaxCheck->setOrientation(Qt::Vertical);
    TBT_SyntaxCheck->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto item = [this](const char* name, const char* caption, const char* hint) {
        QAction* a = TBT_SyntaxCheck->addAction(SyntaxCheckPageQU(caption));
        a->setObjectName(name);
        a->setToolTip(SyntaxCheckPageQU(hint));
        return a;
    };
    documentMenu_ = new QMenu(this);
    projectMenu_ = new QMenu(this);
    BTN_SyntaxCheck_CurrentDocument =
        item("BTN_SyntaxCheck_CurrentDocument", "Sprawdź składnię dokumentu", "Sprawdzenie składni bieżącego dokumentu");
    BTN_SyntaxCheck_CurrentDocument->setMenu(documentMenu_);
    BTN_SyntaxCheck_CurrentProject =
        item("BTN_SyntaxCheck_CurrentProject", "Sprawdź składnię projektu", "Sprawdzenie składni bieżącego projektu");
    BTN_SyntaxCheck_CurrentProject->setMenu(projectMenu_);
    for (QAction* a : {BTN_SyntaxCheck_CurrentDocument, BTN_SyntaxCheck_CurrentProject}) {
        if (auto* button = qobject_cast<QToolButton*>(TBT_SyntaxCheck->widgetForAction(a)))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    connect(documentMenu_, &QMenu::aboutToShow, this, [this] { FillCheckMenus(); });
    connect(projectMenu_, &QMenu::aboutToShow, this, [this] { FillCheckMenus(); });
    TBT_SyntaxCheck->addSeparator();
    BTN_SyntaxCheck_ReportSave_HTML = item("BTN_SyntaxCheck_ReportSave_HTML", "Eksport do HTML",
                                           "Eksportuj raport z weryfikacji składni do pliku HTML");
    BTN_SyntaxCheck_ReportSave_TXT = item("BTN_SyntaxCheck_ReportSave_TXT", "Eksport do TXT",
                                          "Eksportuj raport z weryfikacji składni do pliku TXT");
    connect(BTN_SyntaxCheck_ReportSave_HTML, &QAction::triggered, this, [this] { SaveReport(1); });
    connect(BTN_SyntaxCheck_ReportSave_TXT, &QAction::triggered, this, [this] { SaveReport(2); });
    row->addWidget(TBT_SyntaxCheck);

    PMNU_ValidatePopup = new QMenu(this);
    PMNU_ValidatePopup->setObjectName("PMNU_ValidatePopup");
    PMNU_Validate_Remove = PMNU_ValidatePopup->addAction(SyntaxCheckPageQU("Usuń z widoku wszystkie błędy tego typu"), this,
                                                         [this] { PMNU_Validate_RemoveClick(); });
    PMNU_Validate_Remove->setObjectName("PMNU_Validate_Remove");
    PMNU_Validate_Remove->setToolTip(SyntaxCheckPageQU("Kliknięcie tego polecenia usuwa wszystkie błędy, które są takie same jak wybrany"));
    connect(LST_SyntaxCheck, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PMNU_Validate_Remove->setEnabled(LST_SyntaxCheck->currentItem() != nullptr &&
                                         LST_SyntaxCheck->currentItem()->isSelected());
        PMNU_ValidatePopup->popup(LST_SyntaxCheck->viewport()->mapToGlobal(at));
    });
    FillCheckMenus();
}

// The drop-downs show the main window's own check commands.
void TSyntaxCheckPage::FillCheckMenus() {
    app::TMainFormx* window = panels::ui::DownPanelsWindow();
    if (!window) return;
    documentMenu_->clear();
    projectMenu_->clear();
    for (const char* name : kDocumentActions)
        if (QAction* a = window->Action(name)) documentMenu_->addAction(a);
    QMenu* docLevels = documentMenu_->addMenu(SyntaxCheckPageQU("Sprawdź zgodność ze standardem CSS"));
    QMenu* projectLevels = nullptr;
    for (const char* name : kProjectActions)
        if (QAction* a = window->Action(name)) projectMenu_->addAction(a);
    projectLevels = projectMenu_->addMenu(SyntaxCheckPageQU("Sprawdź zgodność ze standardem CSS"));
    for (const char* level : kLevels) {
        if (QAction* a = window->Action(std::string("ACT_SyntaxCheck_CurrentDocument_Standard_") + level))
            docLevels->addAction(a);
        if (QAction* a = window->Action(std::string("ACT_SyntaxCheck_CurrentProject_Standard_") + level))
            projectLevels->addAction(a);
    }
}

void TSyntaxCheckPage::ShowSyntaxMessages(const TSyntaxChecker& checker) {
    LST_SyntaxCheck->setUpdatesEnabled(false);
    LST_SyntaxCheck->setSortingEnabled(false);
    LST_SyntaxCheck->clear();
    static const char* const prefixes[] = {"Błąd: %s", "Ostrzeżenie: %s", "Sugestia: %s", "Niezgodność: %s"};
    static const char* const icons[] = {"dialog-error", "dialog-warning", "dialog-information", "dialog-information"};
    const size_t n = checker.Messages.size();
    for (size_t k = 0; k < n; ++k) {
        const TSyntaxCheckerMessage& m = checker.Messages[foundation::SyntaxCheck_RevertResults ? n - 1 - k : k];
        const int kind = m.Kind < 4 ? m.Kind : 0;
        auto* it = new TSyntaxRow(LST_SyntaxCheck);
        it->setIcon(0, QIcon::fromTheme(icons[kind]));
        it->setData(0, kKindRole, kind);
        it->setText(1, SyntaxCheckPageQ(language::FormatText(Txt(prefixes[kind]), {m.Text})));
        it->setText(2, SyntaxCheckPageQ(m.DisplayName));
        it->setText(3, m.Line < 0 ? SyntaxCheckPageQU("n/d") : QString::number(m.Line));
        it->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        it->setData(0, kColumnRole, m.Column);
        it->setData(0, kLengthRole, m.Length);
        AnsiString document = m.FileName;
        if (document == documents::kUntitledName) document += kIndexMark + std::to_string(m.DocIndex);
        it->setData(0, kDocumentRole, SyntaxCheckPageQ(document));
    }
    LST_SyntaxCheck->setSortingEnabled(true);
    LST_SyntaxCheck->setUpdatesEnabled(true);
}

void TSyntaxCheckPage::LST_SyntaxCheckDblClick() {
    QTreeWidgetItem* it = LST_SyntaxCheck->currentItem();
    if (!it || !it->isSelected()) return;
    AnsiString document = platform::QStringToAnsi(it->data(0, kDocumentRole).toString());
    int index = -1;
    const size_t mark = document.find(kIndexMark);
    if (mark != AnsiString::npos) {
        const std::string number = document.substr(mark + 1);
        char* end = nullptr;
        const long value = std::strtol(number.c_str(), &end, 10);
        index = !number.empty() && end && *end == 0 ? static_cast<int>(value) : -1;
        document.resize(mark);
    }
    documents::TFileObjects& docs = documents::FileObjects();
    if (document == documents::kUntitledName) {
        if (index < 0 || index >= docs.GetCount()) {
            documents::ShowMessage(documents::TMessageKind::Warning, Txt("Uwaga!"), Txt("Ten dokument nie jest już otwarty!"));
            return;
        }
        docs.SelectDocument(index);
    } else {
        const int open = docs.IndexOfFile(document);
        if (open >= 0)
            docs.SelectDocument(open);
        else if (!docs.OpenDocument(document, true))
            return;
    }
    bool isLine = false;
    const int line = it->text(3).toInt(&isLine);
    const int column = it->data(0, kColumnRole).toInt();
    const int length = it->data(0, kLengthRole).toInt();
    if (!isLine || column == -1 || length == -1) return;
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    if (!doc || !doc->MemoSource) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    const int64_t start = editor::GetLinearOffset(model, editor::TPoint{std::max(column - 1, 0), std::max(line - 1, 0)});
    model.BeginUpdate(31);
    editor::SetSelStart(model, start);
    editor::SetSelLength(model, std::max(length, 0));
    model.EndUpdate();
}

void TSyntaxCheckPage::PMNU_Validate_RemoveClick() {
    QTreeWidgetItem* selected = LST_SyntaxCheck->currentItem();
    if (!selected || !selected->isSelected()) return;
    const QString message = selected->text(1);
    if (message.isEmpty()) return;
    LST_SyntaxCheck->setUpdatesEnabled(false);
    for (int i = LST_SyntaxCheck->topLevelItemCount() - 1; i >= 0; --i)
        if (LST_SyntaxCheck->topLevelItem(i)->text(1) == message) delete LST_SyntaxCheck->takeTopLevelItem(i);
    LST_SyntaxCheck->setUpdatesEnabled(true);
}

void TSyntaxCheckPage::SaveReport(int kind) {
    const TSyntaxChecker& c = MainSyntaxChecker();
    if (c.Messages.empty() || LST_SyntaxCheck->topLevelItemCount() == 0) {
        documents::ShowMessage(documents::TMessageKind::Warning, Txt("Informacja"), Txt("Raport z weryfikacji jest pusty!"));
        return;
    }
    const bool html = kind == 1;
    AnsiString path;
    if (!foundation::ExecuteSaveAsDialog(html ? "Eksportuj raport z weryfikacji składni do pliku HTML"
                                              : "Eksportuj raport z weryfikacji składni do pliku TXT",
                                         html ? "Dokument HTML|*.html;*.htm" : "Plik tekstowy (*.txt)|*.txt",
                                         html ? ".html" : ".txt", path, this))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = html ? c.SaveReportHtml(path, NowText()) : c.SaveReportText(path, NowText());
    QApplication::restoreOverrideCursor();
    if (!saved) {
        documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"), Txt("Wystąpił błąd podczas próby zapisania raportu!"));
        return;
    }
    if (documents::AskQuestion(Txt("Wyświetlić raport?"), Txt("Czy chcesz obejrzeć wygenerowany raport?"),
                               documents::kAskYesNo) == documents::mrYes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(SyntaxCheckPageQ(path)));
}

// ---- the browser selection ----

namespace {
struct BrowserRow {
    const char* code;
    const char* caption;
    std::vector<const char*> items;
    std::vector<const char*> ids;  // by item index; the later items have none
    int initial;
};
const BrowserRow kBrowserRows[] = {
    {"IE", "MS Internet Explorer", {"3.0", "4.0", "5.0", "5.5", "6.0", "7.0", "8.0", "9.0"},
     {"ie30", "ie40", "ie50", "ie55", "ie60"}, 0},
    {"NN", "Netscape Navigator", {"4.0", "6.0", "7.0"}, {"nn40", "nn60", "nn70"}, 1},
    {"OP", "Opera", {"3.5", "4.0", "5.0", "6.0", "7.x", "8.x", "9.x", "10.x", "11.x"},
     {"op35", "op40", "op50", "op60", "op70"}, 0},
    {"SF", "Safari", {"1.2"}, {"sf12"}, 0},
};
} // namespace

TDLG_SelectBrowsers::TDLG_SelectBrowsers(QWidget* parent) : QDialog(parent) {
    setObjectName("DLG_SelectBrowsers");
    setWindowTitle(SyntaxCheckPageQU("Sprawdź zgodność z..."));
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    QCheckBox** boxes[] = {&CHK_IE, &CHK_NN, &CHK_OP, &CHK_SF};
    QComboBox** lists[] = {&LST_IE, &LST_NN, &LST_OP, &LST_SF};
    for (int r = 0; r < 4; ++r) {
        const BrowserRow& b = kBrowserRows[r];
        QCheckBox* box = *boxes[r] = new QCheckBox(SyntaxCheckPageQU(b.caption), this);
        box->setObjectName(QString("CHK_") + b.code);
        QComboBox* list = *lists[r] = new QComboBox(this);
        list->setObjectName(QString("LST_") + b.code);
        for (const char* text : b.items) list->addItem(SyntaxCheckPageQU(text));
        list->setCurrentIndex(b.initial);
        list->setEnabled(false);
        connect(box, &QCheckBox::toggled, list, &QWidget::setEnabled);
        grid->addWidget(box, r, 0);
        grid->addWidget(list, r, 1);
    }
    column->addLayout(grid);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(SyntaxCheckPageQU("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("Przycisk_OK");
    ok->setDefault(true);
    buttons->addButton(SyntaxCheckPageQU("&Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("Przycisk_Anuluj");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

void TDLG_SelectBrowsers::SetSelection(const AnsiString& selection) {
    QCheckBox* boxes[] = {CHK_IE, CHK_NN, CHK_OP, CHK_SF};
    QComboBox* lists[] = {LST_IE, LST_NN, LST_OP, LST_SF};
    for (QCheckBox* box : boxes) box->setChecked(false);
    for (const AnsiString& item : language::Split(selection, '|', true)) {
        if (item.size() < 2) continue;
        const AnsiString browser = language::UpperText(item.substr(0, 2));
        const AnsiString version = item.substr(2, 2);
        for (int r = 0; r < 4; ++r) {
            if (browser != kBrowserRows[r].code) continue;
            boxes[r]->setChecked(true);
            const auto& ids = kBrowserRows[r].ids;
            for (size_t i = 0; i < ids.size(); ++i)
                if (AnsiString(ids[i]).substr(2) == version) lists[r]->setCurrentIndex(static_cast<int>(i));
        }
    }
}

AnsiString TDLG_SelectBrowsers::GetSelection() const {
    const QCheckBox* boxes[] = {CHK_IE, CHK_NN, CHK_OP, CHK_SF};
    const QComboBox* lists[] = {LST_IE, LST_NN, LST_OP, LST_SF};
    AnsiString out;
    for (int r = 0; r < 4; ++r) {
        if (!boxes[r]->isChecked()) continue;
        const int i = lists[r]->currentIndex();
        const auto& ids = kBrowserRows[r].ids;
        if (i >= 0 && static_cast<size_t>(i) < ids.size()) out += AnsiString(ids[static_cast<size_t>(i)]) + "|";
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// ---- the commands ----

void RunSyntaxCheckCommand(const std::string& action) {
    const bool project = IsProjectAction(action);
    AnsiString projectName;
    if (project) {
        projectName = ActiveProjectOrTell();
        if (projectName.empty()) return;
    } else if (!DocumentCanBeChecked(action, true)) {
        return;
    }
    TSyntaxChecker& c = MainSyntaxChecker();
    const bool online = action.find("W3C") != std::string::npos;
    if (online) {
        c.LocalTags = c.LocalCss = false;
        c.OnlineTags = action.find("_TagsW3C") != std::string::npos;
        c.OnlineCss = !c.OnlineTags;
        c.SyntaxRules = true;
        ApplyLevelSetting(c);
        c.BrowserCheck = false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        c.CheckDocument(documents::FileObjects().GetActiveIndex());
        QApplication::restoreOverrideCursor();
        if (!c.OnlineResultFile.empty()) {
            panels::ui::ShowInBottomBrowser("about:blank");
            panels::ui::ShowInBottomBrowser(SyntaxCheckPageQ(c.OnlineResultFile));
        }
        return;
    }
    const bool tags = action.find("_TagsAndCss") != std::string::npos || action.size() >= 5 &&
                                                                               action.compare(action.size() - 5, 5, "_Tags") == 0;
    const bool css = action.find("_Css") != std::string::npos || action.find("_TagsAndCss") != std::string::npos;
    c.LocalTags = tags;
    c.OnlineTags = false;
    c.LocalCss = css;
    c.OnlineCss = false;
    c.SyntaxRules = true;
    ApplyLevelSetting(c);
    c.BrowserCheck = false;
    RunAndShow(project, projectName);
}

void RunBrowserCompatibilityCheck(const std::string& action) {
    const bool project = IsProjectAction(action);
    AnsiString projectName;
    if (project) {
        projectName = ActiveProjectOrTell();
        if (projectName.empty()) return;
    } else if (!DocumentCanBeChecked()) {
        return;
    }
    TDLG_SelectBrowsers dialog(panels::ui::DownPanelsWindow());
    dialog.SetSelection(foundation::SyntaxCheck_BrowserCompatibilityCheck);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    TSyntaxChecker& c = MainSyntaxChecker();
    foundation::SyntaxCheck_BrowserCompatibilityCheck = dialog.GetSelection();
    c.Browsers = dialog.GetSelection();
    c.LocalTags = true;
    c.OnlineTags = false;
    c.LocalCss = true;
    c.OnlineCss = false;
    c.SyntaxRules = false;
    c.CssStandard = false;
    c.BrowserCheck = true;
    RunAndShow(project, projectName);
}

void RunCssStandardCheck(const std::string& action) {
    const bool project = IsProjectAction(action);
    AnsiString projectName;
    if (project) {
        projectName = ActiveProjectOrTell();
        if (projectName.empty()) return;
    } else if (!DocumentCanBeChecked()) {
        return;
    }
    TSyntaxChecker& c = MainSyntaxChecker();
    c.LocalTags = false;
    c.OnlineTags = false;
    c.LocalCss = true;
    c.OnlineCss = false;
    c.SyntaxRules = false;
    c.CssStandard = true;
    c.CssLevel = action.substr(action.rfind('_') + 1);
    c.BrowserCheck = false;
    RunAndShow(project, projectName);
}

void RegisterSyntaxCheckPage() {
    panels::ui::RegisterDownPanelPage(panels::ui::tabSyntax,
                                      [](panels::ui::TDownPanels_Frame& frame) -> QWidget* { return new TSyntaxCheckPage(&frame); });
}

void InstallSyntaxCheckCommands(app::TMainFormx& window) {
    // The online checks show their progress, offer their settings and carry Stop.
    static std::unique_ptr<foundation::TBusyDlg> busy;
    TOnlineRunUi& ui = MainSyntaxChecker().OnlineUi;
    ui.begin = [](const AnsiString& line1) {
        busy = std::make_unique<foundation::TBusyDlg>(panels::ui::DownPanelsWindow());
        busy->SetLine1(SyntaxCheckPageQ(line1));
        busy->SetLine2(SyntaxCheckPageQU("Przesyłanie danych i oczekiwanie na wyniki..."));
        busy->SetAutoProgress(true);
        busy->show();
        QApplication::processEvents();
    };
    ui.progress = [](const AnsiString& status) {
        if (!busy) return false;
        busy->SetLine2(SyntaxCheckPageQ(status));
        QApplication::processEvents();
        return busy->StopRequested();
    };
    ui.end = [] { busy.reset(); };
    ui.htmlSettings = [](THtmlOnlineSettings& s) {
        TFRM_SyntaxCheckOnlineHTMLSettings dialog(s, panels::ui::DownPanelsWindow());
        return platform::RunModal(dialog) == QDialog::Accepted;
    };
    ui.cssSettings = [](TCssOnlineSettings& s) {
        TFRM_SyntaxCheckOnlineCSSSettings dialog(s, panels::ui::DownPanelsWindow());
        return platform::RunModal(dialog) == QDialog::Accepted;
    };
    for (const char* online : {"ACT_SyntaxCheck_CurrentDocument_TagsW3C", "ACT_SyntaxCheck_CurrentDocument_CSSW3C"}) {
        const std::string name = online;
        window.SetCommand(name, [name] { RunSyntaxCheckCommand(name); });
    }
    for (const char* scope : {"CurrentDocument", "CurrentProject"}) {
        const std::string base = std::string("ACT_SyntaxCheck_") + scope + "_";
        for (const char* kind : {"Tags", "Css", "TagsAndCss"}) {
            const std::string name = base + kind;
            window.SetCommand(name, [name] { RunSyntaxCheckCommand(name); });
        }
        const std::string browsers = base + "BrowserCompatibility";
        window.SetCommand(browsers, [browsers] { RunBrowserCompatibilityCheck(browsers); });
        for (const char* level : kLevels) {
            const std::string name = base + "Standard_" + level;
            window.SetCommand(name, [name] { RunCssStandardCheck(name); });
        }
    }
}

} // namespace tools::ui
