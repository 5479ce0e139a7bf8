// The link page of the bottom panel: the links of the current document or of every HTML
// document of the active project, local ones checked on the disk, remote ones checked on
// request (HTTP by a HEAD request, FTP through the remote engine), going to a link or its
// target, and the reports.
#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "documents/link_check.h"

class QAction;
class QMenu;
class QToolBar;
class QTreeWidget;

namespace panels::ui {

using foundation::AnsiString;

class TLinkCheckPage : public QWidget {
public:
    explicit TLinkCheckPage(QWidget* parent = nullptr);

    QTreeWidget* LST_Bottom_LinkVerify = nullptr;
    QToolBar* TBT_Verify = nullptr;
    QAction* BTN_LinkVerify_CurrentDoc = nullptr;
    QAction* BTN_LinkVerify_CurrentProject = nullptr;
    QAction* BTN_LinkVerify_VerifyRemote = nullptr;
    QAction* BTN_LinkVerify_ReportSave_HTML = nullptr;
    QAction* BTN_LinkVerify_ReportSave_TXT = nullptr;
    QMenu* PMNU_LinkVerify = nullptr;
    QAction* PMNU_LinkVerify_GoToLink = nullptr;
    QAction* PMNU_LinkVerify_GoToTarget = nullptr;
    QAction* PMNU_LinkVerify_CheckLink = nullptr;

    void BTN_LinkVerify_CurrentDocClick();
    void BTN_LinkVerify_CurrentProjectClick();
    void BTN_LinkVerify_VerifyRemoteClick();
    void PMNU_LinkVerify_CheckLinkClick();
    void GoToLink();
    void GoToTarget();
    void SaveReport(int kind);  // 1 HTML, 2 plain text

    std::vector<documents::TLinkCheckRow> Rows;
    // The name of the project whose links the list holds; empty for one document's links.
    AnsiString LinkReportProject;

private:
    void ShowRows();
    void ShowRow(int index);
    std::vector<int> SelectedRows() const;
};

// The project a check runs over: its name, folder, description and HTML files.
struct TLinkCheckProject {
    AnsiString name, folder, description;
    std::vector<AnsiString> files;
};
struct TLinkCheckHooks {
    // The active project (nothing without one).
    std::function<bool(TLinkCheckProject& project)> activeProject;
    // FTP existence through the remote engine; `stop`, asked while the question waits, ends it.
    std::function<documents::TRemoteLinkProbes::FtpOutcome(const AnsiString& host, int port, const AnsiString& path,
                                                           AnsiString& error, const std::function<bool()>& stop)>
        ftpCheck;
};
void SetLinkCheckHooks(TLinkCheckHooks hooks);

// The probes the page checks remote links with (HTTP through Qt's network access). `stop`,
// asked while a question waits, ends it at once; a question ends after `timeoutMs` whatever
// the server does.
documents::TRemoteLinkProbes LinkCheckProbes(std::function<bool()> stop = {}, int timeoutMs = 30000);

TLinkCheckPage* LinkCheckPage();
// Registers the page as the bottom panel's link page and gives the window's commands their
// handlers (BTN_VerifyLinks, the project's link check).
void RegisterLinkCheckPage();
void InstallLinkCheckCommands();

} // namespace panels::ui
