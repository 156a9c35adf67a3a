// velt_bench: velt's exported functions and certificate tree side by side
// with OpenSSL and mbedTLS on one corpus, in one run.
//
//   velt_bench [--corpus DIR] [--reps N] [--paths a,b,...]
//       Time per certificate (median of N interleaved repetitions), the ratio
//       to each baseline, and heap allocations per certificate.
//   velt_bench --threads N [--corpus DIR] [--paths a,b,...]
//       Throughput of each path on 1, 2, 4 ... N threads, each thread
//       parsing the whole corpus on its own.
//   velt_bench --callgrind-one NAME [--iterations N] [--corpus DIR]
//       One warm-up pass, then N passes of one path inside
//       velt_bench_measured_pass, for
//       valgrind --tool=callgrind --collect-atstart=no
//                --toggle-collect=velt_bench_measured_pass
//       (bench/run-callgrind.sh does this for every path).
//   velt_bench --list
//
// Only certificates that velt, OpenSSL and mbedTLS all accept are measured;
// the others are named in the report.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "alloc_counter.h"
#include "corpus.h"
#include "paths.h"

using velt_bench::Corpus;
using velt_bench::Path;

namespace {

volatile int64_t gSink;  // keeps every result alive

uint64_t pass(const Path& path, const Corpus& corpus) {
  int64_t sum = 0;
  for (const velt_bench::Cert& c : corpus.certs) sum += path.run(c.der.data(), c.der.size());
  gSink = gSink + sum;
  return static_cast<uint64_t>(sum);
}

}  // namespace

// The one function whose instructions callgrind collects; it keeps its name
// under link-time optimisation too (no clone, no inlining).
#if defined(__clang__)
#define VELT_BENCH_KEEP __attribute__((noinline, used))
#else
#define VELT_BENCH_KEEP __attribute__((noinline, noipa, used))
#endif
extern "C" VELT_BENCH_KEEP uint64_t velt_bench_measured_pass(const Path* path,
                                                            const Corpus* corpus,
                                                            int iterations) {
  uint64_t sum = 0;
  for (int i = 0; i < iterations; ++i) sum += pass(*path, *corpus);
  return sum;
}

namespace {

struct Options {
  std::string corpusDir = VELT_BENCH_CORPUS_DIR;
  int reps = 21;
  bool repsGiven = false;
  int iterations = 3;
  int threads = 0;
  std::string callgrindOne;
  std::vector<std::string> only;
  bool list = false;
};

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: velt_bench [--corpus DIR] [--reps N] [--paths a,b,...]\n"
               "       velt_bench --threads N [--corpus DIR] [--paths a,b,...]\n"
               "       velt_bench --callgrind-one NAME [--iterations N] [--corpus DIR]\n"
               "       velt_bench --list\n");
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage();
      return argv[++i];
    };
    if (a == "--corpus") {
      o.corpusDir = value();
    } else if (a == "--reps") {
      o.reps = std::max(1, std::atoi(value().c_str()));
      o.repsGiven = true;
    } else if (a == "--iterations") {
      o.iterations = std::max(1, std::atoi(value().c_str()));
    } else if (a == "--threads") {
      o.threads = std::max(1, std::atoi(value().c_str()));
    } else if (a == "--callgrind-one") {
      o.callgrindOne = value();
    } else if (a == "--paths") {
      std::string list = value();
      size_t start = 0;
      while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string name =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!name.empty()) o.only.push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (a == "--list") {
      o.list = true;
    } else {
      usage();
    }
  }
  return o;
}

std::vector<const Path*> selectedPaths(const Options& o) {
  size_t n = 0;
  const Path* all = velt_bench::paths(&n);
  std::vector<const Path*> chosen;
  if (o.only.empty()) {
    for (size_t i = 0; i < n; ++i) chosen.push_back(&all[i]);
    return chosen;
  }
  for (const std::string& name : o.only) {
    const Path* p = velt_bench::findPath(name.c_str());
    if (!p) {
      std::fprintf(stderr, "unknown path %s (see --list)\n", name.c_str());
      std::exit(2);
    }
    chosen.push_back(p);
  }
  return chosen;
}

// Keeps the certificates that velt's summary and both baselines accept.
void keepCommon(Corpus* corpus) {
  const char* judges[] = {"info", "openssl", "mbedtls"};
  std::vector<velt_bench::Cert> kept;
  size_t refused = 0;
  for (velt_bench::Cert& c : corpus->certs) {
    std::string refusedBy;
    for (const char* judge : judges)
      if (velt_bench::findPath(judge)->run(c.der.data(), c.der.size()) < 0)
        refusedBy += refusedBy.empty() ? judge : std::string(", ") + judge;
    if (refusedBy.empty()) {
      kept.push_back(std::move(c));
    } else {
      ++refused;
      std::printf("left out %s: refused by %s\n", c.name.c_str(), refusedBy.c_str());
    }
  }
  corpus->certs = std::move(kept);
  if (refused) std::printf("\n");
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double secondsOf(const Path& path, const Corpus& corpus) {
  const auto start = std::chrono::steady_clock::now();
  pass(path, corpus);
  const auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(stop - start).count();
}

int compare(const Options& o, const Corpus& corpus) {
  const std::vector<const Path*> chosen = selectedPaths(o);
  const double n = static_cast<double>(corpus.certs.size());

  // A warm-up pass builds whatever a library keeps for the process (tables,
  // converters, the time zone); the second pass counts allocations.
  std::vector<double> allocations;
  for (const Path* p : chosen) {
    pass(*p, corpus);
    const uint64_t before = velt_bench_allocation_count();
    pass(*p, corpus);
    allocations.push_back(static_cast<double>(velt_bench_allocation_count() - before) / n);
  }

  // Repetitions interleave the paths, starting each round at another path,
  // so that drifts of the machine touch every path alike.
  std::vector<std::vector<double>> samples(chosen.size());
  for (int r = 0; r < o.reps; ++r) {
    for (size_t k = 0; k < chosen.size(); ++k) {
      const size_t i = (k + static_cast<size_t>(r)) % chosen.size();
      samples[i].push_back(secondsOf(*chosen[i], corpus) / n * 1e9);
    }
  }
  std::vector<double> ns;
  for (const std::vector<double>& s : samples) ns.push_back(median(s));

  auto nsOf = [&](const char* name) -> double {
    for (size_t i = 0; i < chosen.size(); ++i)
      if (std::strcmp(chosen[i]->name, name) == 0) return ns[i];
    return 0;
  };
  const double mbed = nsOf("mbedtls");
  const double ossl = nsOf("openssl");

  std::printf("%-11s %10s %12s %10s %10s  %s\n", "path", "ns/cert", "allocs/cert", "/mbedtls",
              "/openssl", "what");
  for (size_t i = 0; i < chosen.size(); ++i) {
    char vsMbed[32] = "-";
    char vsOssl[32] = "-";
    if (mbed > 0) std::snprintf(vsMbed, sizeof vsMbed, "%.3f", ns[i] / mbed);
    if (ossl > 0) std::snprintf(vsOssl, sizeof vsOssl, "%.3f", ns[i] / ossl);
    std::printf("%-11s %10.0f %12.1f %10s %10s  %s\n", chosen[i]->name, ns[i], allocations[i],
                vsMbed, vsOssl, chosen[i]->what);
  }
  std::printf("\nmedian of %d interleaved repetitions over %zu certificates\n", o.reps,
              corpus.certs.size());
  return 0;
}

// Certificates per second of path on t threads, each parsing the corpus
// rounds times. The threads start together at a signal once all are
// running, so thread creation stays out of the time; the slowest thread
// sets it.
double threadedRate(const Path& path, const Corpus& corpus, int t, int rounds) {
  std::vector<std::thread> pool;
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  for (int k = 0; k < t; ++k)
    pool.emplace_back([&]() {
      ready.fetch_add(1);
      while (!go.load()) std::this_thread::yield();
      for (int r = 0; r < rounds; ++r) pass(path, corpus);
    });
  while (ready.load() < t) std::this_thread::yield();
  const auto start = std::chrono::steady_clock::now();
  go.store(true);
  for (std::thread& th : pool) th.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return static_cast<double>(corpus.certs.size()) * rounds * t / seconds;
}

int threads(const Options& o, const Corpus& corpus) {
  std::vector<const Path*> chosen = selectedPaths(o);
  if (o.only.empty()) chosen = {velt_bench::findPath("info"), velt_bench::findPath("ext")};
  std::vector<int> counts;
  for (int t = 1; t < o.threads; t *= 2) counts.push_back(t);
  counts.push_back(o.threads);
  const int reps = o.repsGiven ? o.reps : 5;
  std::printf("%-11s %8s %14s %22s %10s\n", "path", "threads", "certs/second", "lowest - highest",
              "speed-up");
  for (const Path* p : chosen) {
    // Rounds enough for about half a second on one thread, after a warm-up
    // pass on this thread (the others warm up in their first round).
    pass(*p, corpus);
    const double once = secondsOf(*p, corpus);
    const int rounds = std::max(1, static_cast<int>(0.5 / std::max(once, 1e-6)));
    double single = 0;
    for (int t : counts) {
      std::vector<double> rates;
      for (int r = 0; r < reps; ++r) rates.push_back(threadedRate(*p, corpus, t, rounds));
      const double rate = median(rates);
      if (t == 1) single = rate;
      char spread[64];
      std::snprintf(spread, sizeof spread, "%.0f - %.0f", *std::min_element(rates.begin(), rates.end()),
                    *std::max_element(rates.begin(), rates.end()));
      std::printf("%-11s %8d %14.0f %22s %10.2f\n", p->name, t, rate, spread,
                  single > 0 ? rate / single : 0);
      std::fflush(stdout);
    }
  }
  std::printf("\nmedian of %d runs per thread count, each thread parsing the corpus %s\n", reps,
              "repeatedly for about half a second");
  return 0;
}

int callgrindOne(const Options& o, const Corpus& corpus) {
  const Path* p = velt_bench::findPath(o.callgrindOne.c_str());
  if (!p) {
    std::fprintf(stderr, "unknown path %s (see --list)\n", o.callgrindOne.c_str());
    return 2;
  }
  pass(*p, corpus);  // warm-up, outside the collected function
  const uint64_t before = velt_bench_allocation_count();
  velt_bench_measured_pass(p, &corpus, o.iterations);
  const uint64_t made = velt_bench_allocation_count() - before;
  std::printf("path %s\ncertificates %zu\niterations %d\nallocations %llu\n", p->name,
              corpus.certs.size(), o.iterations, static_cast<unsigned long long>(made));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  if (o.list) {
    size_t n = 0;
    const Path* all = velt_bench::paths(&n);
    for (size_t i = 0; i < n; ++i) std::printf("%-11s %s\n", all[i].name, all[i].what);
    return 0;
  }
  Corpus corpus;
  if (!velt_bench::loadCorpus(o.corpusDir, &corpus)) return 1;
  const size_t loaded = corpus.certs.size();
  const double kb = static_cast<double>(corpus.bytes()) / static_cast<double>(loaded) / 1024;
  keepCommon(&corpus);
  if (corpus.certs.empty()) {
    std::fprintf(stderr, "no certificate is accepted by every library\n");
    return 1;
  }
  if (!o.callgrindOne.empty()) return callgrindOne(o, corpus);
  std::printf("corpus %s: %zu certificates (%zu generated, %zu CA store), %.2f KB average, "
              "%zu measured\n\n",
              o.corpusDir.c_str(), loaded, corpus.generated, corpus.caStore, kb,
              corpus.certs.size());
  if (o.threads > 0) return threads(o, corpus);
  return compare(o, corpus);
}
