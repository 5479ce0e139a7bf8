// Remote locks (TVorLock, TFtpLock, TDavLock): the owner record, the ".lck" companion file of FTP
// and SFTP servers and the WebDAV write lock with its request body and answer.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/ansi_string.h"
#include "foundation/dates.h"

namespace remote {

using foundation::AnsiString;
class TIEDXMLNode;

class TVorLock {
public:
    virtual ~TVorLock() = default;
    AnsiString Author;
    AnsiString Email;

    // The user's own lock: the author equals the setting AuthorName or the e-mail equals
    // AuthorEmail (section Main), exactly.
    virtual bool IsMine() const;
    void SetOwnerText(std::string_view text);
    AnsiString GetOwnerText() const;
};

class TFtpLock : public TVorLock {
public:
    foundation::DateTime LockTime = 0;
    AnsiString Comment;  // may hold line breaks (CR LF)

    // Missing keys read as empty, an unreadable date as 0. Raises Error when the file
    // cannot be read.
    void LoadFromFile(const AnsiString& path);
    // The file is replaced whole (temporary file and rename). Raises Error on failure.
    void SaveToFile(const AnsiString& path) const;
    std::string FileText() const;
    void LoadFromText(std::string_view text);
};

class TDavLock : public TVorLock {
public:
    bool Exclusive = false;
    bool DepthInfinity = false;
    std::int32_t Timeout = -1;  // seconds; up to 0 means infinite or unknown
    AnsiString LockToken;

    // UTF-8 XML body of a LOCK request.
    std::string GetLockRequestBody() const;
    bool LoadFromActiveLock(TIEDXMLNode* node);
};

} // namespace remote
