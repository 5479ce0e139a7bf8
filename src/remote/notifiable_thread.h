// The base of the remote worker threads: it runs calls on the main thread while the worker
// waits (exceptions carried back) and delivers the remote-change notices to the offline
// cache, and to the remote panel's listing cache and notifier, one after another.
#pragma once

#include <functional>
#include <memory>

#include "remote/remote_client.h"

namespace remote {

// What delivery needs of the remote panel (installed by the panel while it exists).
class RemotePanelRecipients {
public:
    virtual ~RemotePanelRecipients() = default;
    // Connected to exactly this server: kind equal, host and user ignoring case, port exactly.
    virtual bool IsConnectedTo(int kind, const AnsiString& host, int port, const AnsiString& user) const = 0;
    virtual TVorCacheChange* ListingCache() = 0;
    virtual TVorCacheChange* Notifier() = 0;
};

// Main-thread recipients, set and read on the main thread.
void SetOfflineCacheRecipient(TVorCacheChange* cache);
void SetRemotePanelRecipients(RemotePanelRecipients* panel);

// Runs the call on the main thread and waits for it (directly when already there). An
// exception thrown by the call is thrown again here.
void RunOnMainThread(const std::function<void()>& call);
bool IsMainThread();
// Queues the call for the main thread and returns at once. What the caller wrote before
// is visible to the call (the hand-over goes through a mutex the sanitizers see, not only
// through Qt's event queue).
void PostToMainThread(std::function<void()> call);

class TNotifiableThread : public ClientOwner {
public:
    // Delivers to the offline cache, then (when connected to that server) the panel's cache,
    // then the panel's notifier. A recipient of a listing that throws is skipped; any other
    // recipient's exception reaches the client operation that raised the notice.
    void RaiseChange(const std::function<void(TVorCacheChange&)>& event) override;
    void Synchronize(const std::function<void()>& call) override { RunOnMainThread(call); }
    std::uint64_t OwnerHandle() const override { return reinterpret_cast<std::uintptr_t>(this); }

    // The identity of the notice being delivered, to choose the panel's cache.
    struct Identity {
        int kind = 0;
        AnsiString host;
        int port = 0;
        AnsiString user;
    };
};

} // namespace remote
