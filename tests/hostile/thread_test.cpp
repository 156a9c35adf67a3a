// Sixteen threads at once, each on its own handles: certificate summaries,
// extension handles with every read and decoder, and undecodable inputs,
// through the exported functions. The threads start together before any
// other call, so they also race to build the identifier registry. Every
// answer must equal the one a single thread gets afterwards. Built with
// -DVELT_SANITIZE=thread, the same program runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hostile/hostile_der.h"
#include "support/time_zone.h"
#include "velt.h"

namespace velt {
namespace hostile {
namespace {

constexpr int kThreads = 16;
#if defined(_WIN32)
// Under the emulator every thread funnels through the C runtime's calendar
// and heap locks, and sixteen threads on them slow down far more than
// linearly; a few rounds still overlap every input on every thread.
constexpr int kRounds = 8;
#else
constexpr int kRounds = 200;
#endif

// Everything the exported functions say about one input.
struct Observation {
  int32_t info = 0;
  std::vector<uint8_t> record;
  int32_t init = 0;
  int32_t count = 0;
  std::string extensions;  // names, criticality, lengths and values in order
  int32_t keyUsage = 0;
  int32_t usage = 0;
  int32_t rawKeyUsage = 0;
  std::vector<uint8_t> raw;
  int32_t basicConstraints = 0;
  std::vector<uint8_t> constraints;

  bool operator==(const Observation& o) const {
    return info == o.info && record == o.record && init == o.init && count == o.count &&
           extensions == o.extensions && keyUsage == o.keyUsage && usage == o.usage &&
           rawKeyUsage == o.rawKeyUsage && raw == o.raw && basicConstraints == o.basicConstraints &&
           constraints == o.constraints;
  }
};

Observation observe(const Bytes& der) {
  Observation o;
  const auto* data = der.data();
  const auto length = static_cast<int32_t>(der.size());
  auto record = std::make_unique<CertInfoRecord>();
  o.info = VELT_GetCertInfo(data, length, record.get());
  const auto* bytes = reinterpret_cast<const uint8_t*>(record.get());
  o.record.assign(bytes, bytes + sizeof *record);

  CertExtHandle* handle = nullptr;
  o.init = VELT_GetCertExtInit(data, length, &o.count, &handle);
  if (o.init != 0) return o;
  for (int32_t i = 0; i < o.count; ++i) {
    char name[128] = {};
    unsigned char critical = 0;
    int32_t valueLength = 0;
    if (VELT_GetExtAttr(handle, i, sizeof name, name, &critical, &valueLength) != 0) {
      o.extensions += "attr failed;";
      continue;
    }
    std::vector<uint8_t> value(static_cast<size_t>(valueLength > 0 ? valueLength : 0));
    const int32_t got =
        VELT_GetExtValue(handle, i, static_cast<uint32_t>(value.size()), value.data());
    o.extensions += std::string(name) + (critical ? "!" : "") + std::to_string(got) + ":" +
                    std::string(value.begin(), value.end()) + ";";
  }
  o.keyUsage = VELT_GetExtKeyUsage(handle, &o.usage);
  o.raw.assign(64, 0);
  int32_t rawLength = static_cast<int32_t>(o.raw.size());
  o.rawKeyUsage = VELT_GetRawKeyUsage(handle, o.raw.data(), &rawLength);
  o.raw.resize(rawLength >= 0 && rawLength <= 64 ? static_cast<size_t>(rawLength) : 0);
  BasicConstraintsRecord bc{};
  o.basicConstraints = VELT_GetExtBasicConstrainits(handle, &bc);
  const auto* bcBytes = reinterpret_cast<const uint8_t*>(&bc);
  o.constraints.assign(bcBytes, bcBytes + sizeof bc);
  EXPECT_EQ(VELT_GetCertExtFinal(handle), 0);
  return o;
}

// Inputs that take different roads: code-page conversion of BMP and UTF-8
// names, both time types, algorithm parameters nested through the factory,
// unregistered identifiers, many extensions, and failures.
std::vector<Bytes> inputs() {
  std::vector<Bytes> out;
  out.push_back(sampleCertificate());
  out.push_back(CertParts().build());
  {
    CertParts p;
    // BMPString "中文" and a UTF8String with Chinese and Latin letters.
    p.subject =
        name({attribute(kCommonName, hex("1E 04 4E 2D 65 87")),
              attribute(kOrganizationName, utf8("\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9t\xC3\xA9"))});
    p.validity = seq({utcTime("491231235959Z"), tlv(0x18, bytes("20501231120000.5+0800"))});
    out.push_back(p.build());
  }
  {
    CertParts p;
    const Bytes pss =
        seq({oid(kRsassaPss), seq({explicitTag(1, algorithm(kMgf1, algorithm(kSha1, nullValue()))),
                                   explicitTag(2, integer(hex("20")))})});
    p.signature = pss;
    p.outerAlgorithm = pss;
    Bytes list;
    for (int i = 0; i < 40; ++i) {
      const std::string id = "1.3.6.1.4.1.4242." + std::to_string(i);
      append(list,
             extension(id.c_str(), i % 3 == 0, octetString(bytes("value " + std::to_string(i)))));
    }
    append(list, extension(kKeyUsage, true, hex("03 03 07 80 80")));
    append(list, extension(kBasicConstraints, false, hex("30 00")));
    p.extensions = extensionsField(list);
    out.push_back(p.build());
  }
  {
    Bytes truncated = sampleCertificate();
    truncated.resize(truncated.size() / 2);
    out.push_back(truncated);
  }
  {
    CertParts p;
    p.serial = hex("02 84 7F FF FF FF 01");
    out.push_back(p.build());
  }
  return out;
}

TEST(ThreadedCalls, SixteenThreadsAgreeWithOneThread) {
  const std::vector<Bytes> certs = inputs();
  std::vector<std::vector<Observation>> first(kThreads);
  std::vector<int> mismatches(kThreads, 0);
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (!go.load()) std::this_thread::yield();
      // Each thread walks the inputs from its own starting point, so that
      // different inputs are in flight at the same moment.
      std::vector<Observation>& mine = first[static_cast<size_t>(t)];
      mine.resize(certs.size());
      for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < certs.size(); ++k) {
          const size_t i = (k + static_cast<size_t>(t)) % certs.size();
          Observation o = observe(certs[i]);
          if (round == 0)
            mine[i] = std::move(o);
          else if (!(o == mine[i]))
            ++mismatches[static_cast<size_t>(t)];
        }
      }
    });
  }
  while (ready.load() < kThreads) std::this_thread::yield();
  go.store(true);
  for (std::thread& th : threads) th.join();

  for (size_t i = 0; i < certs.size(); ++i) {
    SCOPED_TRACE("input " + std::to_string(i));
    const Observation reference = observe(certs[i]);
    for (int t = 0; t < kThreads; ++t)
      EXPECT_TRUE(first[static_cast<size_t>(t)][i] == reference) << "thread " << t;
  }
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(mismatches[static_cast<size_t>(t)], 0) << "thread " << t;

  // The inputs are what they claim: two undecodable, the others decoded
  // with their extensions.
  const Observation sample = observe(certs[0]);
  EXPECT_EQ(sample.info, 0);
  EXPECT_EQ(sample.count, 4);
  EXPECT_EQ(sample.usage, 5);
  EXPECT_EQ(observe(certs[2]).info, 0);
  const Observation many = observe(certs[3]);
  EXPECT_EQ(many.count, 42);
  EXPECT_EQ(many.usage, 0x101);
  EXPECT_EQ(observe(certs[4]).info, VELT_E_UNDECODABLE);
  EXPECT_EQ(observe(certs[5]).init, VELT_E_UNDECODABLE);
}

// Validity dates at 04:30 UTC, which is the day before in New York in
// standard time and the same day in daylight time, on days spread over one
// and a half centuries and round the year: each thread learns its own spans
// of the zone's offsets while the others do, and every local date must be
// the one localtime_r gives.
TEST(ThreadedCalls, SixteenThreadsAgreeOnLocalDatesInAZoneWithDaylightTime) {
#if !defined(_WIN32)
  test::ScopedTimeZone zone("America/New_York");
  std::vector<Bytes> certs;
  std::vector<std::string> expected;
  std::vector<int> utcDays;
  for (int i = 0; i < 48; ++i) {
    const int year = 1951 + i * 3;
    const int month = 1 + (i * 5) % 12;
    const int day = 1 + (i * 7) % 28;
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02d%02d043000Z", year, month, day);
    CertParts p;
    p.validity = seq({test::der::generalizedTime(text), test::der::generalizedTime(text)});
    certs.push_back(p.build());
    utcDays.push_back(day);
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = 4;
    utc.tm_min = 30;
    const time_t t = timegm(&utc);
    std::tm local{};
    ASSERT_NE(localtime_r(&t, &local), nullptr);
    char date[48];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    expected.push_back(date);
  }

  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      auto record = std::make_unique<CertInfoRecord>();
      for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < certs.size(); ++k) {
          const size_t i = (k * 7 + static_cast<size_t>(t)) % certs.size();
          const int32_t code = VELT_GetCertInfo(
              certs[i].data(), static_cast<int32_t>(certs[i].size()), record.get());
          if (code != 0 || expected[i] != record->notBefore || expected[i] != record->notAfter)
            ++mismatches[static_cast<size_t>(t)];
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(mismatches[static_cast<size_t>(t)], 0) << "thread " << t;
  // The dates do fall on both sides of midnight.
  int dayBefore = 0;
  for (size_t i = 0; i < certs.size(); ++i)
    if (std::atoi(expected[i].c_str() + 8) != utcDays[i]) ++dayBefore;
  EXPECT_GT(dayBefore, 5);
  EXPECT_LT(dayBefore, 43);
#else
  GTEST_SKIP() << "the Windows calendar layer calls the C runtime directly";
#endif
}

}  // namespace
}  // namespace hostile
}  // namespace velt
