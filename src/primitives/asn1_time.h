// UTCTime and GeneralizedTime: the DER time text kept as content octets, plus
// conversion between the text and calendar fields in the local time of the
// process, and the Chinese date rendering (GB code page).
//
// Conversions work on exact 64-bit instants: the text's fields are turned
// into seconds since 1970 by calendar arithmetic and broken down through the
// calendar layer, so the local offset that applies is the one in force at
// the instant converted (not the offset of today), and years up to 9999
// convert.
#pragma once

#include <cstdint>
#include <ctime>

#include "primitives/asn1_primitive.h"

namespace velt {

// Abstract: slots 6 and 7 have no base version. Fresh contents are empty.
class Asn1Time : public Asn1Primitive {
 public:
  Asn1Time();
  // Slot 2: toTm(tm, false), then the local date text "Y年MM月DD日hh时mm分ss秒"
  // in the GB code page. Nothing when the time does not convert.
  const char* render(ByteString& text, int indent) override;
  // Slot 6: replaces the contents with the time text of the fields. With utc
  // the fields are UTC and the text ends in "Z"; otherwise they are local
  // time and the text ends in the local offset in force at that time.
  virtual void format(bool utc, int32_t year, int32_t month, int32_t day, int32_t hour,
                      int32_t minute, int32_t second, int32_t millis) = 0;
  // Slot 7: reads the contents into the fields (month 1 to 12, year in full).
  // keepUtc false: local time of the process. keepUtc true: UTC (a Z text
  // comes back exactly as written). False when the text is too short, has
  // no recognised zone form, or the instant cannot be broken down.
  [[nodiscard]] virtual bool parse(bool keepUtc, int32_t* year, int32_t* month, int32_t* day,
                                   int32_t* hour, int32_t* minute, int32_t* second,
                                   int32_t* millis) = 0;

  // parse, then the fields as a broken-down time (tm_wday, tm_yday and
  // tm_isdst 0). On failure tm is left unchanged.
  [[nodiscard]] bool toTm(std::tm* tm, bool keepUtc);

  // The local date that toTm(tm, false) gives for a value of this tag
  // number (kTagUtcTime or kTagGeneralizedTime) holding these content
  // octets, read in place without a value; false where toTm fails.
  [[nodiscard]] static bool localDateOfContents(uint8_t tagNumber, const uint8_t* octets,
                                                int32_t length, int32_t* year, int32_t* month,
                                                int32_t* day);

  // Computes zoneOffset once per value: the offset of the process's local
  // time from UTC now, in seconds.
  void zone();

  int32_t zoneOffset() const { return zoneOffset_; }
  int32_t parsedOffset() const { return parsedOffset_; }
  bool zoneKnown() const { return zoneKnown_ != 0; }

 protected:
  int32_t zoneOffset_ = 0;    // seconds added to UTC to get local time
  int32_t parsedOffset_ = 0;  // the offset written in the text, east positive
  uint8_t zoneKnown_ = 0;     // 1 once zoneOffset has been computed
};

// YYMMDDhhmm[ss](Z|±hhmm); the century lies within 50 years of this year.
class Asn1UtcTime : public Asn1Time {
 public:
  static constexpr uint8_t kIdentifier = 0x17;
  Asn1UtcTime();
  // The full profile (runtime/decode_profile.h) takes only a text that
  // primitives/time_text.h reads; the record profile takes any text.
  [[nodiscard]] int32_t checkContents(const DecodeContext& dc) override;
  void format(bool utc, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
              int32_t second, int32_t millis) override;
  [[nodiscard]] bool parse(bool keepUtc, int32_t* year, int32_t* month, int32_t* day,
                           int32_t* hour, int32_t* minute, int32_t* second,
                           int32_t* millis) override;
};

// YYYYMMDDhhmmss[.fff](Z|±hhmm).
class Asn1GeneralizedTime : public Asn1Time {
 public:
  static constexpr uint8_t kIdentifier = 0x18;
  Asn1GeneralizedTime();
  // As for UTCTime.
  [[nodiscard]] int32_t checkContents(const DecodeContext& dc) override;
  void format(bool utc, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
              int32_t second, int32_t millis) override;
  [[nodiscard]] bool parse(bool keepUtc, int32_t* year, int32_t* month, int32_t* day,
                           int32_t* hour, int32_t* minute, int32_t* second,
                           int32_t* millis) override;
};

constexpr int32_t kTagUtcTime = 23;
constexpr int32_t kTagGeneralizedTime = 24;

}  // namespace velt
