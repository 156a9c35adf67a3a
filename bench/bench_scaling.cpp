// velt_bench_scaling: how time and memory grow with the input. Certificates
// from 1 KiB to 4 MiB, grown three ways (more extensions, more name
// attributes, one longer common name), each through VELT_GetCertInfo and
// through a handle session (VELT_GetCertExtInit, reading every extension,
// VELT_GetCertExtFinal), and the inspection with its JSON document (the
// walk's certificates only: the inspection decodes the tree of every one),
// on both roads: certificates the walk reads in
// place, and the same with RSASSA-PSS parameters, which the tree decodes
// (the handle then holds the tree until it is released, so the session's
// peak is the handle's). Every run reports the input size, the peak heap of
// one call and that peak per input octet, and the user and system time of a
// call (getrusage over the timed calls); Google Benchmark fits the times
// against the input size (the _BigO and _RMS rows), which should read O(N)
// with a small RMS.
//
//   velt_bench_scaling [--benchmark_filter=REGEX] [other Google Benchmark flags]
//
// The peak heap counts every live block (operator new and the malloc family)
// between the start and the end of the call, from the allocation functions
// that tests/hostile/heap_hooks.cpp replaces in this program.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../tests/hostile/heap_hooks.h"
#include "../tests/hostile/hostile_der.h"
// The replaced allocation functions, compiled into this program only.
#include "../tests/hostile/heap_hooks.cpp"
#include "velt.h"
#include "velt/inspect.h"

namespace {

using velt::hostile::Bytes;
using velt::hostile::CertParts;
namespace der = velt::hostile;
namespace heap = velt::hostile::heap;

constexpr int64_t kSmallest = 1 << 10;
constexpr int64_t kLargest = 1 << 22;

// Which road the certificates take: the walk reads the usual ones in place;
// RSASSA-PSS parameters (the defaults, an empty SEQUENCE) send them to the
// tree.
enum class Road { kWalk, kTree };

CertParts baseParts(Road road) {
  CertParts parts;
  if (road == Road::kTree) {
    parts.signature = der::seq({der::oid(der::kRsassaPss), der::seq({})});
    parts.outerAlgorithm = parts.signature;
  }
  return parts;
}

// Grows the builder's certificate to about target octets by repeating one
// element; grow(parts, count) puts count elements in.
template <typename Grow>
Bytes grownTo(Road road, int64_t target, size_t elementSize, Grow grow) {
  const size_t fixed = baseParts(road).build().size();
  const size_t room = static_cast<size_t>(target) > fixed ? static_cast<size_t>(target) - fixed : 0;
  CertParts parts = baseParts(road);
  grow(parts, room / elementSize);
  return parts.build();
}

// Extensions of 24 octets each (an unregistered identifier and an 8-octet
// value), after the usual key usage and basic constraints.
template <Road road>
Bytes withExtensions(int64_t target) {
  return grownTo(road, target, 27, [](CertParts& p, size_t count) {
    Bytes list = der::cat({der::extension(der::kKeyUsage, true, der::hex("03 02 05 A0")),
                           der::extension(der::kBasicConstraints, true, der::hex("30 00"))});
    for (size_t i = 0; i < count; ++i) {
      const std::string id = "1.3.6.1.4.1.99999." + std::to_string(i % 100000);
      der::append(list, der::extension(id.c_str(), false, der::octetString(Bytes(8, 0x61))));
    }
    p.extensions = der::extensionsField(list);
  });
}

// Subject attributes of about 24 octets each: organizational units, each in
// its own RDN, before the common name.
template <Road road>
Bytes withAttributes(int64_t target) {
  return grownTo(road, target, 24, [](CertParts& p, size_t count) {
    Bytes rdns;
    for (size_t i = 0; i < count; ++i) {
      const std::string unit = "unit " + std::to_string(100000 + i % 100000);
      der::append(rdns, der::tlv(0x31, der::attribute("2.5.4.11", der::utf8(unit))));
    }
    der::append(rdns, der::tlv(0x31, der::attribute(der::kCommonName, der::utf8("scaling"))));
    p.subject = der::tlv(0x30, rdns);
  });
}

// One UTF8String common name of about target octets (converted to the local
// code page by the summary).
template <Road road>
Bytes withLongName(int64_t target) {
  return grownTo(road, target, 1, [](CertParts& p, size_t count) {
    p.subject = der::name({der::attribute(der::kCommonName, der::utf8(std::string(count, 'n')))});
  });
}

int32_t summary(const Bytes& cert) {
  static CertInfoRecord record;
  return VELT_GetCertInfo(cert.data(), static_cast<int32_t>(cert.size()), &record);
}

int32_t session(const Bytes& cert) {
  int32_t count = 0;
  CertExtHandle* handle = nullptr;
  int32_t status =
      VELT_GetCertExtInit(cert.data(), static_cast<int32_t>(cert.size()), &count, &handle);
  if (status != 0) return status;
  static unsigned char value[256];
  for (int32_t i = 0; i < count && status == 0; ++i) {
    char name[64];
    int32_t length = 0;
    status = VELT_GetExtAttr(handle, i, sizeof name, name, nullptr, &length);
    if (status == 0 && length <= static_cast<int32_t>(sizeof value))
      status = VELT_GetExtValue(handle, i, sizeof value, value);
  }
  VELT_GetCertExtFinal(handle);
  return status;
}

// The process's user and system time so far, in microseconds: a call that
// maps and unmaps large blocks shows it as system time.
struct ProcessTimes {
  double user = 0;
  double system = 0;
};

ProcessTimes processTimes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto micros = [](const timeval& t) { return t.tv_sec * 1e6 + t.tv_usec; };
  return ProcessTimes{micros(usage.ru_utime), micros(usage.ru_stime)};
}

// The inspection and its JSON document, as the tool's info --json and the
// Python module make them.
int32_t inspection(const Bytes& cert) {
  velt::inspect::Certificate parsed;
  velt::inspect::DecodeError error;
  if (!velt::inspect::inspect(cert.data(), cert.size(), parsed, error))
    return error.code != 0 ? error.code : -1;
  benchmark::DoNotOptimize(velt::inspect::toJson(parsed).size());
  return 0;
}

template <Bytes (*Make)(int64_t), int32_t (*Run)(const Bytes&)>
void scaling(benchmark::State& state) {
  const Bytes cert = Make(state.range(0));
  // One measured call outside the timed loop: its peak heap above what was
  // live before it.
  const size_t before = heap::liveBytes();
  heap::resetPeak();
  if (Run(cert) != 0) {
    state.SkipWithError("the certificate was refused");
    return;
  }
  const size_t peak = heap::peakBytes() - before;

  const ProcessTimes start = processTimes();
  for (auto _ : state) benchmark::DoNotOptimize(Run(cert));
  const ProcessTimes end = processTimes();

  const auto n = static_cast<double>(cert.size());
  state.SetComplexityN(static_cast<int64_t>(cert.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(cert.size()));
  state.counters["input_bytes"] = n;
  state.counters["peak_heap_bytes"] = static_cast<double>(peak);
  state.counters["heap_per_input_byte"] = static_cast<double>(peak) / n;
  const auto calls = static_cast<double>(state.iterations());
  state.counters["user_us"] = (end.user - start.user) / calls;
  state.counters["system_us"] = (end.system - start.system) / calls;
}

// Rows named run/road/make: summary or session, walk or tree.
#define VELT_SCALING(make, run, road)                          \
  BENCHMARK_TEMPLATE(scaling, make<Road::k##road>, run)        \
      ->Name(#run "/" #road "/" #make)                         \
      ->RangeMultiplier(2)                                     \
      ->Range(kSmallest, kLargest)                             \
      ->Unit(benchmark::kMicrosecond)                          \
      ->Complexity(benchmark::oN)

VELT_SCALING(withExtensions, summary, Walk);
VELT_SCALING(withExtensions, session, Walk);
VELT_SCALING(withAttributes, summary, Walk);
VELT_SCALING(withAttributes, session, Walk);
VELT_SCALING(withLongName, summary, Walk);
VELT_SCALING(withLongName, session, Walk);
VELT_SCALING(withExtensions, inspection, Walk);
VELT_SCALING(withAttributes, inspection, Walk);
VELT_SCALING(withLongName, inspection, Walk);
VELT_SCALING(withExtensions, summary, Tree);
VELT_SCALING(withExtensions, session, Tree);
VELT_SCALING(withAttributes, summary, Tree);
VELT_SCALING(withAttributes, session, Tree);
VELT_SCALING(withLongName, summary, Tree);
VELT_SCALING(withLongName, session, Tree);

}  // namespace

BENCHMARK_MAIN();
