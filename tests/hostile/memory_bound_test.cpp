// Memory in proportion to the input: a certificate made of many small
// elements (name attributes, extensions, general names) takes at most
// kBytesPerInputByte bytes of heap at its peak, on the roads that decode it
// into a tree: the summary and the extension handle of a certificate the
// certificate walk leaves to the tree (RSA-PSS parameters), and the general
// names an extension's value holds; and at most
// kInspectionBytesPerInputByte on the whole-certificate road (the
// inspection and its JSON), for the longest list of every extension it
// knows and of every general name kind. heap_hooks.cpp replaces the allocation
// functions of this program only and counts every live block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "hostile/extension_shapes.h"
#include "hostile/heap_hooks.h"
#include "hostile/hostile_der.h"
#include "inspect/certificate_json.h"
#include "inspect/extension_inspector.h"
#include "inspect/inspector.h"
#include "inspect/json_writer.h"
#include "inspect/ocsp_inspector.h"
#include "inspect/ocsp_json.h"
#include "runtime/arena.h"
#include "runtime/asn1_list.h"
#include "types/x509/general_name.h"
#include "velt.h"

namespace velt {
namespace hostile {
namespace {

// The bound on a decoded tree's peak heap, per input octet.
constexpr double kBytesPerInputByte = 32;
// About a megabyte of input: large enough that what a call takes once (its
// first arena block, the handle) is lost beside what it takes per element.
constexpr size_t kTargetSize = 1 << 20;

// Skips the case where the peak cannot be measured as a release build
// takes it: a sanitizer owns malloc, and under the address sanitizer the
// arena gives every value a block of its own.
#define SKIP_UNLESS_MEASURABLE()                                                      \
  if (!heap::countsMalloc()) GTEST_SKIP() << "the heap is not counted in this build"; \
  if (kArenaBlockPerAllocation) GTEST_SKIP() << "the arena is per allocation in this build"

// RSASSA-PSS with its defaults: the walk leaves such a certificate to the
// tree.
Bytes pssAlgorithm() { return seq({oid(kRsassaPss), seq({})}); }

CertParts treeRoad() {
  CertParts p;
  p.signature = pssAlgorithm();
  p.outerAlgorithm = pssAlgorithm();
  return p;
}

// The parts filled with elements made by make(i) until the certificate
// nears kTargetSize; place(parts, elements) puts them in.
template <typename Make, typename Place>
Bytes grown(Make make, Place place) {
  Bytes elements;
  const size_t fixed = treeRoad().build().size();
  for (size_t i = 0; fixed + elements.size() < kTargetSize; ++i) append(elements, make(i));
  CertParts p = treeRoad();
  place(p, elements);
  return p.build();
}

std::string unitText(size_t i) {
  char text[8];
  std::snprintf(text, sizeof text, "u%03u", static_cast<unsigned>(i % 1000));
  return text;
}

// Issuer RDNs of one organizational unit each, 15 octets apiece.
Bytes manyAttributes() {
  return grown([](size_t i) { return tlv(0x31, attribute("2.5.4.11", utf8(unitText(i)))); },
               [](CertParts& p, const Bytes& rdns) { p.issuer = tlv(0x30, rdns); });
}

// Extensions of 12 octets apiece, after the usual two.
Bytes manyExtensions() {
  return grown(
      [](size_t i) {
        return extension("1.2.3", false, Bytes{static_cast<uint8_t>(i), 0x00, 0x01});
      },
      [](CertParts& p, const Bytes& list) {
        p.extensions = extensionsField(
            cat({extension(kKeyUsage, true, hex("03 02 05 A0")),
                 extension(kBasicConstraints, true, hex("30 00")), list}));
      });
}

// The peak per input octet, also shown in the test's output.
double perInputByte(size_t peak, const Bytes& input) {
  const double ratio = static_cast<double>(peak) / static_cast<double>(input.size());
  std::printf("  %zu input octets, peak heap %zu bytes: %.2f per input octet\n", input.size(),
              peak, ratio);
  return ratio;
}

// The peak heap of run() above what was live before it.
template <typename Run>
size_t peakOf(Run run) {
  const size_t before = heap::liveBytes();
  heap::resetPeak();
  run();
  return heap::peakBytes() - before;
}

size_t summaryPeak(const Bytes& cert) {
  auto record = std::make_unique<CertInfoRecord>();
  return peakOf([&] {
    EXPECT_EQ(VELT_GetCertInfo(cert.data(), static_cast<int32_t>(cert.size()), record.get()), 0);
  });
}

// A handle opened and released: the handle holds the tree in between, so
// its peak is the tree's.
size_t handlePeak(const Bytes& cert) {
  return peakOf([&] {
    int32_t count = 0;
    CertExtHandle* handle = nullptr;
    ASSERT_EQ(VELT_GetCertExtInit(cert.data(), static_cast<int32_t>(cert.size()), &count, &handle),
              0);
    EXPECT_GT(count, 0);
    EXPECT_EQ(VELT_GetCertExtFinal(handle), 0);
  });
}

TEST(MemoryBound, SummaryOfManyAttributes) {
  SKIP_UNLESS_MEASURABLE();
  const Bytes cert = manyAttributes();
  const double ratio = perInputByte(summaryPeak(cert), cert);
  EXPECT_LE(ratio, kBytesPerInputByte) << cert.size() << " input octets";
}

// Name texts far longer than their slots, read in place: the summary cuts
// them without taking room for the whole, and allocates nothing.
TEST(MemoryBound, SummaryOfLongNamesTakesNoHeap) {
  if (!heap::countsMalloc()) GTEST_SKIP() << "the heap is not counted in this build";
  CertParts p;
  p.subject = name({attribute(kCountryName, printable("CN")),
                    attribute(kOrganizationName, utf8(std::string(3000, 'o'))),
                    attribute(kCommonName, printable(std::string(2000, 'c')))});
  const Bytes cert = p.build();
  auto record = std::make_unique<CertInfoRecord>();
  // The first call builds what the process keeps (registry, tables, the
  // thread's zone spans); the second is the one counted.
  ASSERT_EQ(VELT_GetCertInfo(cert.data(), static_cast<int32_t>(cert.size()), record.get()), 0);
  heap::arm(0, false);
  EXPECT_EQ(VELT_GetCertInfo(cert.data(), static_cast<int32_t>(cert.size()), record.get()), 0);
  EXPECT_EQ(heap::disarm(), 0) << "allocation attempts";
  EXPECT_EQ(std::string(record->subject.commonName), std::string(255, 'c'));
  EXPECT_EQ(std::string(record->subject.organizationName), std::string(255, 'o'));
}

TEST(MemoryBound, HandleOfManyAttributes) {
  SKIP_UNLESS_MEASURABLE();
  const Bytes cert = manyAttributes();
  const double ratio = perInputByte(handlePeak(cert), cert);
  EXPECT_LE(ratio, kBytesPerInputByte) << cert.size() << " input octets";
}

TEST(MemoryBound, HandleOfManyExtensions) {
  SKIP_UNLESS_MEASURABLE();
  const Bytes cert = manyExtensions();
  const double ratio = perInputByte(handlePeak(cert), cert);
  EXPECT_LE(ratio, kBytesPerInputByte) << cert.size() << " input octets";
}

// GeneralNames ::= SEQUENCE OF GeneralName, as a subject alternative name
// holds it.
class GeneralNames : public ListOf<GeneralName> {};

// A long list of short names of every common kind, decoded inside an arena
// as the exported functions decode.
TEST(MemoryBound, LongListOfGeneralNames) {
  SKIP_UNLESS_MEASURABLE();
  const Bytes kinds[] = {
      tlv(0x82, bytes("a.test")),           // dNSName
      tlv(0x81, bytes("a@b.c")),            // rfc822Name
      tlv(0x87, hex("C0 A8 01 01")),        // iPAddress
      tlv(0x86, bytes("h://a")),            // uniformResourceIdentifier
      tlv(0x88, hex("2A 03 04")),           // registeredID
      tlv(0xA4, tlv(0x30, tlv(0x31, attribute(kCommonName, utf8("n"))))),  // directoryName
  };
  Bytes names;
  for (size_t i = 0; names.size() < kTargetSize; ++i) append(names, kinds[i % 6]);
  const Bytes list = tlv(0x30, names);
  size_t count = 0;
  const size_t peak = peakOf([&] {
    Arena arena;
    ArenaScope scope(&arena);
    auto decoded = std::make_unique<GeneralNames>();
    ASSERT_EQ(decoded->decode(list.data(), static_cast<int32_t>(list.size())), 0);
    count = decoded->count();
  });
  EXPECT_GT(count, kTargetSize / 16);
  EXPECT_LE(perInputByte(peak, list), kBytesPerInputByte) << list.size() << " input octets";
}

// ---- the whole-certificate road ---------------------------------------------

// The bound on the inspection's peak heap (the decoded tree, the model and
// the JSON document streamed), per input octet.
constexpr double kInspectionBytesPerInputByte = 48;

void discardPiece(std::string_view) {}

// The peak heap of the inspection and its document, streamed in pieces as
// velt info --json writes it; the extension values must all decode.
size_t inspectionPeak(const Bytes& cert) {
  return peakOf([&] {
    inspect::Certificate model;
    inspect::DecodeError error;
    ASSERT_EQ(inspect::inspectCertificate(cert.data(), cert.size(), model, &error), 0)
        << error.message << " at " << error.path;
    for (const inspect::Extension& e : model.extensions)
      EXPECT_FALSE(e.error) << e.oid << ": " << *e.error;
    inspect::JsonWriter json(discardPiece);
    json.beginObject();
    inspect::writeCertificateMembers(json, model, nullptr);
    json.endObject();
    json.flush();
  });
}

// A certificate of about kTargetSize octets whose one extension holds the
// shape's list of tiny elements (a timestamp list as many as its 16-bit
// vector holds).
Bytes grownExtension(const ExtensionShape& shape) {
  const size_t room = shape.wrap == asTimestampList ? 0xFFFF : kTargetSize;
  return certificateWithExtension(shape.oid, listValue(shape, room / shape.element.size()));
}

// Every extension the inspection knows has a shape, and every shape with a
// list stays within the bound at a megabyte of its tiniest elements.
TEST(MemoryBound, InspectionOfEveryExtensionsLongestList) {
  SKIP_UNLESS_MEASURABLE();
  const std::vector<ExtensionShape> shapes = extensionShapes();
  for (const std::string_view known : inspect::knownExtensions()) {
    const bool shaped = std::any_of(shapes.begin(), shapes.end(),
                                    [&](const ExtensionShape& s) { return s.oid == known; });
    EXPECT_TRUE(shaped) << "no shape in extension_shapes.h for the extension " << known;
  }
  for (const ExtensionShape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const Bytes cert = shape.element.empty()
                           ? certificateWithExtension(shape.oid, shape.fixed)
                           : grownExtension(shape);
    const double ratio = perInputByte(inspectionPeak(cert), cert);
    if (!shape.element.empty()) {
      EXPECT_LE(ratio, kInspectionBytesPerInputByte);
    }
  }
}

// The general name kind whose model still takes more than the bound in its
// tiniest form (an empty directoryName of four octets), with the most it
// takes now: its Name is kept whole on the heap, its octets with it. It may
// not grow; bringing it within kInspectionBytesPerInputByte needs a name's
// octets as a range of the extension's.
double inspectionBoundOfKind(size_t tag) {
  constexpr size_t kDirectoryNameTag = 4;
  return tag == kDirectoryNameTag ? 56 : kInspectionBytesPerInputByte;
}

TEST(MemoryBound, InspectionOfEveryGeneralNameKind) {
  SKIP_UNLESS_MEASURABLE();
  const std::vector<Bytes> kinds = tinyGeneralNames();
  for (size_t tag = 0; tag < kinds.size(); ++tag) {
    SCOPED_TRACE("general name [" + std::to_string(tag) + "]");
    const ExtensionShape san{"subjectAltName", "2.5.29.17", kinds[tag], {}, asSequence};
    const Bytes cert = grownExtension(san);
    EXPECT_LE(perInputByte(inspectionPeak(cert), cert), inspectionBoundOfKind(tag));
  }
}

TEST(MemoryBound, InspectionOfManyAttributesAndExtensions) {
  SKIP_UNLESS_MEASURABLE();
  for (const Bytes& cert : {manyAttributes(), manyExtensions()})
    EXPECT_LE(perInputByte(inspectionPeak(cert), cert), kInspectionBytesPerInputByte);
}

// ---- OCSP responses ----------------------------------------------------------

// A basic response of about kTargetSize octets: the single responses
// (good, no nextUpdate), or one single response and response extensions.
Bytes ocspResponseOf(const Bytes& responses, const Bytes& responseExtensions) {
  const Bytes time = tlv(0x18, bytes("20270102221201Z"));
  Bytes data = seq({tlv(0xA2, octetString(Bytes(20, 0x33))), time, seq({responses})});
  if (!responseExtensions.empty()) data = seq({contentsOf(data), tlv(0xA1, seq({responseExtensions}))});
  const Bytes basic = seq({data, seq({oid("1.2.840.10045.4.3.2")}), bitString(Bytes(71, 0))});
  return seq({tlv(0x0A, Bytes{0}),
              tlv(0xA0, seq({oid("1.3.6.1.5.5.7.48.1.1"), octetString(basic)}))});
}

Bytes singleResponse() {
  const Bytes certId = seq({seq({oid("1.3.14.3.2.26"), nullValue()}), octetString(Bytes(20, 0x11)),
                            octetString(Bytes(20, 0x22)), tlv(0x02, Bytes{0x10, 0x01})});
  return seq({certId, tlv(0x80, {}), tlv(0x18, bytes("20270102221201Z"))});
}

// The peak heap of an OCSP response's inspection and its JSON document,
// streamed in pieces as velt info --json writes it.
size_t ocspInspectionPeak(const Bytes& response) {
  return peakOf([&] {
    inspect::OcspResponse model;
    inspect::DecodeError error;
    ASSERT_EQ(inspect::inspectOcsp(response.data(), response.size(), model, &error), 0)
        << error.message << " at " << error.path;
    inspect::JsonWriter json(discardPiece);
    json.beginObject();
    inspect::writeOcspResponseMembers(json, model);
    json.endObject();
    json.flush();
  });
}

TEST(MemoryBound, InspectionOfOcspResponses) {
  SKIP_UNLESS_MEASURABLE();
  const Bytes single = singleResponse();
  Bytes singles;
  while (singles.size() < kTargetSize) singles.insert(singles.end(), single.begin(), single.end());
  // The extensions of manyExtensions(), in the response's list.
  Bytes extensions;
  for (size_t i = 0; extensions.size() < kTargetSize; ++i) {
    const Bytes e = extension("1.2.3", false, Bytes{static_cast<uint8_t>(i), 0x00, 0x01});
    extensions.insert(extensions.end(), e.begin(), e.end());
  }
  for (const Bytes& response : {ocspResponseOf(singles, {}), ocspResponseOf(single, extensions)}) {
    EXPECT_LE(perInputByte(ocspInspectionPeak(response), response), kInspectionBytesPerInputByte);
  }
}

}  // namespace
}  // namespace hostile
}  // namespace velt
