// Transfer error messages.
#include "remote/transfer_errors.h"

#include <initializer_list>
#include <string_view>

#include "remote/remote_text.h"

namespace remote {

namespace {

// The search is case sensitive, so the caller passes lowered text and writes the fragments in
// lower case. An empty list gives false.
bool HasAny(const std::string& text, std::initializer_list<std::string_view> fragments) {
    for (std::string_view f : fragments)
        if (text.find(f) != std::string::npos) return true;
    return false;
}

// The last part of a path; a folder's path may end in a separator (WebDAV folders do),
// which names no part. The root keeps its separator.
AnsiString NameAfter(const AnsiString& path, std::string_view separators) {
    // For "/site/img/" the last non-separator is at 8, trimmed is "/site/img", its last separator
    // is at 5 and the result is "img". A path of separators alone, or an empty one, comes back as
    // it is.
    const size_t end = path.find_last_not_of(separators);
    if (end == AnsiString::npos) return path;
    const AnsiString trimmed = path.substr(0, end + 1);
    const size_t at = trimmed.find_last_of(separators);
    return at == AnsiString::npos ? trimmed : trimmed.substr(at + 1);
}

} // namespace

// The first matching group wins, so the order of the tests is part of the result. "Permission
// denied (publickey)" gives the private key message, because that group stands before the one for
// permissions; "550 Permission denied" gives the permission message, because "550 " is only looked
// for afterwards.
AnsiString ClassifyServerError(const AnsiString& raw, const AnsiString& protocol, bool sftpKeyAuth) {
    const std::string text = LowerAscii(Trim(raw));
    // Without raw text there is nothing to search, so a general connection message is returned.
    if (text.empty()) return FormatOne(Txt("Błąd połączenia %s."), protocol);
    if (HasAny(text, {"host key"})) return Txt("Weryfikacja klucza hosta serwera SFTP nie powiodła się.");
    if (HasAny(text, {"private key", "passphrase", "key file", "key is encrypted", "invalid key", "bad passphrase",
                      "publickey"}))
        return Txt("Nie udało się użyć klucza prywatnego lub passphrase dla połączenia SFTP.");
    // The space after a code keeps "401 " from matching the start of a longer number such as 4015.
    if (HasAny(text, {"authentication failed", "auth failed", "not logged in", "login incorrect", "invalid password",
                      "authorization failed", "unable to authenticate", "authentications that can continue", "401 ",
                      "530 "}))
        return sftpKeyAuth ? Txt("Serwer SFTP odrzucił klucz prywatny lub passphrase.")
                           : FormatOne(Txt("Nie udało się zalogować do serwera %s."), protocol);
    if (HasAny(text, {"permission denied", "access denied", "forbidden", "403 "}))
        return FormatOne(Txt("Brak uprawnień do wykonania operacji na serwerze %s."), protocol);
    if (HasAny(text, {"no such", "not found", "not exist", "errno 2", "550 "}))
        return FormatOne(Txt("Nie znaleziono pliku lub katalogu na serwerze %s."), protocol);
    if (HasAny(text, {"timed out", "timeout", "socket closed", "cannot receive data", "connection reset",
                      "connection closed", "broken pipe", "10053", "10054", "10060"}))
        return FormatOne(Txt("Połączenie z serwerem %s zostało przerwane lub upłynął limit czasu."), protocol);
    return FormatOne(Txt("Wystąpił błąd operacji na serwerze %s."), protocol);
}

// The cause stands alone before the first '\r', so code that cuts a message there, as
// RetryNoticeText does, keeps the cause and drops the technical details.
AnsiString DescribeServerError(const AnsiString& raw, const AnsiString& protocol, bool sftpKeyAuth) {
    const AnsiString cause = ClassifyServerError(raw, protocol, sftpKeyAuth);
    const AnsiString trimmed = Trim(raw);
    if (trimmed.empty()) return cause;
    // Text that is already the classified message would otherwise be shown twice, once as the
    // cause and once as the details.
    if (EqualsNoCase(cause, trimmed)) return trimmed;
    return cause + "\r\n\r\n" + Txt("Szczegóły techniczne:") + "\r\n" + trimmed;
}

AnsiString DescribeLocalError(const AnsiString& raw) {
    const AnsiString cause = Txt("Wystąpił błąd na dysku lokalnym (nie na serwerze).");
    const AnsiString trimmed = Trim(raw);
    if (trimmed.empty()) return cause;
    return cause + "\r\n\r\n" + Txt("Szczegóły techniczne:") + "\r\n" + trimmed;
}

// The text names what failed but not why. Uploads show the last part of the local path, downloads
// that of the remote path, and the other remote jobs the full remote path.
AnsiString DescribeJobFailure(TransferJobKind kind, bool folder, const AnsiString& localPath,
                              const AnsiString& remotePath) {
    const AnsiString remoteName = NameAfter(remotePath, "/\\");
    // Only "/" separates here, so a backslash stays part of a local file name.
    const AnsiString localName = NameAfter(localPath, "/");  // local paths use "/" here
    auto pick = [&](const char* folderText, const char* fileText, const AnsiString& folderArg,
                    const AnsiString& fileArg) {
        return folder ? FormatOne(Txt(folderText), folderArg) : FormatOne(Txt(fileText), fileArg);
    };
    switch (kind) {
    case TransferJobKind::Upload:
        return pick("Próba wysłania folderu \"%s\" nie powiodła się.", "Próba wysłania pliku \"%s\" nie powiodła się.",
                    localName, localName);
    case TransferJobKind::Download:
        return pick("Próba pobrania folderu \"%s\" nie powiodła się.", "Próba pobrania pliku \"%s\" nie powiodła się.",
                    remoteName, remoteName);
    case TransferJobKind::DeleteRemote:
        return pick("Próba usunięcia folderu \"%s\" nie powiodła się.",
                    "Próba usunięcia pliku \"%s\" nie powiodła się.", remotePath, remotePath);
    case TransferJobKind::RenameRemote:
        return pick("Próba zmiany nazwy folderu \"%s\" nie powiodła się.",
                    "Próba zmiany nazwy pliku \"%s\" nie powiodła się.", remotePath, remotePath);
    case TransferJobKind::MakeRemoteFolder:
        return FormatOne(Txt("Próba utworzenia folderu \"%s\" nie powiodła się."), remotePath);
    case TransferJobKind::ChangeRemoteMode:
        return pick("Próba zmiany uprawnień folderu \"%s\" nie powiodła się.",
                    "Próba zmiany uprawnień pliku \"%s\" nie powiodła się.", remotePath, remotePath);
    // For the local jobs a folder is shown with its full path, a file by its name only.
    case TransferJobKind::MakeLocalFolder:
        return pick("Próba utworzenia folderu \"%s\" nie powiodła się.",
                    "Próba utworzenia pliku \"%s\" nie powiodła się.", localPath, localName);
    case TransferJobKind::DeleteLocal:
        return pick("Próba usunięcia folderu \"%s\" nie powiodła się.",
                    "Próba usunięcia pliku \"%s\" nie powiodła się.", localPath, localName);
    // An Other job has no sentence, so the caller gets an empty string.
    case TransferJobKind::Other: break;
    }
    return {};
}

AnsiString RetryNoticeText(const AnsiString& raw) {
    // Without a '\r' cr is npos and substr takes the whole text; "Timeout\r\nDetails" gives
    // "timeout".
    const size_t cr = raw.find('\r');
    return FormatOne(Txt("Wystpił błąd (%s), ponawianie próby..."), LowerAscii(raw.substr(0, cr)));
}

} // namespace remote
