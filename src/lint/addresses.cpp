/*
 * Reads IP addresses and networks from text and tells whether they fall in a list of reserved
 * blocks, and looks up two-letter country codes. Both IP functions parse the text into sixteen
 * octets, with an IPv4 address in the first four, and note which family it was; that flag picks
 * the list to compare with, as the octets alone do not tell the family. An output flag means
 * something only when the function returned true. The block lists are constant and built on first
 * use.
 */
#include "lint/addresses.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace velt::lint {
namespace {

using Address = std::array<uint8_t, 16>;

struct Block {
  Address prefix;
  int bits;
};

bool parseIpv4(std::string_view text, uint8_t out[4]) {
  int part = 0;
  size_t i = 0;
  while (part < 4) {
    if (i >= text.size()) return false;
    int v = 0;
    size_t digits = 0;
    // Up to four digits are read so that a fourth is seen and refused below; the cap also keeps v
    // from overflowing.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
      v = v * 10 + (text[i] - '0');
      ++i;
      ++digits;
    }
    if (digits == 0 || digits > 3 || v > 255) return false;
    out[part++] = static_cast<uint8_t>(v);
    if (part < 4) {
      if (i >= text.size() || text[i] != '.') return false;
      ++i;
    }
  }
  return i == text.size();
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "2001:db8::1", "::ffff:192.0.2.1": the groups before and after "::".
bool parseIpv6(std::string_view text, Address& out) {
  // head takes the groups before "::" and tail those after it; without a gap all eight land in
  // head.
  uint16_t head[8], tail[8];
  int heads = 0, tails = 0;
  bool gap = false;
  size_t i = 0;
  if (text.substr(0, 2) == "::") {
    gap = true;
    i = 2;
  }
  while (i < text.size()) {
    // An IPv4 address ends the text.
    const size_t dot = text.find('.', i);
    const size_t colon = text.find(':', i);
    if (dot != std::string_view::npos && (colon == std::string_view::npos || dot < colon)) {
      uint8_t v4[4];
      if (!parseIpv4(text.substr(i), v4)) return false;
      uint16_t* groups = gap ? tail : head;
      int& n = gap ? tails : heads;
      // Two groups are about to be written, so at most six may be there already.
      if (n > 6) return false;
      groups[n++] = static_cast<uint16_t>(v4[0] << 8 | v4[1]);
      groups[n++] = static_cast<uint16_t>(v4[2] << 8 | v4[3]);
      i = text.size();
      break;
    }
    uint32_t v = 0;
    size_t digits = 0;
    while (i < text.size() && hexValue(text[i]) >= 0 && digits < 5) {
      v = v * 16 + static_cast<uint32_t>(hexValue(text[i]));
      ++i;
      ++digits;
    }
    if (digits == 0 || digits > 4) return false;
    uint16_t* groups = gap ? tail : head;
    int& n = gap ? tails : heads;
    if (n >= 8) return false;
    groups[n++] = static_cast<uint16_t>(v);
    if (i == text.size()) break;
    if (text[i] != ':') return false;
    if (i + 1 < text.size() && text[i + 1] == ':') {
      if (gap) return false;
      gap = true;
      i += 2;
    } else {
      // A single colon must be followed by another group, so "1:" fails, while "1::" takes the
      // branch above and ends the loop.
      ++i;
      if (i == text.size()) return false;
    }
  }
  // The gap must stand for at least one group, hence 7; without it exactly eight are needed. The
  // sum also guards the copies below, as each array alone may hold eight.
  if (gap ? heads + tails > 7 : heads != 8) return false;
  out.fill(0);
  for (int k = 0; k < heads; ++k) {
    out[2 * k] = static_cast<uint8_t>(head[k] >> 8);
    out[2 * k + 1] = static_cast<uint8_t>(head[k]);
  }
  for (int k = 0; k < tails; ++k) {
    // Tail groups are set against the end: with two of them, k = 0 goes to group 6, octets 12 and
    // 13.
    const int at = 8 - tails + k;
    out[2 * at] = static_cast<uint8_t>(tail[k] >> 8);
    out[2 * at + 1] = static_cast<uint8_t>(tail[k]);
  }
  return true;
}

bool inBlock(const Address& a, const Block& b) {
  for (int bit = 0; bit < b.bits; ++bit) {
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (bit % 8));
    if ((a[bit / 8] & mask) != (b.prefix[bit / 8] & mask)) return false;
  }
  return true;
}

Block v4(uint8_t a, uint8_t b, uint8_t c, uint8_t d, int bits) { return {{a, b, c, d}, bits}; }
Block v6(std::initializer_list<uint16_t> groups, int bits) {
  Block block{{}, bits};
  int k = 0;
  for (uint16_t g : groups) {
    block.prefix[2 * k] = static_cast<uint8_t>(g >> 8);
    block.prefix[2 * k + 1] = static_cast<uint8_t>(g);
    ++k;
  }
  return block;
}

// The registries' blocks (IPv4 addresses in the first four octets).
const std::vector<Block>& reservedBlocks(bool ipv4) {
  static const std::vector<Block> kIpv4 = {
      v4(0, 0, 0, 0, 8),       v4(10, 0, 0, 0, 8),     v4(100, 64, 0, 0, 10),  v4(127, 0, 0, 0, 8),
      v4(169, 254, 0, 0, 16),  v4(172, 16, 0, 0, 12),  v4(192, 0, 0, 0, 24),   v4(192, 0, 2, 0, 24),
      v4(192, 31, 196, 0, 24), v4(192, 52, 193, 0, 24), v4(192, 88, 99, 0, 24), v4(192, 168, 0, 0, 16),
      v4(192, 175, 48, 0, 24), v4(198, 18, 0, 0, 15),  v4(198, 51, 100, 0, 24), v4(203, 0, 113, 0, 24),
      v4(240, 0, 0, 0, 4),     v4(255, 255, 255, 255, 32)};
  static const std::vector<Block> kIpv6 = {
      v6({0, 0, 0, 0, 0, 0, 0, 1}, 128), v6({0, 0, 0, 0, 0, 0, 0, 0}, 128), v6({0, 0, 0, 0, 0, 0xffff}, 96),
      v6({0x64, 0xff9b}, 96),            v6({0x64, 0xff9b, 1}, 48),        v6({0x100}, 64),
      v6({0x2001}, 23),                  v6({0x2001, 0xdb8}, 32),          v6({0x2002}, 16),
      v6({0x2620, 0x4f, 0x8000}, 48),    v6({0xfc00}, 7),                  v6({0xfe80}, 10)};
  return ipv4 ? kIpv4 : kIpv6;
}

// An IPv4 address (in the first four octets) or an IPv6 one.
bool parseAddress(std::string_view text, Address& out, bool& ipv4) {
  uint8_t four[4];
  out.fill(0);
  // parseIpv4 writes to four, not to out, so a failed try leaves nothing behind for the IPv6
  // reading.
  ipv4 = parseIpv4(text, four);
  if (ipv4) {
    std::copy(four, four + 4, out.begin());
    return true;
  }
  return parseIpv6(text, out);
}

}  // namespace

bool parseIpAddress(std::string_view text, bool& reserved) {
  Address a{};
  bool four = false;
  if (!parseAddress(text, a, four)) return false;
  reserved = false;
  for (const Block& b : reservedBlocks(four)) reserved = reserved || inBlock(a, b);
  return true;
}

bool parseIpNetwork(std::string_view text, bool& meetsReserved) {
  const size_t slash = text.find('/');
  // One to three characters must follow the slash: the difference counts the slash itself, so
  // "/128" makes 4. The limit also keeps bits from overflowing.
  if (slash == std::string_view::npos || slash + 1 >= text.size() || text.size() - slash > 4) return false;
  int bits = 0;
  for (char c : text.substr(slash + 1)) {
    if (c < '0' || c > '9') return false;
    bits = bits * 10 + (c - '0');
  }
  Address a{};
  bool four = false;
  // The prefix length is checked against the family just read: /64 is refused after an IPv4
  // address.
  if (!parseAddress(text.substr(0, slash), a, four) || bits > (four ? 32 : 128)) return false;
  // Two prefixes share an address when they agree on the shorter one's bits.
  meetsReserved = false;
  for (const Block& b : reservedBlocks(four)) meetsReserved = meetsReserved || inBlock(a, {b.prefix, std::min(bits, b.bits)});
  return true;
}

bool isCountryCode(std::string_view code) {
  static constexpr std::string_view kCodes =
      "AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR BS "
      "BT BV BW BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM DO DZ EC EE "
      "EG EH ER ES ET FI FJ FK FM FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS GT GU GW GY HK HM "
      "HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC "
      "LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK ML MM MN MO MP MQ MR MS MT MU MV MW MX MY MZ NA "
      "NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PN PR PS PT PW PY QA RE RO RS RU RW "
      "SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SV SX SY SZ TC TD TF TG TH TJ TK TL TM TN TO "
      "TR TT TV TW TZ UA UG UM US UY UZ VA VC VE VG VI VN VU WF WS YE YT ZA ZM ZW XX";
  if (code.size() != 2) return false;
  // Each code and its space take three characters, so the step of 3 keeps i on a first letter and
  // letters from two neighbouring codes cannot match. Lower-case codes are not found.
  for (size_t i = 0; i + 1 < kCodes.size(); i += 3)
    if (kCodes[i] == code[0] && kCodes[i + 1] == code[1]) return true;
  return false;
}

}  // namespace velt::lint
