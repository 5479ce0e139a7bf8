// What the program's remote parts share while the main window lives: the server
// definitions, the transfer queue, the offline cache, the sounds and the server log's view.
// The window parts (panel, dialogs, commands) reach them here.
#pragma once

#include <functional>
#include <memory>

#include "remote/offline_cache.h"
#include "remote/server_definitions.h"
#include "remote/sound_events.h"
#include "remote/transfer_queue.h"

class QWidget;

namespace remote::ui {

struct TRemoteServices {
    TFtpServersList servers;
    TFtpQueue queue;
    TVorOffline offline;
    TAppSoundEvents sounds;
    // The window that owns the dialogs (may be null).
    QWidget* owner = nullptr;
    // Shows the server log (the bottom panel's log view once it exists).
    std::function<void()> showServerLog;
    // Shows the bottom panel's publishing page in a view (0 log, 1 queue, 2 synchronisation).
    std::function<void(int view)> showPublishingView;
    // Opens the network settings on the server list (the panel's "no servers" item).
    std::function<void()> showNetworkSettings;
};

// The services of the program; null before InstallRemoteServices and after its removal.
TRemoteServices* RemoteServices();
// Loads the definitions and the queue, hooks the offline cache and the queue's questions.
TRemoteServices& InstallRemoteServices(QWidget* owner);
void UninstallRemoteServices();

// The server's properties dialog for a definition; on OK it is stored with the list.
bool EditServerDefinition(TRemoteServices& services, TFtpServerSetting& s, QWidget* owner);

// Answers of the queue's and the runners' questions through the program's message boxes.
void InstallQueueQuestions(TFtpQueue& queue, QWidget* owner);

} // namespace remote::ui
