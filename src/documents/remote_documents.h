// What the document list needs of the remote engine: downloading a remote document for
// opening or reloading, and uploading a saved working copy. The remote engine implements
// it and installs it at start-up; without one, remote names cannot be opened or saved.
#pragma once

#include <memory>

#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;

class TFileObjects;

class IRemoteDocuments {
public:
    virtual ~IRemoteDocuments() = default;

    // Downloads the URL (and its companion file) into a new file of the private
    // temporary folder, then opens it through list.OpenDocumentX (url, that file,
    // securityMode, activate), or with asNewCopy through list.NewDocumentFromText. The
    // engine parses the URL, finds credentials and the security mode, shows its progress
    // and reports its own connection errors. Answers what the opening answered; false
    // when nothing was downloaded.
    virtual bool OpenRemoteDocument(TFileObjects& list, const AnsiString& url, bool activate, bool asNewCopy) = 0;

    // Downloads the URL into `localFile` (an existing file of the private temporary
    // folder) for a reload; false when nothing was downloaded.
    virtual bool DownloadDocument(const AnsiString& url, const AnsiString& localFile) = 0;

    // Uploads the written working copy to the URL; `permissions` is the remote file's
    // permission text noted by a safe upload (in) and found (out).
    virtual bool UploadDocument(const AnsiString& workingCopy, const AnsiString& url, AnsiString& permissions,
                                int securityMode) = 0;
};

void SetRemoteDocuments(std::shared_ptr<IRemoteDocuments> remote);
std::shared_ptr<IRemoteDocuments> RemoteDocuments();

} // namespace documents
