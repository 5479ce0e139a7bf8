// Main-thread calls and the delivery of remote-change notices.
#include "remote/notifiable_thread.h"

#include <condition_variable>
#include <exception>
#include <mutex>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace remote {

namespace {

TVorCacheChange* gOffline = nullptr;
RemotePanelRecipients* gPanel = nullptr;

// A recipient that only records which server a notice names.
struct IdentityProbe : TVorCacheChange {
    TNotifiableThread::Identity id;
    void Set(int k, const AnsiString& h, const AnsiString& u, int p) { id = {k, h, p, u}; }
    void ListingReceived(int k, const AnsiString& h, const TVorListItems&, const AnsiString&, const AnsiString& u,
                         int p) override {
        Set(k, h, u, p);
    }
    void ListingFailed(int k, const AnsiString& h, const AnsiString&, const AnsiString& u, int p) override {
        Set(k, h, u, p);
    }
    void ItemWritten(int k, const AnsiString& h, bool, std::int64_t, bool, const AnsiString&, const AnsiString& u,
                     int p) override {
        Set(k, h, u, p);
    }
    void ItemDeleted(int k, const AnsiString& h, bool, const AnsiString&, const AnsiString& u, int p) override {
        Set(k, h, u, p);
    }
    void ItemRenamed(int k, const AnsiString& h, const AnsiString&, const AnsiString&, const AnsiString& u,
                     int p) override {
        Set(k, h, u, p);
    }
    void ModeChanged(int k, const AnsiString& h, const AnsiString&, const AnsiString&, const AnsiString& u,
                     int p) override {
        Set(k, h, u, p);
    }
    void ItemLocked(int k, const AnsiString& h, bool, const AnsiString&, const AnsiString& u, int p) override {
        Set(k, h, u, p);
    }
    void ItemUnlocked(int k, const AnsiString& h, const AnsiString&, const AnsiString& u, int p) override {
        Set(k, h, u, p);
    }
};

// Whether the notice is a listing (its recipients' exceptions are dropped).
struct ListingProbe : TVorCacheChange {
    bool listing = false;
    void ListingReceived(int, const AnsiString&, const TVorListItems&, const AnsiString&, const AnsiString&,
                         int) override {
        listing = true;
    }
};

} // namespace

void SetOfflineCacheRecipient(TVorCacheChange* cache) { gOffline = cache; }
void SetRemotePanelRecipients(RemotePanelRecipients* panel) { gPanel = panel; }

bool IsMainThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

namespace {

// Every hand-over to the main thread passes this mutex: the worker releases it after writing
// what the call reads, the main thread takes it before running the call.
std::mutex gHandOff;

} // namespace

void PostToMainThread(std::function<void()> call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // Held while Qt copies the call into its event, so the main thread's taking of the mutex
    // comes after everything the call carries was written.
    std::lock_guard<std::mutex> publish(gHandOff);
    QMetaObject::invokeMethod(
        app,
        [call = std::move(call)] {
            { std::lock_guard<std::mutex> acquire(gHandOff); }
            call();
        },
        Qt::QueuedConnection);
}

void RunOnMainThread(const std::function<void()>& call) {
    if (IsMainThread()) {
        call();
        return;
    }
    // A queued call and a condition variable rather than a blocking queued connection: the
    // wait and the results are then visible to thread checkers too.
    struct State {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        std::exception_ptr error;
    };
    auto state = std::make_shared<State>();
    PostToMainThread([state, &call] {
        try {
            call();
        } catch (...) {
            state->error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(state->m);
            state->done = true;
        }
        state->cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(state->m);
    state->cv.wait(lock, [&] { return state->done; });
    if (state->error) std::rethrow_exception(state->error);
}

void TNotifiableThread::RaiseChange(const std::function<void(TVorCacheChange&)>& event) {
    IdentityProbe probe;
    event(probe);
    ListingProbe kind;
    event(kind);
    // All recipients in one call on the main thread, where they are set and live: the
    // worker waits once per notice.
    RunOnMainThread([&] {
        auto deliver = [&](TVorCacheChange* recipient) {
            if (!recipient) return;
            if (!kind.listing) {
                event(*recipient);
                return;
            }
            try {
                event(*recipient);
            } catch (...) {
                // A listing still reaches the other recipients.
            }
        };
        RemotePanelRecipients* panel = gPanel;
        deliver(gOffline);
        if (!panel) return;
        if (panel->IsConnectedTo(probe.id.kind, probe.id.host, probe.id.port, probe.id.user))
            deliver(panel->ListingCache());
        deliver(panel->Notifier());
    });
}

} // namespace remote
