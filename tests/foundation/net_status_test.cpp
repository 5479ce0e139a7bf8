// Tests of the socket error texts, transfer progress lines, durations, permission
// texts and the address test behind the connection check.
#include "foundation/net_status.h"

#include <ctime>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace foundation;

struct Progress {
    AnsiString text;
    int percent = -1;
};

Progress Format(std::int64_t total, std::int64_t before, std::int64_t moved, std::int64_t start, std::int64_t now) {
    Progress p;
    FormatTransferProgress(total, before, moved, start, now, p.text, p.percent);
    return p;
}

// Windows-1250 bytes of the Polish letters in the texts below.
const std::string kPostep = "Post\xEAp: ";
const std::string kPozostalo = " kB/s, pozosta\xB3o: ";

TEST(NetStatus, SocketErrorTexts) {
    struct { int code; std::string text; } cases[] = {
        {0, ""},
        {10054, "Po\xB3\xB9" "czenie zosta\xB3o przerwane"},
        {10052, "Po\xB3\xB9" "czenie zosta\xB3o przerwane"},
        {10101, "Po\xB3\xB9" "czenie nie jest ju\xBF aktywne"},
        {10043, "Protok\xF3\xB3 jest niedost\xEApny"},
        {10060, "Up\xB3yn\xB9\xB3 limit czasu oczekiwania"},
        {11003, "Nie mo\xBFna odnale\x9F\xE6 hosta - nieodwracalny b\xB3\xB9" "d"},
        {11004, "Host istnieje, ale brak mu wpisu szukanego typu"},
        {12345, "B\xB3\xB9" "d WINSOCK: 12345"},
        {10059, "B\xB3\xB9" "d WINSOCK: 10059"},
        {-1, "B\xB3\xB9" "d WINSOCK: -1"},
    };
    for (const auto& c : cases) EXPECT_EQ(SocketErrorText(c.code), c.text) << c.code;
}

TEST(NetStatus, TransferProgressShortAndLongForms) {
    // No total: no division, 0 percent.
    Progress p = Format(0, 0, 0, 0, 0);
    EXPECT_EQ(p.percent, 0);
    EXPECT_EQ(p.text, kPostep + "0% (0/0)");

    // Too few bytes, too little time or no start tick: the short form.
    struct { std::int64_t moved; std::int64_t start; std::int64_t now; } shortForms[] = {
        {5000, 1000, 900000}, {20000, 1000, 1500}, {20000, 1000, 2000}, {10000, 1000, 5000}, {20000, 0, 5000},
    };
    for (auto c : shortForms) {
        p = Format(100000, 0, c.moved, c.start, c.now);
        EXPECT_EQ(p.text, kPostep + std::to_string(c.moved * 100 / 100000) + "% (" + std::to_string(c.moved) +
                              "/100000)")
            << c.moved << " bytes after " << c.now - c.start << " ms";
    }

    // 20,480 bytes in 2 s: 10.00 kB/s; 79,520 bytes left at 10,240 B/s is 7.77 s -> 8.
    p = Format(100000, 0, 20480, 1000, 3000);
    EXPECT_EQ(p.percent, 20);
    EXPECT_EQ(p.text, kPostep + "20% (20480/100000), transfer: 10.00" + kPozostalo + "0:08 s");

    // A resumed transfer: what was there counts as done, not in the speed.
    p = Format(1000000, 900000, 51200, 1000, 6000);
    EXPECT_EQ(p.percent, 95);
    EXPECT_EQ(p.text, kPostep + "95% (951200/1000000), transfer: 10.00" + kPozostalo + "0:05 s");

    // Done (or more than the total): nothing left, percent held at 100.
    p = Format(30000, 10000, 30000, 1000, 5000);
    EXPECT_EQ(p.percent, 100);
    EXPECT_EQ(p.text, kPostep + "100% (40000/30000), transfer: 7.32" + kPozostalo + "0:00 s");

    // A slow, long transfer shows hours.
    p = Format(100000000, 0, 1024 * 1000, 1, 1000001);
    EXPECT_EQ(p.text, kPostep + "1% (1024000/100000000), transfer: 1.00" + kPozostalo + "26:50:56 s");
}

TEST(NetStatus, TransferSpeedUsesTheLocaleDecimalSeparator) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    Progress p = Format(100000, 0, 20480, 1000, 3000);
    QLocale::setDefault(saved);
    EXPECT_EQ(p.text, kPostep + "20% (20480/100000), transfer: 10,00" + kPozostalo + "0:08 s");
}

TEST(NetStatus, Durations) {
    struct { std::int64_t seconds; const char* text; } cases[] = {
        {0, "0:00"}, {9, "0:09"}, {59, "0:59"}, {60, "1:00"}, {61, "1:01"}, {3599, "59:59"},
        {3600, "1:00:00"}, {3601, "1:00:01"}, {4000, "1:06:40"}, {36000 + 59, "10:00:59"}, {-5, "0:00"},
    };
    for (auto c : cases) EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(NetStatus, PermissionTexts) {
    struct { const char* text; int number; const char* octal; } cases[] = {
        {"rwxr-xr-x", 755, "755"}, {"rw-r--r--", 644, "644"}, {"---------", 0, "000"},
        {"----r--r--", 0, ""},     {"rw-r--r-", 0, ""},      {"", 0, ""},
        {"------r--", 4, "004"},   {"sSxTtT-x-", 772, "772"},
    };
    for (auto c : cases) {
        EXPECT_EQ(PermissionTextToNumber(c.text), c.number) << c.text;
        EXPECT_EQ(PermissionTextToOctal(c.text), c.octal) << c.text;
    }
}

TEST(NetStatus, MillisecondsOfDayFollowLocalTime) {
    const int ms = GetMillisecondsOfDay();
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    const int expected = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000;
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 86400000);
    // The two readings may straddle a second (or midnight).
    const int diff = (expected - ms + 86400000) % 86400000;
    EXPECT_LT(std::min(diff, 86400000 - diff), 2000);
}

TEST(NetStatus, RoutableAddresses) {
    struct { const char* address; bool routable; } cases[] = {
        {"192.168.1.5", true}, {"10.0.0.1", true},   {"8.8.8.8", true},          {"127.0.0.1", false},
        {"127.1.2.3", false},  {"0.0.0.0", false},   {"169.254.10.20", false},   {"2001:db8::1", true},
        {"::1", false},        {"fe80::1", false},   {"::", false},              {"fd00::5", true},
    };
    for (auto c : cases) {
        sockaddr_storage storage{};
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        if (inet_pton(AF_INET, c.address, &in->sin_addr) == 1) {
            in->sin_family = AF_INET;
        } else {
            ASSERT_EQ(inet_pton(AF_INET6, c.address, &in6->sin6_addr), 1) << c.address;
            in6->sin6_family = AF_INET6;
        }
        EXPECT_EQ(IsRoutableAddress(reinterpret_cast<sockaddr*>(&storage)), c.routable) << c.address;
    }
    sockaddr other{};
    other.sa_family = AF_UNIX;
    EXPECT_FALSE(IsRoutableAddress(&other));
    EXPECT_FALSE(IsRoutableAddress(nullptr));
}

} // namespace
