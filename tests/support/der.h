// Builds DER test inputs from their parts, so that nested vectors carry
// lengths computed rather than counted by hand: elements from an identifier
// and contents, the common universal types, and identifiers from dotted
// text. The octet builders live in velt::test::der; tlv and cat in
// velt::test give the same in the hexadecimal text of the vectors.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "hex.h"

namespace velt {
namespace test {
namespace der {

using Bytes = std::vector<uint8_t>;

// The octets of a vector: der::hex("02 01 05").
inline Bytes hex(const std::string& text) { return fromHex(text); }

// The octets of a text, as they stand.
inline Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline void append(Bytes& out, const Bytes& part) {
  out.insert(out.end(), part.begin(), part.end());
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
  size_t total = 0;
  for (const Bytes& p : parts) total += p.size();
  Bytes out;
  out.reserve(total);
  for (const Bytes& p : parts) append(out, p);
  return out;
}

// Definite length octets: short form below 128, else the shortest long form.
inline Bytes lengthOctets(size_t n) {
  if (n < 0x80) return {static_cast<uint8_t>(n)};
  Bytes digits;
  for (size_t v = n; v; v >>= 8) digits.insert(digits.begin(), static_cast<uint8_t>(v & 0xFF));
  Bytes out{static_cast<uint8_t>(0x80 | digits.size())};
  append(out, digits);
  return out;
}

// One element: a one-octet identifier, the shortest length, the contents.
inline Bytes tlv(uint8_t identifier, const Bytes& contents) {
  Bytes out{identifier};
  append(out, lengthOctets(contents.size()));
  append(out, contents);
  return out;
}

inline Bytes seq(std::initializer_list<Bytes> parts) { return tlv(0x30, cat(parts)); }
inline Bytes set(std::initializer_list<Bytes> parts) { return tlv(0x31, cat(parts)); }
// [n] EXPLICIT around one element (n below 31).
inline Bytes explicitTag(int n, const Bytes& element) {
  return tlv(static_cast<uint8_t>(0xA0 | n), element);
}

inline Bytes octets(const Bytes& contents) { return tlv(0x04, contents); }
inline Bytes integer(const Bytes& contents) { return tlv(0x02, contents); }
inline Bytes integer(const char* hexContents) { return integer(hex(hexContents)); }
inline Bytes boolean(bool v) { return tlv(0x01, {static_cast<uint8_t>(v ? 0xFF : 0x00)}); }
inline Bytes null() { return {0x05, 0x00}; }
inline Bytes utcTime(const std::string& text) { return tlv(0x17, bytes(text)); }
inline Bytes generalizedTime(const std::string& text) { return tlv(0x18, bytes(text)); }

// OBJECT IDENTIFIER contents from dotted (or dashed) decimal text.
inline Bytes oidContents(const char* text) {
  std::vector<unsigned long long> arcs;
  const char* p = text;
  while (*p) {
    char* end = nullptr;
    arcs.push_back(std::strtoull(p, &end, 10));
    p = *end ? end + 1 : end;
  }
  Bytes contents;
  auto base128 = [&contents](unsigned long long v) {
    Bytes groups{static_cast<uint8_t>(v & 0x7F)};
    for (v >>= 7; v; v >>= 7)
      groups.insert(groups.begin(), static_cast<uint8_t>(0x80 | (v & 0x7F)));
    append(contents, groups);
  };
  base128(arcs[0] * 40 + (arcs.size() > 1 ? arcs[1] : 0));
  for (size_t i = 2; i < arcs.size(); ++i) base128(arcs[i]);
  return contents;
}
inline Bytes oid(const char* text) { return tlv(0x06, oidContents(text)); }

// AlgorithmIdentifier with the given parameters element (none when empty).
inline Bytes algorithm(const char* dotted, const Bytes& parameters = {}) {
  return seq({oid(dotted), parameters});
}

}  // namespace der

// One element in the hexadecimal form of the vectors: tlv(0x30, "02 01 05")
// gives "30 03 02 01 05".
inline std::string tlv(uint8_t identifier, const std::string& contentsHex) {
  return toHex(der::tlv(identifier, fromHex(contentsHex)));
}

// Joins hexadecimal parts with single spaces.
inline std::string cat(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

}  // namespace test
}  // namespace velt
