// Tests of the extension handle (VELT_GetCertExtInit, VELT_GetExtAttr,
// VELT_GetExtValue, VELT_GetCertExtFinal) and of the key usage and basic
// constraints decoders, through the C interface: the results, the codes and
// that nothing is written where the interface promises it is not.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "api/api_test_support.h"
#include "support/hex.h"
#include "velt.h"

namespace velt {
namespace testing {
namespace {

// 30 0E 06 03 55 1D 0F 01 01 FF 04 04 03 02 05 A0
const Bytes kKeyUsage = der::extension("2.5.29.15", der::boolean(true), der::hex("03 02 05 A0"));

// An address that is only compared, never followed. Finding it unchanged after a failed Init
// proves that the out-parameter was not written, not even with null.
CertExtHandle* const kSentinelHandle = reinterpret_cast<CertExtHandle*>(0x1234);

// The default test certificate as v1: no version, no extensions element.
Bytes v1Certificate() {
  der::CertificateParts v1;
  v1.version.clear();
  v1.extensions.clear();
  return v1.build();
}

// ---- the handle ------------------------------------------------------------------

TEST(ExtHandleTest, InitReportsTheCount) {
  // A certificate without the extensions element and one with an empty list both succeed with
  // count 0 and a handle that is not null, so callers have to close it in these cases too.
  struct Row {
    const char* name;
    Bytes input;
    int32_t count;
  };
  const Row rows[] = {
      {"no extensions element", v1Certificate(), 0},
      {"empty extension list", certificateWith({}), 0},
      {"one", certificateWith({kKeyUsage}), 1},
      {"three",
       certificateWith({kKeyUsage, der::extension("2.5.29.19", {}, der::hex("30 00")),
                        der::extension("1.2.3.4", {}, der::hex("05 00"))}),
       3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts at -1 because 0 is a valid answer: the first two rows must show that the count was
    // written.
    int32_t count = -1;
    CertExtHandle* handle = nullptr;
    ASSERT_EQ(VELT_GetCertExtInit(row.input.data(), size32(row.input), &count, &handle), VELT_OK);
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(count, row.count);
    EXPECT_EQ(VELT_GetCertExtFinal(handle), VELT_OK);
  }
  // Without a count the handle still comes back.
  const Bytes input = certificateWith({kKeyUsage});
  CertExtHandle* handle = nullptr;
  ASSERT_EQ(VELT_GetCertExtInit(input.data(), size32(input), nullptr, &handle), VELT_OK);
  ASSERT_NE(handle, nullptr);
  int32_t length = 0;
  // No name, no room and no criticality: the call serves as a plain length query. The 6 is the
  // whole OCTET STRING, 04 04 03 02 05 A0, not just the four octets inside it.
  EXPECT_EQ(VELT_GetExtAttr(handle, 0, 0, nullptr, nullptr, &length), VELT_OK);
  EXPECT_EQ(length, 6);
  EXPECT_EQ(VELT_GetCertExtFinal(handle), VELT_OK);
}

// Failures store neither the count nor the handle.
TEST(ExtHandleTest, InitFailures) {
  const Bytes good = certificateWith({kKeyUsage});
  struct Row {
    const char* name;
    // Borrowed, so the vectors the rows point into must stay alive until the loop ends.
    const unsigned char* data;
    int32_t length;
    bool handleOut;
    int32_t result;
  };
  // The outer length still promises the three bytes that are gone, so decoding must notice that
  // the input ends too early.
  const Bytes truncated(good.begin(), good.end() - 3);
  const Bytes pem = der::bytes("-----BEGIN CERTIFICATE-----\nMAA=\n-----END CERTIFICATE-----\n");
  const Row rows[] = {
      {"truncated", truncated.data(), size32(truncated), true, VELT_E_UNDECODABLE},
      {"PEM text", pem.data(), size32(pem), true, VELT_E_UNDECODABLE},
      {"length 0", good.data(), 0, true, VELT_E_UNDECODABLE},
      {"negative length", good.data(), -1, true, VELT_E_UNDECODABLE},
      {"null data", nullptr, size32(good), true, VELT_E_NULL_ARGUMENT},
      {"null handle out-parameter", good.data(), size32(good), false, VELT_E_NULL_ARGUMENT},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A count that no certificate can have, so that even a stored 0 would be seen.
    int32_t count = -77;
    CertExtHandle* handle = kSentinelHandle;
    EXPECT_EQ(VELT_GetCertExtInit(row.data, row.length, &count, row.handleOut ? &handle : nullptr),
              row.result);
    EXPECT_EQ(count, -77);
    EXPECT_EQ(handle, kSentinelHandle);
  }
}

// The room decides what is written. The identifier needs 9 characters and a zero, so 10 is the
// smallest size that gives it; below that the word "unknown" takes its place and is itself cut to
// fit, still with its zero. The call succeeds in every row, and criticality and length are
// reported regardless.
TEST(ExtHandleTest, AttributesOfAKeyUsageExtension) {
  ScopedHandle handle;
  ASSERT_EQ(handle.open(certificateWith({kKeyUsage})), VELT_OK);
  struct Row {
    uint32_t nameSize;
    // The size is given explicitly in the rows so that the terminating zero is part of the string:
    // size 3 expects 'u', 'n' and zero, size 1 just the zero.
    std::string written;  // with its terminating zero; empty: nothing written
  };
  const Row rows[] = {
      {64, std::string("2-5-29-15", 10)},
      {10, std::string("2-5-29-15", 10)},
      {9, std::string("unknown", 8)},
      {8, std::string("unknown", 8)},
      {3, std::string("un", 3)},
      {1, std::string("", 1)},
      {0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("nameSize " + std::to_string(row.nameSize));
    char name[80];
    std::memset(name, 'X', sizeof name);
    unsigned char critical = 7;
    int32_t length = -1;
    ASSERT_EQ(VELT_GetExtAttr(handle.get(), 0, row.nameSize, name, &critical, &length), VELT_OK);
    EXPECT_EQ(std::string(name, row.written.size()), row.written);
    // Everything after the expected bytes must still be the filler, which also shows that the rest
    // of the room is not padded with zeros.
    EXPECT_TRUE(allBytesAre(name + row.written.size(), sizeof name - row.written.size(), 'X'));
    // The criticality comes back as 1, although the certificate holds the octet FF.
    EXPECT_EQ(critical, 1);
    EXPECT_EQ(length, 6);
  }
  // Each output may be null, even when the size says there is room for a name.
  EXPECT_EQ(VELT_GetExtAttr(handle.get(), 0, 64, nullptr, nullptr, nullptr), VELT_OK);
}

// Three ways to state criticality. The last one holds 01 where DER asks for FF; any non-zero octet
// must be read as true and reported as 1.
TEST(ExtHandleTest, Criticality) {
  ScopedHandle handle;
  int32_t count = 0;
  ASSERT_EQ(
      handle.open(certificateWith({
                      der::extension("2.5.29.14", {}, der::hex("04 01 AA")),
                      der::extension("2.5.29.15", der::boolean(false), der::hex("03 02 05 A0")),
                      der::extension("2.5.29.19", der::tlv(0x01, {0x01}), der::hex("30 00")),
                  }),
                  &count),
      VELT_OK);
  ASSERT_EQ(count, 3);
  const unsigned char expected[] = {0, 0, 1};  // absent, FALSE, a non-zero octet
  for (int32_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    unsigned char critical = 7;
    ASSERT_EQ(VELT_GetExtAttr(handle.get(), i, 0, nullptr, &critical, nullptr), VELT_OK);
    EXPECT_EQ(critical, expected[i]);
  }
}

// The value takes 6 bytes. One byte less fails without a partial copy, an exact fit works, and a
// larger buffer keeps its own bytes behind the value.
TEST(ExtHandleTest, ValueBytes) {
  ScopedHandle handle;
  ASSERT_EQ(handle.open(certificateWith({kKeyUsage})), VELT_OK);
  unsigned char buffer[16];
  std::memset(buffer, 0xEE, sizeof buffer);
  EXPECT_EQ(VELT_GetExtValue(handle.get(), 0, 5, buffer), VELT_E_BUFFER_TOO_SMALL);
  EXPECT_TRUE(allBytesAre(buffer, sizeof buffer, 0xEE));
  EXPECT_EQ(VELT_GetExtValue(handle.get(), 0, 0, buffer), VELT_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(VELT_GetExtValue(handle.get(), 0, 6, buffer), VELT_OK);
  EXPECT_EQ(test::toHex(buffer, 6), "04 04 03 02 05 A0");
  EXPECT_TRUE(allBytesAre(buffer + 6, sizeof buffer - 6, 0xEE));
  // Filled again so that the second read cannot pass on what the first one left behind.
  std::memset(buffer, 0xEE, sizeof buffer);
  EXPECT_EQ(VELT_GetExtValue(handle.get(), 0, sizeof buffer, buffer), VELT_OK);
  EXPECT_EQ(test::toHex(buffer, 6), "04 04 03 02 05 A0");
  EXPECT_TRUE(allBytesAre(buffer + 6, sizeof buffer - 6, 0xEE));
}

// The value is encoded again, not copied: a long length form comes back in
// the shortest form, and long values use the long form.
TEST(ExtHandleTest, ValueIsReencoded) {
  // Built by hand because the length 4 is spelled in three octets, 82 00 04, where one would do.
  // The input value takes 8 bytes; the library must answer with 6.
  const Bytes longForm =
      der::seq({der::oid("2.5.29.15"),
                der::hex("04 82 00 04 03 02 05 A0")});  // OCTET STRING, length 82 00 04
  // The four header bytes and 296 more make 300: 01 28 in hex is 256 + 40 = 296.
  Bytes big(300, 0x41);
  big[0] = 0x04;  // an OCTET STRING of 296 bytes inside, as the extension value
  big[1] = 0x82;
  big[2] = 0x01;
  big[3] = 0x28;
  ScopedHandle handle;
  int32_t count = 0;
  ASSERT_EQ(handle.open(certificateWith({longForm, der::extension("1.2.3.4", {}, big)}), &count),
            VELT_OK);
  ASSERT_EQ(count, 2);
  int32_t length = 0;
  ASSERT_EQ(VELT_GetExtAttr(handle.get(), 0, 0, nullptr, nullptr, &length), VELT_OK);
  EXPECT_EQ(length, 6);
  std::vector<unsigned char> buffer(400, 0);
  ASSERT_EQ(VELT_GetExtValue(handle.get(), 0, 6, buffer.data()), VELT_OK);
  EXPECT_EQ(test::toHex(buffer.data(), 6), "04 04 03 02 05 A0");

  ASSERT_EQ(VELT_GetExtAttr(handle.get(), 1, 0, nullptr, nullptr, &length), VELT_OK);
  // The 300 bytes need a header of their own, 04 82 01 2C, which makes 304.
  EXPECT_EQ(length, 304);
  ASSERT_EQ(VELT_GetExtValue(handle.get(), 1, static_cast<uint32_t>(buffer.size()), buffer.data()),
            VELT_OK);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 304), der::octets(big));
}

// Outside 0 .. count - 1 both readers report -4004 and write nothing.
// A long list: 28 private extensions, then key usage and basic constraints;
// every one is read, and the decoders find the last two.
TEST(ExtHandleTest, LongExtensionList) {
  Bytes contents;
  // Odd entries are marked critical and even ones leave the element out, so the loop below can
  // tell from the index alone what to expect and would notice entries that are swapped or skipped.
  for (int k = 0; k < 28; ++k) {
    const std::string id = "1.3.6.1.4.1." + std::to_string(1000 + k);
    der::append(contents, der::extension(id.c_str(), k % 2 ? der::boolean(true) : Bytes{},
                                         der::hex("05 00")));
  }
  der::append(contents, kKeyUsage);
  der::append(contents, der::extension("2.5.29.19", {}, der::hex("30 06 01 01 FF 02 01 07")));
  der::CertificateParts parts;
  // Assembled by hand from a SEQUENCE inside the explicit tag 3, the place where a certificate
  // keeps its extensions.
  parts.extensions = der::explicitTag(3, der::tlv(0x30, contents));
  ScopedHandle handle;
  int32_t count = -1;
  ASSERT_EQ(handle.open(parts.build(), &count), VELT_OK);
  ASSERT_EQ(count, 30);
  for (int32_t i = 0; i < count; ++i) {
    SCOPED_TRACE("extension " + std::to_string(i));
    char name[64];
    unsigned char critical = 7;
    int32_t length = -1;
    ASSERT_EQ(VELT_GetExtAttr(handle.get(), i, sizeof name, name, &critical, &length), VELT_OK);
    if (i < 28) {
      EXPECT_EQ(std::string(name), "1-3-6-1-4-1-" + std::to_string(1000 + i));
      EXPECT_EQ(critical, i % 2 ? 1 : 0);
      // The NULL 05 00 inside its OCTET STRING is 04 02 05 00, four bytes.
      EXPECT_EQ(length, 4);
    } else {
      EXPECT_EQ(std::string(name), i == 28 ? "2-5-29-15" : "2-5-29-19");
    }
  }
  int32_t usage = 0;
  ASSERT_EQ(VELT_GetExtKeyUsage(handle.get(), &usage), VELT_OK);
  EXPECT_EQ(usage, 0x05);
  BasicConstraintsRecord constraints;
  ASSERT_EQ(VELT_GetExtBasicConstrainits(handle.get(), &constraints), VELT_OK);
  EXPECT_EQ(constraints.cA, 1);
  int32_t pathLength = 0;
  // The path length lies one byte into the packed record, right after cA, so it is copied out
  // rather than read through a possibly misaligned reference.
  std::memcpy(&pathLength, reinterpret_cast<const char*>(&constraints) + 1, 4);
  EXPECT_EQ(pathLength, 7);
}

// The first index past the end is the count itself, so with no extensions even 0 is out of range.
// The extreme values check that neither a negative index nor a large one is turned into a valid
// position.
TEST(ExtHandleTest, IndexOutOfRange) {
  struct Row {
    const char* name;
    Bytes input;
    int32_t index;
  };
  const Row rows[] = {
      {"-1", certificateWith({kKeyUsage}), -1},
      {"count", certificateWith({kKeyUsage}), 1},
      {"far beyond", certificateWith({kKeyUsage}), 1000000},
      {"INT_MIN", certificateWith({kKeyUsage}), INT_MIN},
      {"0 without extensions", v1Certificate(), 0},
      {"0 with an empty list", certificateWith({}), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedHandle handle;
    ASSERT_EQ(handle.open(row.input), VELT_OK);
    char name[32];
    std::memset(name, 'X', sizeof name);
    unsigned char critical = 7;
    int32_t length = -1;
    EXPECT_EQ(VELT_GetExtAttr(handle.get(), row.index, sizeof name, name, &critical, &length),
              VELT_E_EXTENSION_ABSENT);
    // An absent extension must not yield the "unknown" that a short buffer gets: here the name
    // stays untouched, as do the other outputs.
    EXPECT_TRUE(allBytesAre(name, sizeof name, 'X'));
    EXPECT_EQ(critical, 7);
    EXPECT_EQ(length, -1);
    unsigned char buffer[32];
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_EQ(VELT_GetExtValue(handle.get(), row.index, sizeof buffer, buffer),
              VELT_E_EXTENSION_ABSENT);
    EXPECT_TRUE(allBytesAre(buffer, sizeof buffer, 0xEE));
  }
}

// Both readers refuse a null handle before they write anything, whereas closing a null handle
// succeeds, so clean-up code may call it without a check.
TEST(ExtHandleTest, NullHandleAndBuffer) {
  char name[16] = "keep";
  unsigned char critical = 7;
  int32_t length = -1;
  unsigned char buffer[16] = {0xEE};
  EXPECT_EQ(VELT_GetExtAttr(nullptr, 0, sizeof name, name, &critical, &length),
            VELT_E_NULL_ARGUMENT);
  EXPECT_EQ(VELT_GetExtValue(nullptr, 0, sizeof buffer, buffer), VELT_E_NULL_ARGUMENT);
  EXPECT_STREQ(name, "keep");
  EXPECT_EQ(critical, 7);
  EXPECT_EQ(length, -1);
  EXPECT_EQ(buffer[0], 0xEE);
  EXPECT_EQ(VELT_GetCertExtFinal(nullptr), VELT_OK);

  ScopedHandle handle;
  ASSERT_EQ(handle.open(certificateWith({kKeyUsage})), VELT_OK);
  // The index and size are valid here, so the null buffer alone must be the cause of the error.
  EXPECT_EQ(VELT_GetExtValue(handle.get(), 0, 64, nullptr), VELT_E_NULL_ARGUMENT);
}

// The handle keeps its own copy: the caller's bytes may go once Init returns.
TEST(ExtHandleTest, HandleOutlivesTheInput) {
  CertExtHandle* first = nullptr;
  CertExtHandle* second = nullptr;
  {
    Bytes input = certificateWith({kKeyUsage});
    ASSERT_EQ(VELT_GetCertExtInit(input.data(), size32(input), nullptr, &first), VELT_OK);
    // The bytes are wiped before they are released, so a handle that still pointed at them would
    // read zeros instead of passing by luck on stale memory.
    std::memset(input.data(), 0, input.size());
  }
  // A second handle is opened while the first is live. Each must keep answering from its own
  // certificate.
  const Bytes other = certificateWith({der::extension("2.5.29.19", {}, der::hex("30 00"))});
  ASSERT_EQ(VELT_GetCertExtInit(other.data(), size32(other), nullptr, &second), VELT_OK);
  char name[16];
  ASSERT_EQ(VELT_GetExtAttr(first, 0, sizeof name, name, nullptr, nullptr), VELT_OK);
  EXPECT_STREQ(name, "2-5-29-15");
  ASSERT_EQ(VELT_GetExtAttr(second, 0, sizeof name, name, nullptr, nullptr), VELT_OK);
  EXPECT_STREQ(name, "2-5-29-19");
  unsigned char buffer[8];
  ASSERT_EQ(VELT_GetExtValue(first, 0, sizeof buffer, buffer), VELT_OK);
  EXPECT_EQ(test::toHex(buffer, 6), "04 04 03 02 05 A0");
  EXPECT_EQ(VELT_GetCertExtFinal(first), VELT_OK);
  EXPECT_EQ(VELT_GetCertExtFinal(second), VELT_OK);
}

// ---- key usage ---------------------------------------------------------------------

TEST(KeyUsageTest, Values) {
  // The first bit of the string becomes the lowest bit of the integer. 06 has bits 5 and 6 set,
  // which gives 0x20 + 0x40 = 0x60; in 80 80 they are bits 0 and 8, which gives 0x101. The raw
  // reader returns the octets in their original order, without the leading count of unused bits.
  struct Row {
    Bytes value;
    int32_t usage;
    Bytes raw;
  };
  const Row rows[] = {
      {der::hex("03 02 05 A0"), 0x5, der::hex("A0")},          // digitalSignature, keyEncipherment
      {der::hex("03 02 01 06"), 0x60, der::hex("06")},         // keyCertSign, cRLSign
      {der::hex("03 03 07 80 80"), 0x101, der::hex("80 80")},  // digitalSignature, decipherOnly
      {der::hex("03 02 07 80"), 0x1, der::hex("80")},
      {der::hex("03 01 00"), 0, {}},
      // Beyond 32 bits only the first 32 count.
      {der::hex("03 06 00 FF FF FF FF 80"), -1, der::hex("FF FF FF FF 80")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(test::toHex(row.value));
    ScopedHandle handle;
    ASSERT_EQ(handle.open(certificateWithKeyUsage(row.value)), VELT_OK);
    // Differs from every expected value, which matters for the row whose correct answer is 0.
    int32_t usage = 12345;
    ASSERT_EQ(VELT_GetExtKeyUsage(handle.get(), &usage), VELT_OK);
    EXPECT_EQ(usage, row.usage);
    unsigned char buffer[8];
    std::memset(buffer, 0xEE, sizeof buffer);
    // The length goes both ways: the room on entry, the number of octets on return.
    int32_t length = sizeof buffer;
    ASSERT_EQ(VELT_GetRawKeyUsage(handle.get(), buffer, &length), VELT_OK);
    ASSERT_EQ(length, size32(row.raw));
    EXPECT_EQ(Bytes(buffer, buffer + length), row.raw);
    // Checks from the reported length onward, so the row without data octets also proves that the
    // buffer was left alone.
    EXPECT_TRUE(allBytesAre(buffer + length, sizeof buffer - static_cast<size_t>(length), 0xEE));
  }
}

// A null buffer asks for the length, and a buffer that is too small also reports the length needed
// along with its error. A caller can therefore allocate and repeat the call after either answer.
TEST(KeyUsageTest, RawLengthQueryAndSmallBuffer) {
  ScopedHandle handle;
  ASSERT_EQ(handle.open(certificateWithKeyUsage(der::hex("03 03 07 80 80"))), VELT_OK);
  int32_t length = 0;
  EXPECT_EQ(VELT_GetRawKeyUsage(handle.get(), nullptr, &length), VELT_OK);
  EXPECT_EQ(length, 2);
  unsigned char buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  length = 1;
  EXPECT_EQ(VELT_GetRawKeyUsage(handle.get(), buffer, &length), VELT_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, 2);
  EXPECT_TRUE(allBytesAre(buffer, sizeof buffer, 0xEE));
  length = 2;
  EXPECT_EQ(VELT_GetRawKeyUsage(handle.get(), buffer, &length), VELT_OK);
  // Shows three bytes for a value of two: the third must still be the filler.
  EXPECT_EQ(test::toHex(buffer, 3), "80 80 EE");
  // The room is compared as unsigned: -1 is plenty.
  length = -1;
  EXPECT_EQ(VELT_GetRawKeyUsage(handle.get(), buffer, &length), VELT_OK);
  EXPECT_EQ(length, 2);

  ScopedHandle single;
  ASSERT_EQ(single.open(certificateWithKeyUsage(der::hex("03 02 05 A0"))), VELT_OK);
  length = 0;
  // Room 0 with a real buffer is an error, not a query. Only the null pointer makes it one, as the
  // next call with the same room shows.
  EXPECT_EQ(VELT_GetRawKeyUsage(single.get(), buffer, &length), VELT_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(length, 1);
  length = 0;
  EXPECT_EQ(VELT_GetRawKeyUsage(single.get(), nullptr, &length), VELT_OK);
  EXPECT_EQ(length, 1);
}

// A value that cannot be decoded is reported with the same code as a missing extension, so callers
// cannot tell the two apart from the result.
TEST(KeyUsageTest, AbsentOrUndecodable) {
  struct Row {
    const char* name;
    Bytes input;
  };
  const Row rows[] = {
      {"no extensions", v1Certificate()},
      {"no key usage", certificateWith({der::extension("2.5.29.19", {}, der::hex("30 00"))})},
      {"value is an OCTET STRING", certificateWithKeyUsage(der::hex("04 02 05 A0"))},
      {"BIT STRING without content octets", certificateWithKeyUsage(der::hex("03 00"))},
      {"truncated BIT STRING", certificateWithKeyUsage(der::hex("03 03 05 A0"))},
      {"empty value", certificateWithKeyUsage({})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedHandle handle;
    // Opening succeeds even for the malformed values: Init does not judge what is inside an
    // extension, and the fault appears only when a decoder is asked.
    ASSERT_EQ(handle.open(row.input), VELT_OK);
    int32_t usage = 12345;
    EXPECT_EQ(VELT_GetExtKeyUsage(handle.get(), &usage), VELT_E_EXTENSION_ABSENT);
    EXPECT_EQ(usage, 12345);
    unsigned char buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    int32_t length = 4;
    EXPECT_EQ(VELT_GetRawKeyUsage(handle.get(), buffer, &length), VELT_E_EXTENSION_ABSENT);
    // Unlike the case of too little room, this failure leaves the length as the caller set it.
    EXPECT_EQ(length, 4);
    EXPECT_TRUE(allBytesAre(buffer, sizeof buffer, 0xEE));
  }
}

// Of two key usage extensions the first counts.
TEST(KeyUsageTest, FirstOfTwo) {
  ScopedHandle handle;
  ASSERT_EQ(handle.open(certificateWith({
                der::extension("2.5.29.15", {}, der::hex("03 02 01 06")),
                der::extension("2.5.29.15", {}, der::hex("03 02 05 A0")),
            })),
            VELT_OK);
  // The two values decode differently, 0x60 for the first and 0x5 for the second, so the result
  // shows which one was used.
  int32_t usage = 0;
  ASSERT_EQ(VELT_GetExtKeyUsage(handle.get(), &usage), VELT_OK);
  EXPECT_EQ(usage, 0x60);
}

// ---- basic constraints ---------------------------------------------------------------

TEST(BasicConstraintsApiTest, Values) {
  // An omitted path length reads as 0, and a path length is returned even when cA is false. The
  // last row, 256, needs two octets and shows that they are combined in the right order.
  struct Row {
    Bytes value;
    uint8_t cA;
    int32_t pathLength;
  };
  const Row rows[] = {
      {der::hex("30 00"), 0, 0},
      {der::hex("30 03 01 01 FF"), 1, 0},
      {der::hex("30 06 01 01 FF 02 01 03"), 1, 3},
      {der::hex("30 06 01 01 00 02 01 07"), 0, 7},
      {der::hex("30 07 01 01 FF 02 02 01 00"), 1, 256},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(test::toHex(row.value));
    ScopedHandle handle;
    ASSERT_EQ(
        handle.open(certificateWith({der::extension("2.5.29.19", der::boolean(true), row.value)})),
        VELT_OK);
    // The record is 5 packed bytes; give it an odd address between sentinels.
    unsigned char raw[8];
    std::memset(raw, 0xEE, sizeof raw);
    // The record starts at raw[1] and ends at raw[5], so raw[0] and raw[6] are its neighbours and
    // must survive. A record with padding would reach past raw[6].
    auto* constraints = reinterpret_cast<BasicConstraintsRecord*>(raw + 1);
    ASSERT_EQ(VELT_GetExtBasicConstrainits(handle.get(), constraints), VELT_OK);
    EXPECT_EQ(raw[0], 0xEE);
    EXPECT_EQ(raw[1], row.cA);
    const uint32_t p = static_cast<uint32_t>(row.pathLength);
    // The expected bytes are spelled out, lowest first, which fixes the layout callers see: 256
    // must appear as 00 01 00 00.
    const unsigned char little[4] = {
        static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 8),
        static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 24)};
    EXPECT_EQ(std::memcmp(raw + 2, little, 4), 0);
    EXPECT_EQ(raw[6], 0xEE);
  }
}

// Here too an undecodable value counts as absent. In the last row both components are well formed,
// but the path length stands before cA, and that order alone must be refused.
TEST(BasicConstraintsApiTest, AbsentOrUndecodable) {
  struct Row {
    const char* name;
    Bytes input;
  };
  const Row rows[] = {
      {"no extensions", v1Certificate()},
      {"no basic constraints", certificateWith({kKeyUsage})},
      {"value is a BOOLEAN",
       certificateWith({der::extension("2.5.29.19", {}, der::hex("01 01 FF"))})},
      {"components in the wrong order",
       certificateWith({der::extension("2.5.29.19", {}, der::hex("30 06 02 01 03 01 01 FF"))})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedHandle handle;
    ASSERT_EQ(handle.open(row.input), VELT_OK);
    BasicConstraintsRecord constraints;
    // A filled record shows that a failure does not clear it either.
    std::memset(&constraints, 0xEE, sizeof constraints);
    EXPECT_EQ(VELT_GetExtBasicConstrainits(handle.get(), &constraints), VELT_E_EXTENSION_ABSENT);
    EXPECT_TRUE(allBytesAre(&constraints, sizeof constraints, 0xEE));
  }
}

// ---- null pointers -----------------------------------------------------------------

TEST(ExtDecodersTest, NullPointers) {
  // The outputs are set up with recognizable values first, so the calls with a null handle can be
  // shown to leave all of them alone.
  int32_t usage = 12345;
  int32_t length = 4;
  unsigned char buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  BasicConstraintsRecord constraints;
  std::memset(&constraints, 0xEE, sizeof constraints);
  EXPECT_EQ(VELT_GetExtKeyUsage(nullptr, &usage), VELT_E_NULL_ARGUMENT);
  EXPECT_EQ(VELT_GetRawKeyUsage(nullptr, buffer, &length), VELT_E_NULL_ARGUMENT);
  EXPECT_EQ(VELT_GetExtBasicConstrainits(nullptr, &constraints), VELT_E_NULL_ARGUMENT);
  EXPECT_EQ(usage, 12345);
  EXPECT_EQ(length, 4);
  EXPECT_TRUE(allBytesAre(buffer, sizeof buffer, 0xEE));
  EXPECT_TRUE(allBytesAre(&constraints, sizeof constraints, 0xEE));

  ScopedHandle handle;
  // The certificate has both extensions, so the errors below can only come from the null outputs
  // and not from something absent.
  ASSERT_EQ(handle.open(certificateWith(
                {kKeyUsage, der::extension("2.5.29.19", {}, der::hex("30 03 01 01 FF"))})),
            VELT_OK);
  EXPECT_EQ(VELT_GetExtKeyUsage(handle.get(), nullptr), VELT_E_NULL_ARGUMENT);
  EXPECT_EQ(VELT_GetRawKeyUsage(handle.get(), buffer, nullptr), VELT_E_NULL_ARGUMENT);
  // The length pointer is required even when the null buffer makes the call a query, because the
  // answer has nowhere else to go.
  EXPECT_EQ(VELT_GetRawKeyUsage(handle.get(), nullptr, nullptr), VELT_E_NULL_ARGUMENT);
  EXPECT_EQ(VELT_GetExtBasicConstrainits(handle.get(), nullptr), VELT_E_NULL_ARGUMENT);
  EXPECT_TRUE(allBytesAre(buffer, sizeof buffer, 0xEE));
  // The handle is unchanged by all of this.
  ASSERT_EQ(VELT_GetExtKeyUsage(handle.get(), &usage), VELT_OK);
  EXPECT_EQ(usage, 0x5);
  ASSERT_EQ(VELT_GetExtBasicConstrainits(handle.get(), &constraints), VELT_OK);
  EXPECT_EQ(constraints.cA, 1);
}

}  // namespace
}  // namespace testing
}  // namespace velt
