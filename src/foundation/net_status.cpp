// Network status and transfer texts (see net_status.h).
#include "foundation/net_status.h"

#include <cmath>
#include <ctime>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QLocale>
#include <QString>

#include "platform/ansi_text.h"

namespace foundation {

namespace {

AnsiString NetStatusFromUtf8(std::string_view utf8) {
    return platform::Utf8ToAnsi(utf8);
}

struct SocketError {
    int code;
    const char* text;  // UTF-8
};

// Keyed by Winsock error numbers, each listed once, so the order does not affect the search in
// SocketErrorText. Some numbers share a text.
const SocketError kSocketErrors[] = {
    {10004, "Operacja systemowa została przerwana"},
    {10013, "Dostęp zabroniony"},
    {10014, "Błędny wskaźnik"},
    {10022, "Nieprawidłowy argument"},
    {10024, "Przekroczono dopuszczalny limit połączeń"},
    {10035, "Zasób tymczasowo niedostępny"},
    {10036, "Operacja jest w trakcie wykonywania"},
    {10037, "Operacja już w trakcie wykonywania"},
    {10038, "Błędne gniazdko"},
    {10039, "Brak adresu docelowego"},
    {10040, "Wiadomość jest zbyt duża"},
    {10041, "Niewłaściwy protokół"},
    {10042, "Protokół jest niedostępny"},
    {10043, "Protokół jest niedostępny"},
    {10044, "Gniazdko jest nieobsługiwane"},
    {10045, "Operacja nie obsługiwana na gniazdku"},
    {10046, "Rodzina protokołów nie jest obsługiwana"},
    {10047, "Rodzina adresów nie jest obsługiwana"},
    {10048, "Adres jest już w użyciu"},
    {10049, "Adres jest nieprawidłowy"},
    {10050, "Sieć jest niedostępna"},
    {10051, "Sieć jest niedostępna"},
    {10052, "Połączenie zostało przerwane"},
    {10053, "Połączenie zostało przerwane"},
    {10054, "Połączenie zostało przerwane"},
    {10055, "Brak miejsca na bufor"},
    {10056, "Połączenie jest już nawiązane"},
    {10057, "Połączenie nie jest nawiązane"},
    {10058, "Połączenie nie jest już aktywne"},
    {10060, "Upłynął limit czasu oczekiwania"},
    {10061, "Połączenie zostało odrzucone"},
    {10064, "Host jest niedostępny"},
    {10065, "Brak drogi do hosta"},
    {10067, "Zbyt wiele aplikacji sieciowych"},
    {10091, "Podsystem sieciowy nie jest obsługiwany"},
    {10092, "Biblioteka DLL nie obsługuje tej aplikacji"},
    {10093, "Biblioteka DLL nie jest zainicjowana"},
    {10101, "Połączenie nie jest już aktywne"},
    {11001, "Nie można odnaleźć hosta"},
    {11002, "Nie można odnaleźć hosta - nieautorytatywne"},
    {11003, "Nie można odnaleźć hosta - nieodwracalny błąd"},
    {11004, "Host istnieje, ale brak mu wpisu szukanego typu"},
};

// Rounds as the platform's Round does: halves to the even neighbour.
std::int64_t RoundHalfEven(double v) {
    // nearbyint follows the current rounding mode, which by default sends halves to the even side:
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int64_t>(std::nearbyint(v));
}

// Meant for 0 to 99; FormatDuration passes remainders from 0 to 59.
AnsiString TwoDigits(std::int64_t v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

} // namespace

bool IsRoutableAddress(const sockaddr* address) {
    // getifaddrs may list an interface without an address.
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        const std::uint32_t a = ntohl(in->sin_addr.s_addr);
        const bool unset = a == 0;
        const bool loopback = (a >> 24) == 127;
        const bool linkLocal = (a >> 16) == 0xA9FE;  // 169.254/16: no server gave us an address
        // Private ranges such as 192.168.x.x pass, since a router can lead from them to the
        // internet.
        return !unset && !loopback && !linkLocal;
    }
    if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        const in6_addr& a = in6->sin6_addr;
        return !IN6_IS_ADDR_UNSPECIFIED(&a) && !IN6_IS_ADDR_LOOPBACK(&a) && !IN6_IS_ADDR_LINKLOCAL(&a);
    }
    // Other families, such as the link-layer entries getifaddrs also returns, do not count.
    return false;
}

// Judges by the interfaces alone and sends nothing: true means that one is up, running, not
// loopback and has a routable address, not that a remote host answers.
bool IsInternetConnected() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool connected = false;
    for (ifaddrs* i = list; i && !connected; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && IsRoutableAddress(i->ifa_addr))
            connected = true;
    }
    // The loop ends by its condition rather than by a return, so the list is freed on both
    // outcomes.
    freeifaddrs(list);
    return connected;
}

AnsiString SocketErrorText(int code) {
    if (code == 0) return {};
    for (const auto& e : kSocketErrors)
        if (e.code == code) return NetStatusFromUtf8(e.text);
    // A number outside the table is still shown to the user, as in "Błąd WINSOCK: 10099".
    return NetStatusFromUtf8("Błąd WINSOCK: " + std::to_string(code));
}

void FormatTransferProgress(std::int64_t totalBytes, std::int64_t presentBefore, std::int64_t movedBytes,
                            std::int64_t startTick, std::int64_t currentTick, AnsiString& text, int& percent) {
    const std::int64_t done = presentBefore + movedBytes;
    // A total of 0 means 0 percent here, which also avoids dividing by zero.
    std::int64_t p = totalBytes == 0 ? 0 : RoundHalfEven(static_cast<double>(done) / totalBytes * 100.0);
    // Only the percentage is clamped; the counts stay as they are, so 250 of 200 bytes reads "100%
    // (250/200)".
    percent = static_cast<int>(p < 0 ? 0 : p > 100 ? 100 : p);

    const std::int64_t elapsed = currentTick - startTick;
    const std::string counts =
        std::to_string(percent) + "% (" + std::to_string(done) + "/" + std::to_string(totalBytes) + ")";
    // Speed is shown only after more than 10000 bytes and 1000 ms, with a start tick set. These
    // limits also keep both divisions below away from zero.
    if (startTick != 0 && movedBytes > 10000 && elapsed > 1000) {
        // Bytes present before the start are left out, or a resumed transfer would look too fast.
        // With 2048000 bytes moved in 4000 ms, speed is 512000 bytes a second, shown as 500 with
        // two decimals; if 2048000 bytes remain, the time left is 4 s, shown as "0:04".
        const double speed = movedBytes / (elapsed / 1000.0);
        const std::int64_t remaining = done < totalBytes ? RoundHalfEven((totalBytes - done) / speed) : 0;
        QString kbs = QString::number(speed / 1024.0, 'f', 2);
        // QString::number writes a dot whatever the locale, so the user's decimal sign is put in
        // afterwards.
        kbs.replace(QLatin1Char('.'), QLocale().decimalPoint());
        text = NetStatusFromUtf8("Postęp: " + counts + ", transfer: " + kbs.toStdString() +
                        " kB/s, pozostało: " + FormatDuration(remaining) + " s");
    } else {
        text = NetStatusFromUtf8("Postęp: " + counts);
    }
}

AnsiString FormatDuration(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const std::int64_t hours = seconds / 3600;
    // Whole minutes less whole hours: 3725 s is 62 minutes, leaving 2, and the result is
    // "1:02:05". Below an hour the minutes are not padded, so 65 s gives "1:05".
    const std::int64_t minutes = seconds / 60 % 60;
    const std::int64_t secs = seconds % 60;
    if (hours > 0) return std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(secs);
    return std::to_string(minutes) + ":" + TwoDigits(secs);
}

// Local wall-clock time, which starts again from 0 at midnight and jumps when the clock is set, so
// a difference of two results can be negative.
int GetMillisecondsOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600000 + local.tm_min * 60000 + local.tm_sec * 1000 +
           static_cast<int>(now.tv_nsec / 1000000);
}

int PermissionTextToNumber(std::string_view text) {
    // Expects the nine permission letters without the leading file type. Another length gives 0,
    // the same as "---------".
    if (text.size() != 9) return 0;
    int number = 0;
    for (int group = 0; group < 3; ++group) {
        int digit = 0;
        // The shift gives 4, 2 and 1 for the three places, and any character but "-" counts as
        // set. "rwxr-xr--" gives 7, 5 and 4, returned as the decimal number 754.
        for (int i = 0; i < 3; ++i)
            if (text[static_cast<size_t>(group * 3 + i)] != '-') digit += 4 >> i;
        number = number * 10 + digit;
    }
    return number;
}

AnsiString PermissionTextToOctal(std::string_view text) {
    if (text.size() != 9) return {};
    AnsiString digits = std::to_string(PermissionTextToNumber(text));
    // The number loses leading zeros, so "---r--r--" comes back as 44 and is padded to "044". It
    // is at most 777, so the count of zeros cannot go below 0.
    return AnsiString(3 - digits.size(), '0') + digits;
}

} // namespace foundation
