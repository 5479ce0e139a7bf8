#include "app/version_check.h"

#include <cctype>

#include "app/maker_pages.h"
#include "app/web_open.h"
#include "documents/message_hooks.h"
#include "foundation/settings_store.h"

namespace app {

namespace {

LatestVersionSource& Source() {
    static LatestVersionSource source;
    return source;
}

AnsiString Filled(const char* utf8, const AnsiString& a, const AnsiString& b) {
    AnsiString text = documents::Txt(utf8);
    for (const AnsiString* value : {&a, &b}) {
        const size_t at = text.find("%s");
        if (at == AnsiString::npos) break;
        text.replace(at, 2, *value);
    }
    return text;
}

// The maker's update service at the address of the settings: one message when it cannot
// be asked or answers something else than a version number.
std::optional<int> AskUpdateService() {
    const AnsiString address = foundation::ReadSettingString("Main", "UpdateCheckAddress", DefaultUpdateCheckAddress());
    std::string answer;
    AnsiString error;
    if (!DownloadMakerText(address, answer, error)) {
        documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Sprawdzanie dostępności nowej wersji"),
                               Filled("Nie można połączyć się z serwisem aktualizacji (%s): %s", address, error));
        return std::nullopt;
    }
    const std::optional<int> latest = ParseVersionText(answer);
    if (!latest)
        documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Sprawdzanie dostępności nowej wersji"),
                               Filled("Serwis aktualizacji (%s) nie podał numeru wersji.%s", address, ""));
    return latest;
}

} // namespace

void SetLatestVersionSource(LatestVersionSource source) {
    Source() = std::move(source);
}

const LatestVersionSource& GetLatestVersionSource() {
    static const LatestVersionSource service = [] { return AskUpdateService(); };
    return Source() ? Source() : service;
}

AnsiString DefaultUpdateCheckAddress() {
    return MakerPageUrl("version");
}

AnsiString DefaultOnlineHelpIndexAddress() {
    return MakerPageUrl("helpindex");
}

std::optional<int> ParseVersionText(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty() || text.size() > 20) return std::nullopt;
    // "6.4.2.1" (up to four parts) or the number itself.
    int parts[4] = {0, 0, 0, 0};
    int count = 0;
    long value = -1;
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            if (value > 99999999) return std::nullopt;
        } else if (c == '.' && value >= 0 && count < 3) {
            parts[count++] = static_cast<int>(value);
            value = -1;
        } else {
            return std::nullopt;
        }
    }
    if (value < 0) return std::nullopt;
    if (count == 0) return static_cast<int>(value);
    parts[count++] = static_cast<int>(value);
    for (int i = 1; i < 4; ++i)
        if (parts[i] > 99) return std::nullopt;
    if (parts[0] > 999) return std::nullopt;
    return parts[0] * 1000000 + parts[1] * 10000 + parts[2] * 100 + parts[3];
}

bool DownloadMakerText(const AnsiString& address, std::string& text, AnsiString& error) {
    TWebRequest request;
    if (!BuildWebRequest(CompleteWebAddress(address), false, {}, {}, request)) {
        error = documents::Txt("nieprawidłowy adres");
        return false;
    }
    return DownloadWebPage(request, text, error, 15000);
}

} // namespace app
