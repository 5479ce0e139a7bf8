// Rounds of ours beside a peer program, interleaved: each round runs both, alternating which
// goes first, so that a change in the machine's load falls on both alike. Ours is timed by
// the CPU time of this process, the peer (run as a child, e.g. through std::system) by that
// of the children; wall times too. Run the benchmark under `taskset` to pin both to the
// same cores. Header only: each benchmark program includes it.
#pragma once

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <string>

namespace bench {

// User + system time in milliseconds: RUSAGE_SELF or RUSAGE_CHILDREN (children waited for).
inline double CpuMs(int who) {
    rusage u{};
    getrusage(who, &u);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

inline double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The sum, least and most of one side's rounds.
struct SideTimes {
    double total = 0;
    double least = std::numeric_limits<double>::infinity();
    double most = 0;
    void Add(double ms) {
        total += ms;
        least = std::min(least, ms);
        most = std::max(most, ms);
    }
};

class Interleaved {
public:
    // One round: `ours` and `peer` each once, the first round ours first.
    void Round(const std::function<void()>& ours, const std::function<void()>& peer) {
        auto runOurs = [&] { Time(ours, RUSAGE_SELF, oursCpu_, oursWall_); };
        auto runPeer = [&] { Time(peer, RUSAGE_CHILDREN, peerCpu_, peerWall_); };
        if (rounds_ % 2 == 0) {
            runOurs();
            runPeer();
        } else {
            runPeer();
            runOurs();
        }
        ++rounds_;
    }

    int Rounds() const { return rounds_; }

    // ours_cpu_ms, peer_cpu_ms (means), cpu_ratio, their least and most round; with
    // `withWall` the same of the wall times.
    void Report(benchmark::State& state, bool withWall = true) const {
        if (rounds_ == 0) return;
        Put(state, "cpu", oursCpu_, peerCpu_);
        if (withWall) Put(state, "wall", oursWall_, peerWall_);
    }

private:
    static void Time(const std::function<void()>& f, int who, SideTimes& cpu, SideTimes& wall) {
        const double c = CpuMs(who), w = NowMs();
        f();
        wall.Add(NowMs() - w);
        cpu.Add(CpuMs(who) - c);
    }
    void Put(benchmark::State& state, const std::string& kind, const SideTimes& ours, const SideTimes& peer) const {
        state.counters["ours_" + kind + "_ms"] = ours.total / rounds_;
        state.counters["peer_" + kind + "_ms"] = peer.total / rounds_;
        state.counters[kind + "_ratio"] = ours.total / peer.total;
        state.counters["ours_" + kind + "_min_ms"] = ours.least;
        state.counters["ours_" + kind + "_max_ms"] = ours.most;
        state.counters["peer_" + kind + "_min_ms"] = peer.least;
        state.counters["peer_" + kind + "_max_ms"] = peer.most;
    }

    SideTimes oursCpu_, peerCpu_, oursWall_, peerWall_;
    int rounds_ = 0;
};

} // namespace bench
