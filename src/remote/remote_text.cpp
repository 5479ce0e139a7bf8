// Text helpers of the remote clients.
#include "remote/remote_text.h"

#include <chrono>

#include <QString>

#include "platform/ansi_text.h"

namespace remote {

AnsiString Txt(std::string_view utf8) {
    return platform::Utf8ToAnsi(utf8);
}

// Character references in the text are decoded on this way, which is why names go through
// NameToWire instead.
std::string AnsiToUtf8(std::string_view ansi) {
    return platform::AnsiToQStringDecodingRefs(ansi).toUtf8().toStdString();
}

AnsiString Utf8ToAnsi(std::string_view utf8) {
    return platform::Utf8ToAnsi(utf8);
}

std::string NativePath(std::string_view ansiPath) { return platform::AnsiToNativePath(ansiPath); }

std::string NameToWire(std::string_view ansiPath) { return platform::AnsiToNativePath(ansiPath); }

AnsiString WireToName(std::string_view wire) { return platform::NativeToAnsiPath(wire); }

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Changes single bytes in place, so positions in the result are valid in the source; SetOwnerText
// relies on this.
std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && LowerAscii(a) == LowerAscii(b); }

// The size test comes first because the subtraction would wrap around for a text shorter than the
// ending.
bool EndsWithNoCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && EqualsNoCase(text.substr(text.size() - ending.size()), ending);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Cuts all bytes up to the space, so tabs, line breaks and NULs go too. The unsigned cast matters:
// as negative chars, national letters would be cut as well.
std::string Trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    return std::string(text.substr(b, e - b));
}

// "%d" is looked for only when there is no "%s". One replacement is made, so a "%s" inside the
// value stays as text.
AnsiString FormatOne(std::string_view pattern, std::string_view value) {
    AnsiString out(pattern);
    size_t at = out.find("%s");
    if (at == AnsiString::npos) at = out.find("%d");
    if (at != AnsiString::npos) out.replace(at, 2, value);
    return out;
}

// "/a/b" gives "/a" and "b", "/b" gives "/" and "b", "b" gives an empty folder, and "/a/" an empty
// name. The path must not be a view of folder, which is written before the name is cut out.
void SplitRemotePath(std::string_view path, AnsiString& folder, AnsiString& name) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        folder.clear();
        name = AnsiString(path);
        return;
    }
    folder = slash == 0 ? AnsiString("/") : AnsiString(path.substr(0, slash));
    name = AnsiString(path.substr(slash + 1));
}

std::int64_t TickMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace remote
