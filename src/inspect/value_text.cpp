/*
 * Turns decoded ASN.1 values into the model's texts and numbers, working from content octets.
 * Names take the longest path: each attribute's value is read through its CHOICE wrappers,
 * converted to UTF-8 or left as a range into the name's input octets, and the RFC 4514 text is
 * then built from the filled model. Input octets come from the thread's active ElementSpanScope,
 * so names must be converted while the scope that decoded them is active; outside it the ranges
 * stay empty. The only mutable state shared between calls is the table of type names, kept under a
 * mutex.
 */
#include "inspect/value_text.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "primitives/decimal_text.h"
#include "inspect/utf8.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_object_id.h"
#include "primitives/asn1_string.h"
#include "primitives/asn1_time.h"
#include "primitives/calendar.h"
#include "primitives/time_text.h"
#include "registry/oid_names.h"
#include "runtime/asn1_cursor.h"
#include "runtime/element_spans.h"
#include "types/x509/certificate.h"
#include "types/x509/name.h"

namespace velt::inspect {
namespace {

// Integer::decimal reads hexText's digits back and takes any digit above '9' from 'a', so these
// must stay lower case.
const char kHexDigits[] = "0123456789abcdef";

// RFC 4514, section 2.4: the characters escaped with a backslash anywhere,
// a leading space or '#', a trailing space; control characters as \hh.
struct EscapeTable {
  bool escaped[256] = {};
  constexpr EscapeTable() {
    for (int c = 0; c < 0x20; ++c) escaped[c] = true;
    escaped[0x7F] = true;
    for (char c : {'"', '+', ',', ';', '<', '>', '\\'}) escaped[static_cast<unsigned char>(c)] = true;
  }
};
constexpr EscapeTable kEscapes;

inline bool needsEscape(unsigned char c) { return kEscapes.escaped[c]; }

// Appends value to out with the escapes of RFC 4514; a value that needs
// none (most do not) is appended as it stands.
void appendEscapedRfc4514(std::string& out, const std::string& value) {
  const size_t n = value.size();
  // A leading space or '#' and a trailing space depend on position, so the table cannot hold them
  // and they are tested apart. The n == 0 test comes first because value[n - 1] needs an octet.
  bool plain = n == 0 || (value[0] != ' ' && value[0] != '#' && value[n - 1] != ' ');
  for (size_t i = 0; plain && i < n; ++i) plain = !needsEscape(static_cast<unsigned char>(value[i]));
  if (plain) {
    out += value;
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    const bool leading = i == 0 && (c == ' ' || c == '#');
    const bool trailing = i + 1 == n && c == ' ';
    // Control characters go first: the table marks them too, and the next branch would write the
    // raw octet after the backslash. A line feed becomes \0a.
    if (c < 0x20 || c == 0x7F) {
      out += '\\';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0x0F];
    } else if (needsEscape(c) || leading || trailing) {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(c);
    }
  }
}

// Appends the lower-case hex of n octets.
void appendHex(std::string& out, const uint8_t* octets, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    out += kHexDigits[octets[i] >> 4];
    out += kHexDigits[octets[i] & 0x0F];
  }
}

}  // namespace

std::string hexText(const uint8_t* octets, size_t n) {
  std::string out(2 * n, '0');
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = kHexDigits[octets[i] >> 4];
    out[2 * i + 1] = kHexDigits[octets[i] & 0x0F];
  }
  return out;
}

std::string hexText(const Bytes& octets) { return hexText(octets.data(), octets.size()); }

NamedOid namedOid(const Asn1ObjectId& oid) {
  NamedOid out;
  out.oid = oid.dottedText();
  if (const char* name = oidName(out.oid)) out.name = name;
  return out;
}

const char* stringTypeName(int32_t tag) {
  switch (tag) {
    case kTagUtf8String: return "UTF8String";
    case kTagNumericString: return "NumericString";
    case kTagPrintableString: return "PrintableString";
    case kTagTeletexString: return "TeletexString";
    case 21: return "VideotexString";
    case kTagIa5String: return "IA5String";
    case 25: return "GraphicString";
    case 26: return "VisibleString";
    case 27: return "GeneralString";
    case kTagUniversalString: return "UniversalString";
    case kTagBmpString: return "BMPString";
    default: return nullptr;
  }
}

namespace {

// Whether every octet is below 0x80: then every string type but BMPString
// and UniversalString reads as the octets themselves.
bool isAscii(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] & 0x80) return false;
  return true;
}

}  // namespace

std::string stringToUtf8(int32_t tag, const uint8_t* p, size_t n) {
  std::string out;
  // Pure ASCII is returned at once. The two wide types are excluded since their octets can all be
  // below 0x80 and still be parts of a character: 00 41 is one BMPString "A".
  if (tag != kTagBmpString && tag != kTagUniversalString && isAscii(p, n))
    return std::string(reinterpret_cast<const char*>(p), n);
  switch (tag) {
    case kTagUtf8String:
      return sanitizeUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
    case kTagBmpString:
      out.reserve(n * 3 / 2);
      for (size_t i = 0; i + 1 < n; i += 2) {
        uint32_t unit = static_cast<uint32_t>(p[i] << 8 | p[i + 1]);
        // A high surrogate joins the next unit only when that is a low one: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Otherwise the next unit is left for its own
        // turn.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < n) {
          const uint32_t low = static_cast<uint32_t>(p[i + 2] << 8 | p[i + 3]);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
          }
        }
        appendUtf8(out, unit);  // a lone surrogate becomes U+FFFD
      }
      // A last octet without its partner is not dropped silently but shows as one U+FFFD.
      if (n % 2) appendUtf8(out, 0xFFFD);
      return out;
    case kTagUniversalString:
      out.reserve(n);
      for (size_t i = 0; i + 3 < n; i += 4)
        appendUtf8(out, static_cast<uint32_t>(p[i]) << 24 | static_cast<uint32_t>(p[i + 1]) << 16 |
                            static_cast<uint32_t>(p[i + 2]) << 8 | p[i + 3]);
      if (n % 4) appendUtf8(out, 0xFFFD);
      return out;
    case kTagTeletexString:
    case 21:  // VideotexString
    case 25:  // GraphicString
    case 27:  // GeneralString
      // Read as Latin-1: their character sets switch by escapes that no
      // certificate uses; the first 256 code points are what they carry.
      out.reserve(n);
      for (size_t i = 0; i < n; ++i) appendUtf8(out, p[i]);
      return out;
    default:  // NumericString, PrintableString, IA5String, VisibleString
      out.reserve(n);
      for (size_t i = 0; i < n; ++i) appendUtf8(out, p[i] < 0x80 ? p[i] : 0xFFFD);
      return out;
  }
}

std::string elementTypeName(uint8_t identifierClass, int32_t tagNumber) {
  // Only the top two bits carry the class; the constructed bit and the number bits are masked off,
  // so 0x30 and 0x10 both read as universal.
  const uint8_t cls = identifierClass & 0xC0;
  if (cls == 0) {
    if (const char* s = stringTypeName(tagNumber)) return s;
    // Indexed by tag number, 0 to 24. String types have returned above, so their slots are null,
    // as are numbers without a name here, which fall to the bracketed form: 15 gives "[UNIVERSAL
    // 15]".
    static const char* const kUniversal[] = {
        nullptr,           "BOOLEAN",  "INTEGER",    "BIT STRING",       "OCTET STRING",
        "NULL",            "OBJECT IDENTIFIER",       "ObjectDescriptor", "EXTERNAL",
        "REAL",            "ENUMERATED", "EMBEDDED PDV", nullptr,         "RELATIVE-OID",
        nullptr,           nullptr,    "SEQUENCE",   "SET",              nullptr,
        nullptr,           nullptr,    nullptr,      nullptr,            "UTCTime",
        "GeneralizedTime"};
    if (tagNumber >= 0 && tagNumber < static_cast<int32_t>(sizeof kUniversal / sizeof *kUniversal) &&
        kUniversal[tagNumber])
      return kUniversal[tagNumber];
    return "[UNIVERSAL " + std::to_string(tagNumber) + "]";
  }
  if (cls == kClassContext) return "[" + std::to_string(tagNumber) + "]";
  return std::string(cls == 0x40 ? "[APPLICATION " : "[PRIVATE ") + std::to_string(tagNumber) +
         "]";
}

Integer integerOf(const uint8_t* p, size_t n) {
  Integer out;
  out.hex = hexText(p, n);
  return out;
}

std::optional<std::string> Integer::decimal() const {
  const size_t n = hex.size() / 2;
  if (n == 0) return std::string("0");
  // More octets than the local buffer holds give no decimal; the hex still carries the full value.
  if (n > kMaxDecimalOctets) return std::nullopt;
  const auto nibble = [this](size_t i) {
    const char c = hex[i];
    return static_cast<uint8_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  };
  uint8_t octets[kMaxDecimalOctets];
  for (size_t i = 0; i < n; ++i)
    octets[i] = static_cast<uint8_t>(nibble(2 * i) << 4 | nibble(2 * i + 1));
  const bool negative = octets[0] & 0x80;
  // The magnitude of a negative value is its two's complement: invert every
  // octet, then add one.
  if (negative) {
    for (size_t i = 0; i < n; ++i) octets[i] = static_cast<uint8_t>(~octets[i]);
    // The added one carries leftward only while an octet wraps to 0: FF 00 (-256) inverts to 00
    // FF, the last octet wraps to 00 and the one before becomes 01, giving 01 00.
    for (size_t i = n; i-- > 0;)
      if (++octets[i] != 0) break;
  }
  const std::string magnitude = decimalOfDigits(octets, n, 8);
  return negative ? "-" + magnitude : magnitude;
}

Integer integerOf(const Asn1Integer& value) {
  return integerOf(value.contents(), static_cast<size_t>(value.contentLength()));
}

bool timeOf(const uint8_t* text, size_t n, bool generalized, Time& out) {
  TimeTextReading reading;
  // A refused text leaves out untouched.
  if (!readTimeText(text, n, generalized, &reading)) return false;
  out.unixSeconds = reading.unixSeconds;
  out.fraction.assign(reinterpret_cast<const char*>(text) + reading.fractionStart,
                      reading.fractionLength);
  out.generalized = generalized;
  out.text.assign(reinterpret_cast<const char*>(text), n);
  return true;
}

bool timeOf(const Asn1Time& value, Time& out) {
  // The class says the form: an implicitly tagged time ([0] GeneralizedTime)
  // carries its context tag in place of the universal one.
  const bool generalized = dynamic_cast<const Asn1GeneralizedTime*>(&value) != nullptr;
  return timeOf(value.contents(), static_cast<size_t>(value.contentLength()), generalized, out);
}

bool timeOf(const velt::Time& value, Time& out) {
  const auto* chosen = dynamic_cast<const Asn1Time*>(value.inner());
  return chosen && timeOf(*chosen, out);
}

size_t writeTimeText(int64_t t, std::string_view fraction, char* out) {
  int64_t days = t / 86400, rest = t % 86400;
  // Division truncates toward zero, so an instant before 1970 can leave a negative rest, which is
  // moved into the day before. For t = -1, day 0 and rest -1 become day -1 and rest 86399, which
  // is 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const CivilDate date = civilFromDays(days);
  const int64_t year = date.year, month = date.month, day = date.day;
  char* p = out;
  if (year >= 0 && year <= 9999) {
    // The four-digit years, which every time of the contract has, without
    // the cost of a formatted print.
    const auto two = [](int64_t v, char* q) {
      // v must lie in 0 to 99, which is why the year is written as two halves.
      q[0] = static_cast<char>('0' + v / 10);
      q[1] = static_cast<char>('0' + v % 10);
    };
    char text[19] = {0, 0, 0, 0, '-', 0, 0, '-', 0, 0, 'T', 0, 0, ':', 0, 0, ':', 0, 0};
    two(year / 100, text);
    two(year % 100, text + 2);
    two(month, text + 5);
    two(day, text + 8);
    two(rest / 3600, text + 11);
    two(rest % 3600 / 60, text + 14);
    two(rest % 60, text + 17);
    std::memcpy(p, text, sizeof text);
    p += sizeof text;
  } else {
    // Other years may take more characters. The print is bounded to 62 of the 64 that timeTextRoom
    // sets aside beside the fraction, which leaves places for the '.' and the 'Z'.
    const int n = std::snprintf(p, 62, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld",
                                static_cast<long long>(year), static_cast<long long>(month),
                                static_cast<long long>(day), static_cast<long long>(rest / 3600),
                                static_cast<long long>(rest % 3600 / 60),
                                static_cast<long long>(rest % 60));
    // snprintf returns the length it wanted, not what fitted, so the written length is measured.
    p += n > 0 ? std::strlen(p) : 0;
  }
  if (!fraction.empty()) {
    *p++ = '.';
    std::memcpy(p, fraction.data(), fraction.size());
    p += fraction.size();
  }
  *p++ = 'Z';
  return static_cast<size_t>(p - out);
}

std::string timeText(const Time& time) {
  // Fractions of up to 32 digits are written on the stack; longer ones get a string sized for
  // them, then cut to the written length.
  char room[timeTextRoom(0) + 32];
  if (time.fraction.size() <= 32)
    return std::string(room, writeTimeText(time.unixSeconds, time.fraction, room));
  std::string out(timeTextRoom(time.fraction.size()), '\0');
  out.resize(writeTimeText(time.unixSeconds, time.fraction, &out[0]));
  return out;
}

bool timeInContract(const Time& time) {
  // 0000-01-01T00:00:00Z and 10000-01-01T00:00:00Z.
  return time.unixSeconds >= -62167219200 && time.unixSeconds < 253402300800;
}

// The seconds bound of timeInContract times 1000; the value is unsigned and counts from 1970, so
// there is no lower bound to test.
bool millisecondsInContract(uint64_t milliseconds) { return milliseconds < 253402300800000; }

ElementSpan inputSpanOf(const Asn1Value& value) {
  const ElementSpanScope* spans = ElementSpanScope::active();
  return spans ? spans->spanOf(value) : ElementSpan{};
}

Bytes inputOctetsOf(const Asn1Value& value) {
  const ElementSpan span = inputSpanOf(value);
  return span.empty() ? Bytes{} : Bytes(span.data, span.data + span.size);
}

std::string_view typeNameOf(uint8_t identifierClass, int32_t tagNumber) {
  // Kept for the life of the process, one text per class and number (a
  // bounded set: the parser gives tag numbers up to 16511), so that an
  // attribute holds a view of its type's name rather than a copy.
  static std::mutex mutex;
  static std::set<std::string, std::less<>> names;
  const std::string name = elementTypeName(identifierClass, tagNumber);
  std::lock_guard<std::mutex> lock(mutex);
  // std::set leaves its elements in place when others are inserted, and nothing here erases one,
  // so the view stays valid. For a name already held, insert gives the existing entry. The text is
  // built before the lock is taken, which keeps the locked part short.
  return *names.insert(name).first;
}

void attributeValueOf(const Asn1Value& value, const uint8_t* within, Attribute& out) {
  const ElementSpan span = inputSpanOf(value);
  out.der = OctetRange{};
  // A value with no span, or one that starts before within, keeps the empty range. The offset is a
  // plain pointer difference, so both must point into the same buffer.
  if (!span.empty() && within && span.data >= within)
    out.der = OctetRange{static_cast<uint32_t>(span.data - within), static_cast<uint32_t>(span.size)};
  const Asn1Value* chosen = &value;
  // A CHOICE (DirectoryString) is read through its chosen alternative.
  while (chosen && chosen->isHolder()) chosen = static_cast<const Asn1Holder*>(chosen)->inner();
  // chosen is null when a holder has no alternative; cls is then 0 and stringType stays null,
  // which leads to the header reading below.
  const uint8_t cls = chosen ? static_cast<uint8_t>(chosen->tag().bits & 0xC0) : 0;
  // The class must be universal: a context tag [12] shares its number with UTF8String but says
  // nothing of the type.
  const char* stringType =
      chosen && cls == 0 && !chosen->isConstructed() ? stringTypeName(chosen->tagNumber()) : nullptr;
  // A value of a string type in primitive form is a primitive: a string
  // class, or the full profile's wildcard. (SEQUENCE and SET types are
  // constructed; BOOLEAN and NULL carry no string tag.)
  if (stringType) {
    const auto* primitive = static_cast<const Asn1Primitive*>(chosen);
    out.type = stringType;
    out.value = stringToUtf8(chosen->tagNumber(), primitive->contents(),
                             static_cast<size_t>(primitive->contentLength()));
    return;
  }
  out.value.reset();
  // The type of a value of no string type is read from its own encoding,
  // whose first octet is the identifier.
  if (!span.empty()) {
    ParsedHeader header;
    // A string in constructed form also lands here: it gets its type's name from the header but no
    // text.
    if (Asn1Cursor(span.data, static_cast<int64_t>(span.size)).peekHeader(&header)) {
      out.type = typeNameOf(header.identifier, header.number);
      return;
    }
  }
  out.type = "";
}

std::string rfc4514Text(const Name& name) {
  const std::vector<RelativeDistinguishedName>& rdns = name.rdns;
  std::string out;
  // An estimate: each attribute counts its name or identifier, two characters for '=' and a
  // separator, and its text or '#' with two hex digits an octet. Escapes can make the result
  // longer; the string then grows.
  size_t room = 0;
  for (const RelativeDistinguishedName& rdn : rdns)
    for (const Attribute& attribute : rdn)
      room += (attribute.name.empty() ? attribute.oid.size() : attribute.name.size()) + 2 +
              (attribute.value ? attribute.value->size() : 1 + 2 * size_t{attribute.der.size});
  out.reserve(room);
  for (size_t r = rdns.size(); r-- > 0;) {
    if (r + 1 != rdns.size()) out += ',';
    const RelativeDistinguishedName& rdn = rdns[r];
    for (size_t a = 0; a < rdn.size(); ++a) {
      const Attribute& attribute = rdn[a];
      if (a) out += '+';
      if (attribute.name.empty())
        out += attribute.oid;
      else
        out += attribute.name;
      out += '=';
      if (attribute.value) {
        appendEscapedRfc4514(out, *attribute.value);
      } else {
        out += '#';
        // The range counts from the start of the enclosing name's octets, so it can only be
        // resolved against the name it was made for.
        appendHex(out, name.der.data() + attribute.der.offset, attribute.der.size);
      }
    }
  }
  return out;
}

void nameOf(const velt::Name& name, Name& out) {
  out.rdns.clear();
  // whole.data is the base attributeValueOf measures from, and out.der copies the same span, so an
  // offset into one fits the other.
  const ElementSpan whole = inputSpanOf(name);
  out.der = inputOctetsOf(name);
  // Name ::= CHOICE { rdnSequence }: read through the chosen alternative.
  const auto* sequence = static_cast<const RDNSequence*>(name.inner());
  if (sequence) {
    out.rdns.reserve(sequence->count());
    for (size_t r = 0; r < sequence->count(); ++r) {
      const velt::RelativeDistinguishedName* rdn = sequence->at(r);
      RelativeDistinguishedName& model = out.rdns.emplace_back();
      model.reserve(rdn->count());
      for (size_t a = 0; a < rdn->count(); ++a) {
        const AttributeTypeAndValue* atv = rdn->at(a);
        Attribute& attribute = model.emplace_back();
        attribute.oid = atv->type().dottedText();
        if (const char* shortName = attributeShortName(attribute.oid)) attribute.name = shortName;
        if (const Asn1Value* value = atv->valueHolder())
          attributeValueOf(*value, whole.data, attribute);
      }
    }
  }
  // This comes last, since it reads the attributes and out.der filled above.
  out.rfc4514 = rfc4514Text(out);
}

}  // namespace velt::inspect
