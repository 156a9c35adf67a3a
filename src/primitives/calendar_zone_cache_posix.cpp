// Per-thread spans of the local zone's offsets (see calendar_zone_cache.h).
//
// A span [from, to) is a run of instants over which localtime_r gives one
// and the same zone reading: the offset from UTC (tm_gmtoff, and the local
// fields read as UTC less the instant, which agree outside leap-second
// zones), tm_isdst and tm_zone. Inside a span the local fields are those of
// t + offset on the plain calendar, which fieldsFromInstant computes without
// asking the platform.
//
// Learning a span around t: the platform is probed at t and then at steps of
// kProbeStep outward, up to kReach either way, until a probe reads another
// zone reading; between the last probe that agrees and the first that does
// not, the change is found by bisection. Learning a span costs up to about
// 830 calls of localtime_r, once per span and thread; a span then answers
// for up to 800 days. The one assumption is that the zone
// never changes and changes back within kProbeStep: two probes a step apart
// that agree have no change between them. The closest pair of changes in the
// time zone database is about four days apart (Africa/Freetown in 1939, most
// others at least a week), so a day leaves room; a POSIX TZ rule with less
// than a day of daylight time is the only way to break it, and no real zone
// does that. The first and last instants of a learnt span are checked
// against the platform field for field before the span is kept (this keeps
// out, for instance, the inserted second of a leap-second zone, which reads
// 23:59:60); a reading whose offset disagrees with tm_gmtoff (leap-second
// zones after 1972) is never kept at all.
//
// Staleness. localtime_r does not read TZ itself: the C library's zone
// state changes only when tzset runs (called by the program, or by
// localtime, mktime and their kin) and finds TZ different from the value it
// last read. Each thread keeps, beside its spans, the TZ value (or its
// absence) they were learnt under. When the present value differs the
// thread calls tzset itself, so that the C library's state follows the
// present TZ, forgets its spans and learns anew; localtime_r then gives the
// same zone as the spans. The globals tzset sets (tzname, timezone,
// daylight) are no help: the C library rewrites them on many localtime_r
// calls, after the zone's rules at the instant converted. What goes unseen
// is a zone state that no longer matches TZ: a program that sets TZ, calls
// tzset, and puts the former value back without calling tzset again; the
// thread's spans then keep giving the former zone, as the next tzset would.
//
// getenv walks the whole environment (more than the rest of a cached
// breakdown costs in a usual one), so every call first
// checks that the environment still has the shape it had when TZ was last
// read: the same array, the same number of entries (its terminating null
// where it was), the same last entry, the same TZ entry at the same place
// and with the same text. The C library's setenv, unsetenv and putenv
// cannot change TZ without changing one of these: a new or replaced TZ
// entry is a new pointer, in its slot or at the end; a removal moves the
// later entries down, so the slot of the last entry holds another one
// unless entries were also added, which go after it; an array that grows
// may move. Only a program that writes into the array itself, or into
// another entry's text to make it a TZ entry, gets past it; such a program
// must call tzset, and local dates through velt then follow on the next
// change of shape. When the shape has changed TZ is read with getenv and
// compared with the stamp as above; an unchanged value keeps the spans.
// A TZ value longer than kMaxZoneText, and instants beyond kCachedRange, go
// to the platform on every call.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>

#include <unistd.h>

#include "primitives/calendar.h"
#include "primitives/calendar_zone_cache.h"
#include "runtime/fast_tls.h"

namespace velt {
namespace {

constexpr int64_t kProbeStep = 86400;
constexpr int64_t kReach = int64_t{400} * 86400;
// About 35,000 years either side of 1970: every probe of a span stays well
// inside what the platform breaks down.
constexpr int64_t kCachedRange = int64_t{1} << 40;
constexpr size_t kMaxZoneText = 256;
// Room for two centuries of a zone with daylight saving time (about 400
// spans); 16 KB per thread.
constexpr int kMaxSpans = 512;

struct ZoneStamp {
  bool known = false;
  bool hasTz = false;
  char tz[kMaxZoneText] = {};
};

// The environment as it was when TZ was last read (see above).
struct EnvironmentShape {
  bool known = false;
  char** array = nullptr;  // environ
  size_t count = 0;        // entries before its terminating null
  const char* last = nullptr;
  const char* tzEntry = nullptr;  // "TZ=...", or null
  size_t tzIndex = 0;
};

struct Span {
  int64_t from = 0;
  int64_t to = 0;  // exclusive
  long offset = 0;
  int isdst = 0;
  const char* zone = nullptr;
};

struct ThreadZoneCache {
  ZoneStamp stamp;
  EnvironmentShape shape;
  Span spans[kMaxSpans];  // sorted by from, not overlapping
  int count = 0;
  // The two spans that answered last: a certificate's two dates lie years
  // apart, in spans of their own, and alternate.
  int hint = 0;
  int otherHint = 0;
  LocalSpanStats stats;
};

// Each thread's cache is on the heap, made on its first local date: the
// library's thread-local block must stay small enough for the static room
// the loader keeps for libraries opened later (fast_tls.h), and the cache
// would not fit there. The owner frees it when the thread ends.
thread_local ThreadZoneCache* current VELT_FAST_TLS = nullptr;
// Set once the owner is gone: local dates asked for by later thread-exit
// code go to the platform.
thread_local bool ended VELT_FAST_TLS = false;

struct CacheOwner {
  ThreadZoneCache* cache = nullptr;
  ~CacheOwner() {
    delete cache;
    current = nullptr;
    ended = true;
  }
};

ThreadZoneCache* threadCache() {
  if (current) return current;
  if (ended) return nullptr;
  thread_local CacheOwner owner;
  if (!owner.cache) owner.cache = new (std::nothrow) ThreadZoneCache();
  current = owner.cache;
  return current;
}

// The platform's reading at t, with the offset its fields give.
struct Reading {
  std::tm fields;
  int64_t offset;
};

bool probe(int64_t t, Reading* r) {
  if (!platformLocalFields(t, &r->fields)) return false;
  const std::tm& f = r->fields;
  r->offset = instantFromFields(f.tm_year + int64_t{1900}, f.tm_mon + int64_t{1}, f.tm_mday,
                                f.tm_hour, f.tm_min, f.tm_sec) -
              t;
  return true;
}

bool sameZone(const Reading& a, const Reading& b) {
  return a.offset == b.offset && a.fields.tm_isdst == b.fields.tm_isdst &&
         a.fields.tm_gmtoff == b.fields.tm_gmtoff && a.fields.tm_zone == b.fields.tm_zone;
}

bool render(const Span& s, int64_t t, std::tm* out) {
  std::tm f{};
  if (!fieldsFromInstant(t + s.offset, &f)) return false;
  f.tm_isdst = s.isdst;
  f.tm_gmtoff = s.offset;
  f.tm_zone = s.zone;
  *out = f;
  return true;
}

bool sameFields(const std::tm& a, const std::tm& b) {
  return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour &&
         a.tm_mday == b.tm_mday && a.tm_mon == b.tm_mon && a.tm_year == b.tm_year &&
         a.tm_wday == b.tm_wday && a.tm_yday == b.tm_yday && a.tm_isdst == b.tm_isdst &&
         a.tm_gmtoff == b.tm_gmtoff && a.tm_zone == b.tm_zone;
}

// The last instant from `known` in direction dir (+1 or -1) that still reads
// as `at`, looking no further than limit.
int64_t edgeOfSpan(const Reading& at, int64_t known, int64_t limit, int dir) {
  Reading r{};
  int64_t same = known;
  int64_t other = 0;
  bool changed = false;
  while (same != limit) {
    const int64_t remaining = dir > 0 ? limit - same : same - limit;
    const int64_t next = same + dir * (remaining < kProbeStep ? remaining : kProbeStep);
    if (!probe(next, &r) || !sameZone(r, at)) {
      other = next;
      changed = true;
      break;
    }
    same = next;
  }
  if (!changed) return same;
  while ((dir > 0 ? other - same : same - other) > 1) {
    const int64_t mid = same + (other - same) / 2;
    if (probe(mid, &r) && sameZone(r, at))
      same = mid;
    else
      other = mid;
  }
  return same;
}

// Index of the first span whose from is greater than t.
int upperBound(const ThreadZoneCache& c, int64_t t) {
  int lo = 0;
  int hi = c.count;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (c.spans[mid].from <= t)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

const Span* findSpan(ThreadZoneCache& c, int64_t t) {
  for (const int h : {c.hint, c.otherHint}) {
    if (h < c.count) {
      const Span& s = c.spans[h];
      if (t >= s.from && t < s.to) return &s;
    }
  }
  const int i = upperBound(c, t) - 1;
  if (i < 0 || t >= c.spans[i].to) return nullptr;
  c.otherHint = c.hint;
  c.hint = i;
  return &c.spans[i];
}

// Keeps s, cut back where it overlaps its neighbours (both read the same
// there, so either may answer).
void insertSpan(ThreadZoneCache& c, Span s) {
  if (c.count == kMaxSpans) c.count = 0;  // start over rather than choose
  const int i = upperBound(c, s.from);
  if (i > 0 && c.spans[i - 1].to > s.from) s.from = c.spans[i - 1].to;
  if (i < c.count && c.spans[i].from < s.to) s.to = c.spans[i].from;
  if (s.from >= s.to) return;
  std::memmove(&c.spans[i + 1], &c.spans[i], sizeof(Span) * static_cast<size_t>(c.count - i));
  c.spans[i] = s;
  ++c.count;
  c.hint = i;
}

// Whether the stamp still describes the process's zone setting; the TZ
// value is in tz (null when unset).
bool stampHolds(const ZoneStamp& s, const char* tz) {
  if (!s.known || s.hasTz != (tz != nullptr)) return false;
  return !tz || std::strcmp(tz, s.tz) == 0;
}

EnvironmentShape shapeNow() {
  EnvironmentShape shape;
  shape.known = true;
  shape.array = environ;
  if (!shape.array) return shape;
  size_t n = 0;
  for (; shape.array[n]; ++n) {
    const char* e = shape.array[n];
    if (!shape.tzEntry && e[0] == 'T' && e[1] == 'Z' && e[2] == '=') {
      shape.tzEntry = e;
      shape.tzIndex = n;
    }
  }
  shape.count = n;
  shape.last = n > 0 ? shape.array[n - 1] : nullptr;
  return shape;
}

// Whether TZ is as the stamp has it without asking getenv: the environment
// has its former shape and the TZ entry its former text.
bool shapeHolds(const EnvironmentShape& shape, const ZoneStamp& stamp) {
  char** const array = environ;
  if (!shape.known || !stamp.known || array != shape.array) return false;
  if (!array) return !stamp.hasTz;
  if (array[shape.count] != nullptr) return false;
  if (shape.count > 0 && array[shape.count - 1] != shape.last) return false;
  if (!shape.tzEntry) return !stamp.hasTz;
  return array[shape.tzIndex] == shape.tzEntry && stamp.hasTz &&
         std::strcmp(shape.tzEntry + 3, stamp.tz) == 0;
}

// Brings the C library's zone state and the thread's stamp up to date with
// TZ; false when the TZ value is too long to keep.
bool refreshStamp(ThreadZoneCache& c) {
  {
    // The C library serialises tzset with a lock of its own that thread
    // checkers do not see; this one, taken only here, shows them that the
    // threads refreshing at once do not race on the zone state it frees
    // and rebuilds.
    static std::mutex refreshing;
    std::lock_guard<std::mutex> hold(refreshing);
    tzset();
  }
  const char* tz = std::getenv("TZ");
  ZoneStamp& s = c.stamp;
  s.known = false;
  c.count = 0;
  c.hint = 0;
  ++c.stats.refreshed;
  if (tz && std::strlen(tz) >= kMaxZoneText) return false;
  s.hasTz = tz != nullptr;
  if (tz) std::strcpy(s.tz, tz);
  s.known = true;
  return true;
}

// Makes sure the thread's spans belong to the present TZ; false when they
// cannot be kept for it.
bool zoneSettingChecked(ThreadZoneCache& c) {
  if (shapeHolds(c.shape, c.stamp)) return true;
  c.shape = shapeNow();
  if (stampHolds(c.stamp, std::getenv("TZ"))) return true;
  if (refreshStamp(c)) return true;
  c.shape.known = false;  // a TZ too long to keep: read it every time
  return false;
}

// Learns the span around t from the platform, keeps it when it passes its
// checks, and gives the platform's reading of t.
bool learn(ThreadZoneCache& c, int64_t t, std::tm* out) {
  Reading at{};
  if (!probe(t, &at)) return false;
  *out = at.fields;
  if (at.offset != at.fields.tm_gmtoff) return true;  // a leap-second zone
  const int64_t low = t - kReach > -kCachedRange ? t - kReach : -kCachedRange;
  const int64_t high = t + kReach < kCachedRange ? t + kReach : kCachedRange;
  const Span s{edgeOfSpan(at, t, low, -1), edgeOfSpan(at, t, high, +1) + 1,
               at.fields.tm_gmtoff, at.fields.tm_isdst, at.fields.tm_zone};
  Reading first{};
  Reading last{};
  std::tm mine{};
  if (!probe(s.from, &first) || !render(s, s.from, &mine) || !sameFields(mine, first.fields))
    return true;
  if (!probe(s.to - 1, &last) || !render(s, s.to - 1, &mine) || !sameFields(mine, last.fields))
    return true;
  insertSpan(c, s);
  ++c.stats.learnt;
  return true;
}

}  // namespace

bool cachedLocalFields(int64_t t, std::tm* out) {
  ThreadZoneCache* cache = threadCache();
  if (!cache) return platformLocalFields(t, out);  // no memory for it
  ThreadZoneCache& c = *cache;
  if (!zoneSettingChecked(c)) return platformLocalFields(t, out);
  if (t <= -kCachedRange || t >= kCachedRange) return platformLocalFields(t, out);
  if (const Span* s = findSpan(c, t)) {
    if (render(*s, t, out)) {
      ++c.stats.served;
      return true;
    }
  }
  return learn(c, t, out);
}

bool cachedLocalDate(int64_t t, int64_t* year, int32_t* month, int32_t* day) {
  // A span answers with the date of t + offset, as render would give it;
  // everything else (no cache, a zone setting to check anew, an instant no
  // span holds yet) goes through cachedLocalFields, which learns.
  ThreadZoneCache* cache = threadCache();
  if (cache && t > -kCachedRange && t < kCachedRange && zoneSettingChecked(*cache)) {
    if (const Span* s = findSpan(*cache, t)) {
      if (dateFromInstant(t + s->offset, year, month, day)) {
        ++cache->stats.served;
        return true;
      }
    }
  }
  std::tm fields{};
  if (!cachedLocalFields(t, &fields)) return false;
  *year = fields.tm_year + int64_t{1900};
  *month = fields.tm_mon + 1;
  *day = fields.tm_mday;
  return true;
}

LocalSpanStats localSpanStats() {
  const ThreadZoneCache* c = threadCache();
  return c ? c->stats : LocalSpanStats{};
}

}  // namespace velt
