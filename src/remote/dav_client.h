// The WebDAV client over libcurl: requests over one kept connection, PROPFIND listings,
// MKCOL, DELETE, MOVE (never overwriting), locks with If headers, streamed GET and PUT,
// bounded redirects, and the Polish texts of HTTP and multistatus failures.
#pragma once

#include <atomic>
#include <functional>
#include <string_view>
#include <map>
#include <string>
#include <vector>

#include "remote/remote_client.h"

namespace remote {

struct TWebDavResponse {
    AnsiString Href;
    int Status = 0;
    AnsiString Reason;
};

// The Polish text of an HTTP status code.
AnsiString StatusCodeText(int code);
// Failed members of a multistatus answer (codes 0 and 424 left out).
std::vector<TWebDavResponse> ParseMultiStatus(const std::string& answer);

class TVorClientDav : public TVorClient {
public:
    explicit TVorClientDav(ClientOwner& owner);
    ~TVorClientDav() override;
    TVorClientDav(const TVorClientDav&) = delete;
    TVorClientDav& operator=(const TVorClientDav&) = delete;

    bool Secure = false;
    AnsiString ExtraCaFile;  // a further trusted CA file beside the system store
    // Proxy (section Proxy of the settings), read on the main thread.
    bool ProxyUse = false;
    AnsiString ProxyName;
    int ProxyPort = 8080;
    AnsiString ProxyUser, ProxyPassword;

    bool HeadRequest(const AnsiString& path, int& status);
    bool CheckDavOptions(const AnsiString& path, bool& isDav, foundation::DateTime& serverDate);

    void Abort() override;
    std::unique_ptr<TVorListItems> ListFolder(const AnsiString& folder) override;
    bool SendCommand(const AnsiString& command) override;
    bool MakeFolder(const AnsiString& path, const AnsiString& lockToken) override;
    bool DeleteFile(const AnsiString& path, const AnsiString& lockToken) override;
    bool RemoveFolder(const AnsiString& path, bool emptyOnly, const AnsiString& lockToken) override;
    bool Rename(const AnsiString& oldPath, const AnsiString& newPath, const AnsiString& lockToken,
                bool skipLockFile) override;
    bool ChangeMode(const AnsiString& path, const AnsiString& digits) override;
    bool FileExists(const AnsiString& path, bool& exists) override;
    bool FolderExists(const AnsiString& path, bool& exists) override;
    bool ReadLock(const AnsiString& path, std::unique_ptr<TVorLock>& lock) override;
    bool Lock(const AnsiString& path, const TVorLock& lock) override;
    bool Unlock(const AnsiString& path, const AnsiString& lockToken) override;
    bool DownloadFile(const AnsiString& remotePath, const AnsiString& localPath, bool resume) override;
    bool UploadFile(const AnsiString& remotePath, const AnsiString& localPath, const AnsiString& lockToken,
                    bool resume) override;
    bool UploadFileSafe(const AnsiString& remotePath, const AnsiString& localPath,
                        const AnsiString& lockToken) override;

    // Request URLs carry no account; it goes in the Basic authentication header.
    std::string BaseUrl() const;
    std::string EncodePath(const AnsiString& path) const;

    struct Request {
        Request(std::string m, AnsiString p, std::vector<std::string> h = {}, std::string b = {},
                std::string type = {})
            : method(std::move(m)), path(std::move(p)), headers(std::move(h)), body(std::move(b)),
              contentType(std::move(type)) {}
        std::string method;
        AnsiString path;  // program text, already in its leading or folder form
        std::vector<std::string> headers;
        std::string body;
        std::string contentType;
        AnsiString uploadFile;    // streamed as the body when set
        AnsiString downloadFile;  // 200/206 bodies go here when set
        std::int64_t resumeOffset = 0;
        // Answer:
        int status = 0;
        std::string reason;
        std::map<std::string, std::string> answerHeaders;  // lower-case names
        std::string answer;
        int curlCode = 0;
        std::string curlError;
        bool writeFailed = false;
        int writeErrno = 0;           // of the failed local write
        bool answerTooLarge = false;  // the answer went past kMaxAnswer and was broken off
        // A 207 answer's body goes here as it arrives instead of into `answer`; false stops
        // the request (the body cannot be read).
        std::function<bool(const Request&, std::string_view)> multiStatusSink;
        bool sinkRefused = false;
        std::int64_t sunkBytes = 0;
    };

private:
    // Sends the request once, at most `redirects` redirects followed (the path is
    // replaced by the Location's path; another host is followed once, for this request only).
    bool Perform(Request& r, int redirectLimit = 5);
    bool PerformOnce(Request& r, const std::string& baseUrl, bool sendAccount);
    void SetHttpError(const Request& r);
    void SetMultiStatusError(const Request& r);
    void SetSocketError(const Request& r);
    void SetTooManyRedirects(const Request& r);
    bool IsXmlError(const Request& r) const;

    std::atomic<bool> abort_{false};
    // The libcurl handle kept between requests: its connection (and TLS session) goes on
    // serving the next request to the server instead of a new one each time.
    void* curl_ = nullptr;
    TransferProgress progress_;
    int transferMode_ = 0;  // 0 none, 1 download, 2 upload
};

} // namespace remote
