#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include <QLocalServer>
#include <QLocalSocket>

#include "platform/temp_folder.h"

namespace app {

namespace fs = std::filesystem;

std::string EncodeInstanceFrame(TInstanceMessage kind, std::string_view payload) {
    std::string frame;
    frame.reserve(payload.size() + 9);
    frame += static_cast<char>(kind);
    const uint64_t size = payload.size();
    for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>((size >> shift) & 0xFF);
    frame.append(payload);
    return frame;
}

void TInstanceFrameDecoder::Feed(std::string_view bytes) {
    if (bad_) return;
    // Drop what was consumed before the buffer grows again.
    if (offset_ > 0 && offset_ * 2 > buffer_.size()) {
        buffer_.erase(0, offset_);
        offset_ = 0;
    }
    buffer_.append(bytes);
}

bool TInstanceFrameDecoder::Next(TInstanceMessage& kind, std::string& payload) {
    if (bad_) return false;
    const size_t available = buffer_.size() - offset_;
    if (available < 1) return false;
    const char k = buffer_[offset_];
    if (k != 'A' && k != 'C' && k != 'D') {
        bad_ = true;
        return false;
    }
    if (available < 9) return false;
    uint64_t size = 0;
    for (int i = 1; i <= 8; ++i) size = (size << 8) | static_cast<unsigned char>(buffer_[offset_ + i]);
    if (size > kMaxInstancePayload) {
        bad_ = true;
        return false;
    }
    if (available - 9 < size) return false;
    kind = static_cast<TInstanceMessage>(k);
    payload.assign(buffer_, offset_ + 9, static_cast<size_t>(size));
    offset_ += 9 + static_cast<size_t>(size);
    return true;
}

bool InstancePeerAllowed(uid_t peerUid, uid_t ownUid) {
    return peerUid == ownUid;
}

namespace {

// A folder of ours that nobody else may enter; created when missing.
bool PrivateFolderReady(const fs::path& folder) {
    ::mkdir(folder.c_str(), 0700);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return false;
    return true;
}

} // namespace

fs::path InstanceRuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat st {};
        if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
            const fs::path folder = fs::path(runtime) / "vorlan";
            if (PrivateFolderReady(folder)) return folder;
        }
    }
    const fs::path folder = platform::PrivateTempFolder() / "instance";
    if (PrivateFolderReady(folder)) return folder;
    return {};
}

fs::path InstanceSocketPath() {
    const fs::path folder = InstanceRuntimeFolder();
    return folder.empty() ? fs::path() : folder / "instance.sock";
}

namespace {

fs::path CopyMarkPath() {
    const fs::path folder = InstanceRuntimeFolder();
    return folder.empty() ? fs::path() : folder / "copies.lock";
}

// Record locks belong to the process: a process never conflicts with its own, so the
// question finds only the locks of other copies.
struct flock WholeFirstByte(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return lock;
}

} // namespace

TRunningCopyMark::TRunningCopyMark() {
    const fs::path path = CopyMarkPath();
    if (path.empty()) return;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    struct flock lock = WholeFirstByte(F_RDLCK);
    if (::fcntl(fd_, F_SETLK, &lock) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

TRunningCopyMark::~TRunningCopyMark() {
    if (fd_ >= 0) ::close(fd_);
}

bool OtherCopyRunning() {
    const fs::path path = CopyMarkPath();
    if (path.empty()) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct flock lock = WholeFirstByte(F_WRLCK);
    const bool other = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return other;
}

TInstanceServer::TInstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    connect(server_, &QLocalServer::newConnection, this, [this] { Accept(); });
}

TInstanceServer::~TInstanceServer() = default;

bool TInstanceServer::Listening() const {
    return server_->isListening();
}

void TInstanceServer::Close() {
    server_->close();
}

bool TInstanceServer::Listen(const fs::path& socketPath) {
    if (socketPath.empty()) return false;
    const QString name = QString::fromStdString(socketPath.string());
    // Someone answering there is a running copy. Asked first: listening replaces the file.
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(1000)) return false;
    }
    // A socket file nobody answers at was left by a copy that no longer runs. The folder
    // is closed to others, so the socket needs no access options of its own; a copy that
    // binds in between makes this listen fail.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

void TInstanceServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        struct ucred cred {};
        socklen_t len = sizeof cred;
        const int fd = static_cast<int>(socket->socketDescriptor());
        const bool known = fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0;
        if (!known || !InstancePeerAllowed(cred.uid, ::geteuid())) {
            if (onRefused) onRefused(known ? cred.uid : static_cast<uid_t>(-1));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto decoder = std::make_shared<TInstanceFrameDecoder>();
        // The socket is the context: its read handler goes with it. It is only ever
        // deleted later, from the event loop, never inside one of its own signals.
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, decoder] { Serve(socket, decoder); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0) Serve(socket, decoder);
    }
}

void TInstanceServer::Serve(QLocalSocket* socket, const std::shared_ptr<TInstanceFrameDecoder>& decoder) {
    const QByteArray bytes = socket->readAll();
    decoder->Feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // Frames are acknowledged on receipt, before they are handled: handling may ask the
    // user something, and the waiting copy must not take that for a dead peer.
    int received = 0;
    TInstanceMessage kind{};
    std::string payload;
    while (decoder->Next(kind, payload)) {
        pending_.emplace_back(kind, std::move(payload));
        payload.clear();
        ++received;
    }
    if (received > 0) {
        socket->write(std::string(static_cast<size_t>(received), 'K').c_str(), received);
        socket->flush();
    }
    if (decoder->Bad()) socket->abort();
    // The socket is done with here; what it brought runs once this handler has returned.
    if (received > 0 && !handleQueued_ && !handling_) {
        handleQueued_ = true;
        QMetaObject::invokeMethod(this, [this] { HandlePending(); }, Qt::QueuedConnection);
    }
}

void TInstanceServer::HandlePending() {
    handleQueued_ = false;
    // A frame that arrives while a handler waits for the user joins the queue and runs
    // after it, never inside it.
    if (handling_) return;
    handling_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{handling_};
    while (!pending_.empty()) {
        const auto [k, text] = std::move(pending_.front());
        pending_.pop_front();
        switch (k) {
        case TInstanceMessage::Activate:
            if (onActivate) onActivate();
            break;
        case TInstanceMessage::CommandLine:
            if (onCommandLine) onCommandLine(text);
            break;
        case TInstanceMessage::DdeExecute:
            if (onDdeExecute) onDdeExecute(text);
            break;
        }
    }
}

namespace {

bool SendFrames(const fs::path& socketPath, const std::string& frames, int expectedAcks, int timeoutMs) {
    if (socketPath.empty()) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath.string()));
    if (!socket.waitForConnected(timeoutMs)) return false;
    if (socket.write(frames.data(), static_cast<qint64>(frames.size())) != static_cast<qint64>(frames.size()))
        return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs)) return false;
    }
    int acks = 0;
    while (acks < expectedAcks) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeoutMs)) return false;
        const QByteArray got = socket.readAll();
        for (char c : got) {
            if (c != 'K') return false;
            ++acks;
        }
    }
    socket.disconnectFromServer();
    return true;
}

} // namespace

bool HandOverCommandLine(const fs::path& socketPath, const AnsiString& commandLine, int timeoutMs) {
    const std::string frames =
        EncodeInstanceFrame(TInstanceMessage::Activate, {}) + EncodeInstanceFrame(TInstanceMessage::CommandLine, commandLine);
    return SendFrames(socketPath, frames, 2, timeoutMs);
}

bool SendDdeExecute(const fs::path& socketPath, const AnsiString& request, int timeoutMs) {
    return SendFrames(socketPath, EncodeInstanceFrame(TInstanceMessage::DdeExecute, request), 1, timeoutMs);
}

} // namespace app
