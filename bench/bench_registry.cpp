// Speed of the settings tree: 10,000 reads, and 10,000 writes one by one or in one Transact.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_temp_folder.h"
#include "platform/registry.h"

namespace {

constexpr int kOps = 10000;
constexpr int kKeys = 100;

// A private temporary folder holding the settings file.
class TempFolder : public bench::TempFolder {
public:
    std::filesystem::path File() const { return Path() / "registry.db"; }
};

// prefix followed by the decimal number.
std::string Num(std::string_view prefix, long n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

// Sections and names shaped like the program's own ("Windows\FormN", "Value_N").
std::string KeyOf(int i) { return Num("Software\\ORBEL.SOFTWARE\\VorlanEditor\\V6\\Windows\\Form", i % kKeys); }
std::string NameOf(int i) { return Num("Value_", i / kKeys); }

void BM_Read(benchmark::State& state) {
    TempFolder temp;
    platform::Registry reg(temp.File());
    reg.Transact([&] {
        for (int i = 0; i < kOps; ++i) reg.WriteString(KeyOf(i), NameOf(i), "some setting text");
    });
    for (auto _ : state) {
        for (int i = 0; i < kOps; ++i) {
            // Mixed letter case as the program's callers write it.
            auto v = reg.Read(KeyOf(i), i % 2 ? NameOf(i) : Num("VALUE_", i / kKeys));
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}

void BM_WriteSingle(benchmark::State& state) {
    TempFolder temp;
    platform::Registry reg(temp.File());
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kOps; ++i) reg.WriteString(KeyOf(i), NameOf(i), std::to_string(round));
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}

void BM_WriteInOneTransact(benchmark::State& state) {
    TempFolder temp;
    platform::Registry reg(temp.File());
    int round = 0;
    for (auto _ : state) {
        ++round;
        reg.Transact([&] {
            for (int i = 0; i < kOps; ++i) reg.WriteString(KeyOf(i), NameOf(i), std::to_string(round));
        });
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}

// The settings store's path: every access goes through Current().
void BM_ReadThroughCurrent(benchmark::State& state) {
    TempFolder temp;
    setenv("VORLAN_REGISTRY", temp.File().c_str(), 1);
    platform::Registry::Current().Transact([&] {
        for (int i = 0; i < kOps; ++i) platform::Registry::Current().WriteString(KeyOf(i), NameOf(i), "x");
    });
    for (auto _ : state) {
        for (int i = 0; i < kOps; ++i) {
            auto v = platform::Registry::Current().Read(KeyOf(i), NameOf(i));
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}

} // namespace

BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSingle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteInOneTransact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThroughCurrent)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
