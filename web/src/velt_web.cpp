// The page's entry points. JavaScript hands in an input's octets (pasted
// text or a file) and gets back, entry by entry, what `velt info --json`
// prints for it without its file and index: the files layer finds the
// entries, the inspection reads them. The core computes no digests, so a
// parsed entry's JSON is made in a second call, once the page has hashed
// the octets these functions point it to (WebCrypto is asynchronous).
//
// A reading owns everything the pointers it gives point into; the texts it
// gives stay valid until the next call on it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "element_outline.h"
#include "files/certificates.h"
#include "files/inspection.h"
#include "runtime/asn1_errors.h"
#include "velt/inspect.h"

namespace {

using velt::files::CertificateItem;
using velt::files::Inspection;

constexpr size_t kSha1Size = 20;
constexpr size_t kSha256Size = 32;

}  // namespace

struct VeltWebReading {
  std::vector<uint8_t> input;
  velt::files::FileCertificates file;
  // Each entry's inspection, made when the page first asks for it.
  std::vector<std::unique_ptr<Inspection>> inspections;
  // An input with no entry at all (empty, or nothing but white space in a
  // text) is shown as a rejection of its own.
  CertificateItem nothing;
  std::string text;

  const CertificateItem& item(int i) const {
    return file.items.empty() ? nothing : file.items[static_cast<size_t>(i)];
  }
  Inspection& inspection(int i) {
    std::unique_ptr<Inspection>& slot = inspections[static_cast<size_t>(i)];
    if (!slot) {
      slot = std::make_unique<Inspection>();
      velt::files::inspectItem(item(i), *slot, nullptr);
    }
    return *slot;
  }
  // The octets an entry's offsets count in: a parsed certificate's own
  // DER; a PEM block's DER for the library's refusal of it; the input for
  // an entry of DER, which is reported where it lies in it, and for a block
  // that gave no DER, reported where it begins in the text. None for what
  // the files layer refused inside a block's DER, which it does not keep.
  velt::files::Octets octets(int i) {
    Inspection& found = inspection(i);
    if (found.parsed) return {found.certificate.der.data(), found.certificate.der.size()};
    const CertificateItem& entry = item(i);
    if (entry.fromPem && entry.stage != velt::files::Stage::kPem) return entry.der;
    return {input.data(), input.size()};
  }
};

extern "C" {

// Reads the size octets at data; nullptr when memory runs out.
VeltWebReading* velt_web_read(const uint8_t* data, size_t size) noexcept {
  try {
    auto reading = std::make_unique<VeltWebReading>();
    reading->input.assign(data, data + size);
    reading->file = velt::files::extractCertificates(reading->input);
    if (reading->file.items.empty()) {
      CertificateItem& nothing = reading->nothing;
      nothing.status = velt::kUnexpectedTag;
      nothing.error = std::make_unique<velt::inspect::DecodeError>();
      nothing.error->code = velt::kUnexpectedTag;
      nothing.error->reason = "not-a-certificate";
      nothing.error->message = "no certificate in it: the input is empty";
    }
    reading->inspections.resize(reading->file.items.empty() ? 1 : reading->file.items.size());
    return reading.release();
  } catch (...) {
    return nullptr;
  }
}

void velt_web_free(VeltWebReading* reading) noexcept { delete reading; }

// The number of entries, at least one.
int velt_web_count(const VeltWebReading* reading) noexcept {
  return static_cast<int>(reading->inspections.size());
}

// Inspects entry i: 1 when it decoded, 0 when it was refused, -1 when
// memory ran out. The functions below take an entry inspected.
int velt_web_inspect(VeltWebReading* reading, int i) noexcept {
  try {
    return reading->inspection(i).parsed ? 1 : 0;
  } catch (...) {
    return -1;
  }
}

// Entry i's octets (velt_web_octets_size of them): what the fingerprints
// digest for a parsed entry, what the hex view shows for a refused one.
const uint8_t* velt_web_octets(VeltWebReading* reading, int i) noexcept {
  return reading->octets(i).data();
}
size_t velt_web_octets_size(VeltWebReading* reading, int i) noexcept {
  return reading->octets(i).size();
}

// Where the SubjectPublicKeyInfo lies in a parsed entry's octets, for the
// key pin; a size of 0 when it is unknown (the JSON's pin is then null).
uint32_t velt_web_key_offset(VeltWebReading* reading, int i) noexcept {
  return reading->inspection(i).certificate.subjectPublicKeyInfo.der.offset;
}
uint32_t velt_web_key_size(VeltWebReading* reading, int i) noexcept {
  const Inspection& found = reading->inspection(i);
  const velt::inspect::OctetRange& key = found.certificate.subjectPublicKeyInfo.der;
  return key.offset + uint64_t{key.size} <= found.certificate.der.size() ? key.size : 0;
}

// Entry i's JSON. For a parsed entry, sha1 and sha256 are the digests of
// its octets (20 and 32 octets) and pin the SHA-256 of its key (nullptr
// when the key's size is 0); they are not read for a refused one. nullptr
// when memory runs out.
const char* velt_web_json(VeltWebReading* reading, int i, const uint8_t* sha1,
                          const uint8_t* sha256, const uint8_t* pin) noexcept {
  try {
    const Inspection& found = reading->inspection(i);
    if (!found.parsed) {
      reading->text = velt::inspect::toJson(found.error);
      return reading->text.c_str();
    }
    velt::inspect::Fingerprints fingerprints;
    fingerprints.sha1.assign(sha1, sha1 + kSha1Size);
    fingerprints.sha256.assign(sha256, sha256 + kSha256Size);
    if (pin) fingerprints.spkiSha256.assign(pin, pin + kSha256Size);
    reading->text = velt::inspect::toJson(found.certificate, fingerprints);
    return reading->text.c_str();
  } catch (...) {
    return nullptr;
  }
}

// The elements of entry i's octets (element_outline.h); nullptr when memory
// runs out.
const char* velt_web_outline(VeltWebReading* reading, int i) noexcept {
  try {
    const velt::files::Octets octets = reading->octets(i);
    reading->text = velt::web::elementOutline(octets.data(), octets.size());
    return reading->text.c_str();
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"
