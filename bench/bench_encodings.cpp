// Speed of DecodeFromEncoding and EncodeToEncoding on 50 MB of UTF-8 and of ISO-8859-2
// text, each next to glibc's iconv doing the same conversion on the same data. The 1 MB
// runs show the conversion itself: at 50 MB every result lands in fresh pages from the
// system, whose first touch costs as much as the conversion on some machines.
#include <benchmark/benchmark.h>

#include "bench_iconv.h"
#include <iconv.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "foundation/encodings.h"

namespace {

// Polish prose with some markup; every character exists in Windows-1250 and ISO-8859-2,
// so iconv converts it without errors and both sides do the same work.
const char* const kParagraph =
    "<p class=\"tekst\">Zażółć gęślą jaźń. Pchnąć w tę łódź jeża lub ośm skrzyń fig. "
    "Źdźbło trawy, Śląsk, Łódź, Gdańsk i Kraków; ŻÓŁW ĄĘ.</p>\n"
    "<p>Mała wieś nad rzeką, ciche popołudnie: dzieci bawią się na łące, a pies śpi.</p>\n";

// The whole input through iconv into a buffer of `capacity` bytes (the caller knows the
// size of the result, so iconv allocates no more than our conversions do).
std::string Convert(const std::string& input, const char* from, const char* to, size_t capacity)
{
    return bench::IconvConvert(input, from, to, capacity);
}

struct Data {
    std::string utf8;
    std::string iso;
    std::string ansi;  // the internal text of both

    explicit Data(size_t size)
    {
        setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
        while (utf8.size() < size)
            utf8 += kParagraph;
        iso = Convert(utf8, "UTF-8", "ISO-8859-2", utf8.size());
        ansi = Convert(utf8, "UTF-8", "CP1250", utf8.size());
        if (foundation::DecodeFromEncoding(utf8, foundation::kEncUtf8, true) != ansi ||
            foundation::DecodeFromEncoding(iso, 5, true) != ansi)
            throw std::runtime_error("the conversions disagree with iconv");
    }
};

// Arg 0 of a run: the size in MB (1 or 50).
const Data& TheData(const benchmark::State& state)
{
    static const Data small(1u << 20);
    static const Data large(50u << 20);
    return state.range(0) == 1 ? small : large;
}

foundation::ConversionSettings Settings()
{
    return {};
}

void Ours(benchmark::State& state, const std::string& input, bool decode, foundation::TEncodingCode code)
{
    const foundation::ConversionSettings settings = Settings();
    for (auto _ : state) {
        std::string out = decode ? foundation::DecodeFromEncoding(input, code, true, settings)
                                 : foundation::EncodeToEncoding(input, code, settings);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void Iconv(benchmark::State& state, const std::string& input, const char* from, const char* to,
           const std::string& result)
{
    for (auto _ : state) {
        std::string out = Convert(input, from, to, result.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void BM_DecodeUtf8(benchmark::State& s) { Ours(s, TheData(s).utf8, true, foundation::kEncUtf8); }
void BM_DecodeUtf8_Iconv(benchmark::State& s)
{
    Iconv(s, TheData(s).utf8, "UTF-8", "CP1250", TheData(s).ansi);
}
void BM_EncodeUtf8(benchmark::State& s) { Ours(s, TheData(s).ansi, false, foundation::kEncUtf8); }
void BM_EncodeUtf8_Iconv(benchmark::State& s)
{
    Iconv(s, TheData(s).ansi, "CP1250", "UTF-8", TheData(s).utf8);
}
void BM_DecodeIso8859_2(benchmark::State& s) { Ours(s, TheData(s).iso, true, 5); }
void BM_DecodeIso8859_2_Iconv(benchmark::State& s)
{
    Iconv(s, TheData(s).iso, "ISO-8859-2", "CP1250", TheData(s).ansi);
}
void BM_EncodeIso8859_2(benchmark::State& s) { Ours(s, TheData(s).ansi, false, 5); }
void BM_EncodeIso8859_2_Iconv(benchmark::State& s)
{
    Iconv(s, TheData(s).ansi, "CP1250", "ISO-8859-2", TheData(s).iso);
}

// One line of 16 MB of a sentence repeated (arg 0: ASCII, 1: Cyrillic, 2: Chinese): outside
// Windows-1250 every letter is a reference "&#N;" of the internal text.
const char* const kSentences[] = {"Hello world. ", "Привет мир. ", "你好，世界。"};

struct OneLine {
    std::string utf8;
    std::string ansi;
    explicit OneLine(int kind)
    {
        setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
        utf8 = "<meta charset=\"utf-8\"><p>";
        while (utf8.size() < (size_t{16} << 20))
            utf8 += kSentences[kind];
        utf8 += "</p>";
        ansi = foundation::DecodeFromEncoding(utf8, foundation::kEncUtf8, true, Settings());
        if (foundation::EncodeToEncoding(ansi, foundation::kEncUtf8, Settings()) != utf8)
            throw std::runtime_error("the page does not read back");
    }
};

const OneLine& TheLine(const benchmark::State& state)
{
    static const OneLine ascii(0), cyrillic(1), chinese(2);
    return state.range(0) == 0 ? ascii : state.range(0) == 1 ? cyrillic : chinese;
}

void BM_DecodeOneLineUtf8(benchmark::State& s) { Ours(s, TheLine(s).utf8, true, foundation::kEncUtf8); }
void BM_EncodeOneLineUtf8(benchmark::State& s) { Ours(s, TheLine(s).ansi, false, foundation::kEncUtf8); }
// The same text into ISO-8859-2, which holds none of those letters: the references stay.
void BM_EncodeOneLineIso8859_2(benchmark::State& s) { Ours(s, TheLine(s).ansi, false, 5); }
BENCHMARK(BM_DecodeOneLineUtf8)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeOneLineUtf8)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeOneLineIso8859_2)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DecodeUtf8)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeUtf8_Iconv)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeUtf8)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeUtf8_Iconv)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeIso8859_2)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeIso8859_2_Iconv)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeIso8859_2)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeIso8859_2_Iconv)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
