#include "panels/ui/link_check_page.h"

#include <algorithm>
#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include "app/ui/main_window.h"
#include "app/ui/open_html_dialog.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "documents/page_titles.h"
#include "editor/model/linear_offsets.h"
#include "foundation/encodings.h"
#include "foundation/files.h"
#include "foundation/link_verify.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/ui/progress_window.h"
#include "foundation/ui/file_dialogs.h"
#include "language/lang_text.h"
#include "panels/ui/bottom_panel.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace panels::ui {

namespace {

using documents::Txt;

QString LinkCheckPageQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
QString LinkCheckPageQU(const char* utf8) { return QString::fromUtf8(utf8); }

TLinkCheckHooks& Hooks() {
    static TLinkCheckHooks hooks;
    return hooks;
}

QPointer<TLinkCheckPage>& LinkCheckPagePage() {
    static QPointer<TLinkCheckPage> page;
    return page;
}

QIcon StateIcon(int state) {
    return QIcon::fromTheme(state == documents::kLinkFound   ? "emblem-default"
                            : state == documents::kLinkError ? "dialog-error"
                                                             : "dialog-question");
}

// The source's current text: the open document's, else the file's, decoded from the
// encoding it declares (its title and links are text, not bytes).
AnsiString TextOfFile(const AnsiString& path) {
    documents::TFileObjects& docs = documents::FileObjects();
    const int open = docs.IndexOfFile(path);
    if (open >= 0) return docs.GetText(open);
    try {
        const std::string bytes = foundation::LoadFileToString(path);
        return foundation::DecodeFromEncoding(bytes, foundation::GetFileEncodingOfBytes(path, bytes), false);
    } catch (const std::exception&) {
        return {};  // an unreadable file gives no links
    }
}

bool MakeCurrent(const AnsiString& path) {
    documents::TFileObjects& docs = documents::FileObjects();
    const int open = docs.IndexOfFile(path);
    if (open >= 0) {
        docs.SelectDocument(open);
        return true;
    }
    return docs.OpenDocument(path, true);
}

AnsiString NowText() {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return platform::QStringToAnsi(locale.toString(now.date(), QLocale::ShortFormat) + ' ' +
                                   locale.toString(now.time(), QLocale::LongFormat));
}

} // namespace

void SetLinkCheckHooks(TLinkCheckHooks hooks) { Hooks() = std::move(hooks); }
TLinkCheckPage* LinkCheckPage() { return LinkCheckPagePage(); }

documents::TRemoteLinkProbes LinkCheckProbes(std::function<bool()> stop, int timeoutMs) {
    documents::TRemoteLinkProbes probes;
    probes.httpHead = [stop, timeoutMs](bool https, const AnsiString& host, int port, const AnsiString& path,
                                        AnsiString& error) -> std::optional<int> {
        QUrl url;
        url.setScheme(https ? "https" : "http");
        url.setHost(LinkCheckPageQ(host));
        if (port > 0) url.setPort(port);
        url.setPath(LinkCheckPageQ(path), QUrl::TolerantMode);
        QNetworkAccessManager manager;
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(timeoutMs);
        QNetworkReply* reply = manager.head(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Stop ends a question at once, and a server that trickles bytes (each one starts the
        // transfer timeout again) is given up at the same time as a silent one.
        QElapsedTimer clock;
        clock.start();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, reply, [&] {
            if ((stop && stop()) || clock.elapsed() >= timeoutMs) reply->abort();
        });
        poll.start(50);
        if (!reply->isFinished()) loop.exec();
        poll.stop();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        std::optional<int> answer;
        if (status.isValid())
            answer = status.toInt();
        else
            error = platform::QStringToAnsi(reply->errorString());
        reply->deleteLater();
        return answer;
    };
    probes.ftpCheck = [stop](const AnsiString& host, int port, const AnsiString& path, AnsiString& error) {
        // The window's events go on while the question waits, so that Stop can be pressed.
        const auto stopAsked = [stop] {
            QApplication::processEvents();
            return stop && stop();
        };
        if (Hooks().ftpCheck) return Hooks().ftpCheck(host, port, path, error, stopAsked);
        error = Txt("brak obsługi FTP");
        return documents::TRemoteLinkProbes::FtpOutcome::ConnectFailed;
    };
    return probes;
}

TLinkCheckPage::TLinkCheckPage(QWidget* parent) : QWidget(parent) {
    setObjectName("OBAR_LinksVer");
    LinkCheckPagePage() = this;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    LST_Bottom_LinkVerify = new QTreeWidget(this);
    LST_Bottom_LinkVerify->setObjectName("LST_Bottom_LinkVerify");
    LST_Bottom_LinkVerify->setRootIsDecorated(false);
    LST_Bottom_LinkVerify->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LST_Bottom_LinkVerify->setToolTip(LinkCheckPageQU("Wyniki sprawdzania poprawności odsyłaczy"));
    LST_Bottom_LinkVerify->setHeaderLabels({QString(), LinkCheckPageQU("Źródło"), LinkCheckPageQU("Tytuł"), LinkCheckPageQU("Odnośnik"), LinkCheckPageQU("Rodzaj powiązania"),
                                            LinkCheckPageQU("Efekt weryfikacji")});
    LST_Bottom_LinkVerify->header()->resizeSection(0, 23);
    LST_Bottom_LinkVerify->header()->resizeSection(1, 150);
    LST_Bottom_LinkVerify->header()->resizeSection(2, 200);
    LST_Bottom_LinkVerify->header()->resizeSection(3, 200);
    // The last two columns are at least as wide as their titles.
    for (const int column : {4, 5})
        LST_Bottom_LinkVerify->header()->resizeSection(
            column, std::max(LST_Bottom_LinkVerify->header()->sectionSize(column),
                             LST_Bottom_LinkVerify->header()->sectionSizeHint(column)));
    LST_Bottom_LinkVerify->setSortingEnabled(true);
    LST_Bottom_LinkVerify->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LST_Bottom_LinkVerify, &QTreeWidget::itemDoubleClicked, this, [this] { GoToLink(); });
    row->addWidget(LST_Bottom_LinkVerify, 1);

    TBT_Verify = new QToolBar(this);
    TBT_Verify->setObjectName("TBT_Verify");
    TBT_Verify->setOrientation(Qt::Vertical);
    TBT_Verify->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto item = [this](const char* name, const char* caption, const char* hint) {
        QAction* a = TBT_Verify->addAction(LinkCheckPageQU(caption));
        a->setObjectName(name);
        a->setToolTip(LinkCheckPageQU(hint));
        return a;
    };
    BTN_LinkVerify_CurrentDoc = item("BTN_LinkVerify_CurrentDoc", "Weryfikuj w bieżącym",
                                     "Weryfikacja odnośników w bieżącym dokumencie");
    BTN_LinkVerify_CurrentProject = item("BTN_LinkVerify_CurrentProject", "Znajdź i weryfikuj w projekcie",
                                         "Weryfikacja odnośników w bieżącym projekcie WWW");
    BTN_LinkVerify_VerifyRemote = item("BTN_LinkVerify_VerifyRemote", "Weryfikuj zdalne", "Weryfikacja zdalnych odnośników");
    TBT_Verify->addSeparator();
    BTN_LinkVerify_ReportSave_HTML = item("BTN_LinkVerify_ReportSave_HTML", "Eksport do HTML",
                                          "Eksportuj raport z weryfikacji do pliku HTML");
    BTN_LinkVerify_ReportSave_TXT = item("BTN_LinkVerify_ReportSave_TXT", "Eksport do TXT",
                                         "Eksportuj raport z weryfikacji do pliku TXT");
    connect(BTN_LinkVerify_CurrentDoc, &QAction::triggered, this, [this] { BTN_LinkVerify_CurrentDocClick(); });
    connect(BTN_LinkVerify_CurrentProject, &QAction::triggered, this, [this] { BTN_LinkVerify_CurrentProjectClick(); });
    connect(BTN_LinkVerify_VerifyRemote, &QAction::triggered, this, [this] { BTN_LinkVerify_VerifyRemoteClick(); });
    connect(BTN_LinkVerify_ReportSave_HTML, &QAction::triggered, this, [this] { SaveReport(1); });
    connect(BTN_LinkVerify_ReportSave_TXT, &QAction::triggered, this, [this] { SaveReport(2); });
    row->addWidget(TBT_Verify);

    PMNU_LinkVerify = new QMenu(this);
    PMNU_LinkVerify->setObjectName("PMNU_LinkVerify");
    PMNU_LinkVerify_GoToLink = PMNU_LinkVerify->addAction(LinkCheckPageQU("Przejdź do odnośnika"), this, [this] { GoToLink(); });
    PMNU_LinkVerify_GoToTarget = PMNU_LinkVerify->addAction(LinkCheckPageQU("Otwórz dokument docelowy"), this, [this] { GoToTarget(); });
    PMNU_LinkVerify->addSeparator();
    PMNU_LinkVerify_CheckLink = PMNU_LinkVerify->addAction(LinkCheckPageQU("Sprawdź odnośnik"), this, [this] { PMNU_LinkVerify_CheckLinkClick(); });
    connect(LST_Bottom_LinkVerify, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const size_t selected = SelectedRows().size();
        PMNU_LinkVerify_GoToLink->setEnabled(selected == 1);
        PMNU_LinkVerify_GoToTarget->setEnabled(selected == 1);
        PMNU_LinkVerify_CheckLink->setEnabled(selected >= 1);
        PMNU_LinkVerify_CheckLink->setText(selected < 2 ? LinkCheckPageQU("Weryfikuj odnośnik") : LinkCheckPageQU("Weryfikuj odnośniki"));
        PMNU_LinkVerify->popup(LST_Bottom_LinkVerify->viewport()->mapToGlobal(at));
    });
}

std::vector<int> TLinkCheckPage::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < LST_Bottom_LinkVerify->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = LST_Bottom_LinkVerify->topLevelItem(i);
        if (it->isSelected()) rows.push_back(it->data(0, Qt::UserRole).toInt());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TLinkCheckPage::ShowRows() {
    LST_Bottom_LinkVerify->setSortingEnabled(false);
    LST_Bottom_LinkVerify->clear();
    for (size_t i = 0; i < Rows.size(); ++i) {
        auto* it = new QTreeWidgetItem(LST_Bottom_LinkVerify);
        it->setData(0, Qt::UserRole, static_cast<int>(i));
        ShowRow(static_cast<int>(i));
    }
    LST_Bottom_LinkVerify->setSortingEnabled(true);
}

void TLinkCheckPage::ShowRow(int index) {
    for (int i = 0; i < LST_Bottom_LinkVerify->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = LST_Bottom_LinkVerify->topLevelItem(i);
        if (it->data(0, Qt::UserRole).toInt() != index) continue;
        const documents::TLinkCheckRow& r = Rows[static_cast<size_t>(index)];
        it->setIcon(0, StateIcon(r.State));
        it->setText(1, LinkCheckPageQ(r.Source));
        it->setText(2, LinkCheckPageQ(r.Title));
        it->setText(3, LinkCheckPageQ(r.Link));
        it->setText(4, LinkCheckPageQ(r.Kind));
        it->setText(5, LinkCheckPageQ(r.Result));
        return;
    }
}

void TLinkCheckPage::BTN_LinkVerify_CurrentDocClick() {
    documents::TFileObjects& docs = documents::FileObjects();
    const int index = docs.GetActiveIndex();
    documents::TFileObject* doc = docs.GetDocument(index);
    if (!doc) return;
    auto untitled = [&] { return doc->FileName == documents::kUntitledName; };
    if (untitled()) {
        if (documents::AskQuestion(Txt("Informacja"),
                                   Txt("Aby dokonać weryfikacji odnośników, należy najpierw zapisać dokument!\r\n\r\nCzy "
                                       "chcesz zapisać bieżący dokument?"),
                                   documents::kAskYesNo) != documents::mrYes)
            return;
        docs.SaveDocument(index);
        if (untitled()) return;
    }
    if (foundation::IsRemotePath(doc->FileName)) {
        documents::ShowMessage(documents::TMessageKind::Warning, Txt("Informacja"),
                               Txt("Weryfikacja odnośników nie działa dla dokumentów otwartych z serwera FTP!"));
        return;
    }
    LinkReportProject.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Rows.clear();
    const size_t slash = doc->FileName.rfind('/');
    documents::FillLinkCheckRows(doc->FileName, docs.GetText(index),
                                 slash == AnsiString::npos ? doc->FileName : doc->FileName.substr(slash + 1), Rows);
    for (documents::TLinkCheckRow& r : Rows) r.Title = documents::GetPageTitle(TextOfFile(r.FullPath));
    ShowRows();
    ShowBottomPanelPage(tabLinks);
    QApplication::restoreOverrideCursor();
}

void TLinkCheckPage::BTN_LinkVerify_CurrentProjectClick() {
    TLinkCheckProject project;
    if (!Hooks().activeProject || !Hooks().activeProject(project)) {
        documents::ShowMessage(documents::TMessageKind::Information, Txt("Informacja"),
                               Txt("Aby wykonać tę operację, należy najpierw uaktywnić wybrany projekt!"));
        return;
    }
    for (QAction* a : {BTN_LinkVerify_CurrentDoc, BTN_LinkVerify_CurrentProject, BTN_LinkVerify_VerifyRemote})
        a->setEnabled(false);
    LinkReportProject = project.name;
    Rows.clear();
    if (project.files.empty()) {
        ShowRows();
        documents::ShowMessage(documents::TMessageKind::Information, Txt("Informacja"),
                               Txt("W skład bieżącego projektu nie wchodzą żadne dokumenty HTML!"));
    } else {
        foundation::TBusyDlg busy(window());
        busy.SetLine1(LinkCheckPageQU("Weryfikacja poprawności odnośników w projekcie WWW"));
        busy.show();
        const size_t n = project.files.size();
        for (size_t i = 0; i < n; ++i) {
            const AnsiString& path = project.files[i];
            busy.SetLine2(LinkCheckPageQ(path));
            busy.SetProgress(static_cast<int>((i + 1) * 100 / n));
            QApplication::processEvents();
            if (busy.StopRequested()) break;
            AnsiString shown = path;
            if (!project.folder.empty() && language::UpperText(path).rfind(language::UpperText(project.folder), 0) == 0)
                shown = path.substr(project.folder.size());
            documents::FillLinkCheckRows(path, TextOfFile(path), shown, Rows);
        }
        for (documents::TLinkCheckRow& r : Rows) r.Title = documents::GetPageTitle(TextOfFile(r.FullPath));
        ShowRows();
        ShowBottomPanelPage(tabLinks);
    }
    for (QAction* a : {BTN_LinkVerify_CurrentDoc, BTN_LinkVerify_CurrentProject, BTN_LinkVerify_VerifyRemote})
        a->setEnabled(true);
}

void TLinkCheckPage::BTN_LinkVerify_VerifyRemoteClick() {
    size_t total = 0;
    for (const documents::TLinkCheckRow& r : Rows) total += foundation::IsRemotePath(r.Link) ? 1 : 0;
    if (total == 0) {
        documents::ShowMessage(
            documents::TMessageKind::Information, Txt("Informacja"),
            Txt("Na liście brak zdalnych odnośników do zweryfikowania! Wyszukaj odnośniki w bieżącym projekcie lub "
                "dokumencie, używając przycisków powyżej, a następnie sprawdź zdalne odsyłacze."));
        return;
    }
    foundation::TBusyDlg busy(window());
    busy.SetLine1(LinkCheckPageQU("Weryfikacja poprawności zdalnych odnośników"));
    busy.show();
    // StopRequested answers once: what it said is kept for the loop.
    bool stopped = false;
    const auto stopNow = [&] { return stopped = stopped || busy.Stopped || busy.StopRequested(); };
    const documents::TRemoteLinkProbes probes = LinkCheckProbes(stopNow);
    size_t checked = 0;
    for (size_t i = 0; i < Rows.size(); ++i) {
        documents::TLinkCheckRow& r = Rows[i];
        if (foundation::IsRemotePath(r.Link)) {
            // A link found earlier in the list is not asked for again.
            const int same = documents::FindRowByLink(Rows, r.Link);
            if (same >= 0 && static_cast<size_t>(same) != i && Rows[static_cast<size_t>(same)].State == documents::kLinkFound) {
                r.State = documents::kLinkFound;
                r.Result = Rows[static_cast<size_t>(same)].Result;
                ShowRow(static_cast<int>(i));
            } else {
                busy.SetLine2(LinkCheckPageQ(r.Link));
                busy.SetProgress(static_cast<int>(checked * 100 / total));
                QApplication::processEvents();
                AnsiString text;
                const bool found = documents::CheckRemoteLink(r.Link, probes, text);
                if (stopNow()) break;
                r.State = found ? documents::kLinkFound : documents::kLinkError;
                r.Result = text;
                ShowRow(static_cast<int>(i));
                ++checked;
                busy.SetProgress(static_cast<int>(checked * 100 / total));
            }
        }
        QApplication::processEvents();
        if (stopNow()) break;
    }
}

void TLinkCheckPage::PMNU_LinkVerify_CheckLinkClick() {
    const std::vector<int> selected = SelectedRows();
    if (selected.empty()) return;
    foundation::TBusyDlg busy(window());
    busy.SetLine1(LinkCheckPageQU("Weryfikacja zaznaczonych odnośników..."));
    busy.SetProgress(0);
    busy.show();
    bool stopped = false;
    const auto stopNow = [&] { return stopped = stopped || busy.Stopped || busy.StopRequested(); };
    const documents::TRemoteLinkProbes probes = LinkCheckProbes(stopNow);
    size_t done = 0;
    for (int index : selected) {
        documents::TLinkCheckRow& r = Rows[static_cast<size_t>(index)];
        busy.SetLine2(LinkCheckPageQ("\"" + r.Link + "\" (z " + r.Source + ")"));
        QApplication::processEvents();
        AnsiString text;
        bool found;
        if (foundation::IsRemotePath(r.Link)) {
            found = documents::CheckRemoteLink(r.Link, probes, text);
            if (stopNow()) break;
        } else {
            found = foundation::VerifyLocalLink(r.Link, r.FullPath, text);
        }
        r.State = found ? documents::kLinkFound : documents::kLinkError;
        r.Result = text;
        ShowRow(index);
        ++done;
        busy.SetProgress(static_cast<int>(done * 100 / selected.size()));
        if (stopNow()) break;
    }
}

void TLinkCheckPage::GoToLink() {
    const std::vector<int> selected = SelectedRows();
    if (selected.size() != 1) return;
    const documents::TLinkCheckRow& r = Rows[static_cast<size_t>(selected.front())];
    if (!MakeCurrent(r.FullPath)) return;
    const std::vector<AnsiString> parts = language::Split(r.Position, ',', false);
    auto number = [&](size_t i) { return i < parts.size() ? std::atoi(parts[i].c_str()) : 0; };
    const int line = number(0), column = number(1), length = number(2);
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    if (!doc || !doc->MemoSource || line == 0 || column == 0) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    const int64_t start = editor::GetLinearOffset(model, editor::TPoint{column - 1, line - 1});
    editor::SetSelStart(model, start);
    editor::SetSelLength(model, length);
}

void TLinkCheckPage::GoToTarget() {
    const std::vector<int> selected = SelectedRows();
    if (selected.size() != 1) return;
    const documents::TLinkCheckRow& r = Rows[static_cast<size_t>(selected.front())];
    const AnsiString upper = language::UpperText(r.Link);
    if (upper.rfind("HTTP://", 0) == 0 || upper.rfind("HTTPS://", 0) == 0) {
        app::TOpenHTMLF dialog(documents::FileObjects(), DownPanelsWindow());
        dialog.Edit_URL->setText(LinkCheckPageQ(r.Link));
        platform::RunModal(dialog);
        return;
    }
    if (upper.rfind("FTP://", 0) == 0 || upper.rfind("FTPS://", 0) == 0) {
        documents::FileObjects().OpenDocument(r.Link, true);
        return;
    }
    MakeCurrent(foundation::ResolveRelativePath(r.FullPath, r.Link));
}

void TLinkCheckPage::SaveReport(int kind) {
    if (Rows.empty()) {
        documents::ShowMessage(documents::TMessageKind::Warning, Txt("Informacja"), Txt("Raport z weryfikacji jest pusty!"));
        return;
    }
    AnsiString path;
    const bool html = kind == 1;
    if (!foundation::ExecuteSaveAsDialog(html ? "Eksportuj raport z weryfikacji do HTML" : "Eksportuj raport z weryfikacji do TXT",
                                         html ? "Dokument HTML|*.html;*.htm" : "Plik tekstowy (*.txt)|*.txt",
                                         html ? ".html" : ".txt", path, this))
        return;
    documents::TLinkReportInfo info;
    info.project = !LinkReportProject.empty();
    if (info.project && Hooks().activeProject) {
        TLinkCheckProject project;
        if (Hooks().activeProject(project) && project.name == LinkReportProject) {
            info.projectFolder = project.folder;
            info.projectDescription = project.description;
        }
    }
    info.projectName = LinkReportProject;
    info.now = NowText();
    info.author = foundation::ReportAuthorName();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved =
        html ? foundation::SaveStringToFile(path, foundation::EncodeToEncoding(documents::LinkVerifyReportHtml(Rows, info),
                                                                               foundation::kEncIso8859_1 + 1),
                                            false)
             : foundation::SaveStringToFile(path, documents::LinkVerifyReportText(Rows, info), false);
    QApplication::restoreOverrideCursor();
    if (!saved) {
        documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"), Txt("Wystąpił błąd podczas próby zapisania raportu!"));
        return;
    }
    if (documents::AskQuestion(Txt("Wyświetlić raport?"), Txt("Czy chcesz obejrzeć wygenerowany raport?"),
                               documents::kAskYesNo) == documents::mrYes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(platform::AnsiToQStringDecodingRefs(path)));
}

void RegisterLinkCheckPage() {
    RegisterDownPanelPage(tabLinks, [](TDownPanels_Frame& frame) -> QWidget* { return new TLinkCheckPage(&frame); });
}

void InstallLinkCheckCommands() {
    app::TMainFormx* window = DownPanelsWindow();
    if (!window) return;
    auto page = [] { return ShowBottomPanelPage(tabLinks) ? LinkCheckPage() : nullptr; };
    window->SetCommand("BTN_VerifyLinks", [page] {
        QApplication::processEvents();
        if (TLinkCheckPage* p = page()) p->BTN_LinkVerify_CurrentDocClick();
    });
    window->SetCommand("PMNU_Project_LinkVerify", [page] {
        if (TLinkCheckPage* p = page()) p->BTN_LinkVerify_CurrentProjectClick();
    });
}

} // namespace panels::ui
