// The main window's FTP and publishing commands run by the remote publishing subsystem,
// which installs them before the window is made (the window library never links it). A
// command whose hook is empty has no handler and stays disabled.
#pragma once

#include <functional>

namespace app {

struct RemoteCommandHooks {
    std::function<void()> startQueue;             // ACT_FTP_StartQueue
    std::function<void()> connectSelectedServer;  // ACT_FTP_Connect_Selected_Server
    std::function<void()> serverSearch;           // ACT_FTP_Server_Search
    std::function<void(int kind)> publishDocuments;  // ACT_PublishOpenDocument(s): 0 active, 2 all open
    std::function<void(int index)> publishDocumentAt;  // the tab menu's publish item: that open document
    std::function<void()> networkSettings;        // ACT_SettingsNetFTP
    std::function<void()> projectPublishing;      // PMNU_Project_Publish
    // Asked when the window is about to close (a transfer in progress, an open connection).
    std::function<bool()> canClose;
};

void SetRemoteCommandHooks(RemoteCommandHooks hooks);
const RemoteCommandHooks& RemoteCommands();

} // namespace app
