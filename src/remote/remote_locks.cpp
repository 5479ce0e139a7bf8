// Remote locks (TVorLock, TFtpLock, TDavLock): owner texts, the ".lck" file and the WebDAV lock
// body and answer.
#include "remote/remote_locks.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/file_io.h"
#include "foundation/settings_store.h"
#include "remote/dav_xml.h"
#include "remote/remote_text.h"

namespace remote {

// Either field is enough for a match, but an empty one never counts; without that check a lock
// with no author would belong to anyone whose AuthorName setting is unset.
bool TVorLock::IsMine() const {
    const AnsiString name = foundation::ReadSettingString("Main", "AuthorName", "");
    const AnsiString mail = foundation::ReadSettingString("Main", "AuthorEmail", "");
    return (!Author.empty() && Author == name) || (!Email.empty() && Email == mail);
}

// Splits an owner text into Email and Author, whichever order they come in. "A mailto:m B" has p =
// 2 and b = 10, so Email becomes "m" and the remaining "A  B" is tidied to "A B". Without
// "mailto:" Email is emptied and the whole text is the author.
void TVorLock::SetOwnerText(std::string_view input) {
    std::string text = Trim(input);
    // The address ends at the next space, so a tab has to become one first.
    for (char& c : text)
        if (c == '\t') c = ' ';
    // UpperAscii keeps the length, so a position found in its result also fits text.
    const size_t p = UpperAscii(text).find("MAILTO:");
    if (p != std::string::npos) {
        const size_t b = text.find(' ', p);
        if (b != std::string::npos) {
            Email = text.substr(p + 7, b - p - 7);
            text.erase(p, b - p);
        } else {
            Email = text.substr(p + 7);
            text.erase(p);
        }
    } else {
        Email.clear();
    }
    text = Trim(text);
    size_t dbl;
    while ((dbl = text.find("  ")) != std::string::npos) text.erase(dbl, 1);
    Author = text;
}

// Builds the form SetOwnerText reads; an e-mail without an author gives "mailto:" and the address,
// with no space in front.
AnsiString TVorLock::GetOwnerText() const {
    AnsiString out = Trim(Author);
    const AnsiString mail = Trim(Email);
    if (!mail.empty()) {
        if (!out.empty()) out += ' ';
        out += "mailto:" + mail;
    }
    return out;
}

std::string TFtpLock::FileText() const {
    char date[64];
    std::snprintf(date, sizeof date, "%.15g", LockTime);  // always "." whatever the locale
    // LoadFromText reads a date with a comma as 0, so a decimal comma must not reach the file.
    for (char* c = date; *c; ++c)
        if (*c == ',') *c = '.';
    // Each key takes one line, so CR LF inside the comment is stored as "___" and LoadFromText
    // turns it back.
    std::string comment = Comment;
    size_t at;
    while ((at = comment.find("\r\n")) != std::string::npos) comment.replace(at, 2, "___");
    return "[lock]\r\nauthor=" + Author + "\r\nemail=" + Email + "\r\ndatetime=" + date + "\r\ncomment=" + comment +
           "\r\n";
}

// Fields are reset first, so nothing of an earlier lock survives a missing key. Keys count only
// inside "[lock]", their case and surrounding spaces are ignored, and the last of repeated keys
// wins; values keep their spaces.
void TFtpLock::LoadFromText(std::string_view text) {
    Author.clear();
    Email.clear();
    Comment.clear();
    LockTime = 0;
    bool inLock = false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        std::string line(text.substr(start, nl - start));
        start = nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            inLock = EqualsNoCase(trimmed, "[lock]");
            continue;
        }
        const size_t eq = line.find('=');
        if (!inLock || eq == std::string::npos) continue;
        const std::string key = LowerAscii(Trim(line.substr(0, eq)));
        const std::string value = line.substr(eq + 1);
        if (key == "author") Author = value;
        else if (key == "email") Email = value;
        else if (key == "datetime") {
            // strtod has to use up the whole value: "45000.5" is taken, while "45000.5x" or an
            // empty value gives 0.
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            LockTime = (!value.empty() && end && *end == '\0' && value.find(',') == std::string::npos) ? v : 0;
        } else if (key == "comment") {
            Comment = value;
            size_t at;
            while ((at = Comment.find("___")) != std::string::npos) Comment.replace(at, 3, "\r\n");
        }
        if (nl == text.size()) break;
    }
}

void TFtpLock::LoadFromFile(const AnsiString& path) { LoadFromText(foundation::ReadWholeFile(path)); }

void TFtpLock::SaveToFile(const AnsiString& path) const {
    foundation::WriteWholeFile(FileText(), path);
}

namespace {

// Covers element text only, since quotes pass unchanged and attribute values would need them
// escaped. Working character by character keeps the "&" of an added "&amp;" from being escaped
// again.
std::string XmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

std::string TDavLock::GetLockRequestBody() const {
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n") + "<lockinfo xmlns=\"DAV:\">\r\n" +
           "<lockscope>" + (Exclusive ? "<exclusive/>" : "<shared/>") + "</lockscope>\r\n" +
           "<locktype><write/></locktype>\r\n" + "<owner>" + XmlEscape(AnsiToUtf8(GetOwnerText())) + "</owner>\r\n" +
           "</lockinfo>";
}

// Returns false with all fields untouched for a null node or another element. A true result does
// not promise a token: without an href LockToken is empty.
bool TDavLock::LoadFromActiveLock(TIEDXMLNode* node) {
    if (!node || !EqualsNoCase(node->Name, "activelock")) return false;
    Exclusive = node->GetChild("lockscope")->FindNode("exclusive", 2, 2) != nullptr;
    DepthInfinity = node->GetChild("depth")->GetValue() == "infinity";
    SetOwnerText(Utf8ToAnsi(node->GetChild("owner")->GetValue()));
    const std::string timeout = node->GetChild("timeout")->GetValue();
    // Stays -1 unless a whole number follows the prefix: "Second-3600" gives 3600, "Infinite"
    // gives -1.
    Timeout = -1;
    if (StartsWithNoCase(timeout, "SECOND-")) {
        const std::string digits = timeout.substr(7);
        char* end = nullptr;
        const long v = std::strtol(digits.c_str(), &end, 10);
        Timeout = (!digits.empty() && end && *end == '\0') ? static_cast<std::int32_t>(v) : -1;
    }
    TIEDXMLNode* token = node->GetChild("locktoken")->FindNode("href", 2, 2);
    LockToken = token ? token->GetValue() : AnsiString();
    return true;
}

} // namespace remote
