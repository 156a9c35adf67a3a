/*
 * Reads a list of signed certificate timestamps from its TLS encoding and names the algorithm
 * numbers found in it. The encoding is nested: an outer vector must fill the input, each vector
 * inside it holds one timestamp, and the timestamp must fill that vector. The views in the entries
 * point into the input octets, which must outlive them.
 */
#include "types/x509/certificate_transparency.h"

#include "runtime/asn1_errors.h"

namespace velt {
namespace {

// A bounds-checked cursor over TLS-encoded octets: each read either
// succeeds and advances, or fails and leaves the cursor where it was.
class TlsReader {
 public:
  TlsReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return size_ == 0; }

  // Most significant octet first: 01 02 gives 1 * 256 + 2 = 258. At most 8 octets fit; with more,
  // the leading ones would be shifted out.
  [[nodiscard]] bool readUint(size_t octets, uint64_t* out) {
    if (size_ < octets) return false;
    uint64_t v = 0;
    for (size_t i = 0; i < octets; ++i) v = (v << 8) | data_[i];
    *out = v;
    skip(octets);
    return true;
  }
  [[nodiscard]] bool readUint8(uint8_t* out) {
    uint64_t v = 0;
    if (!readUint(1, &v)) return false;
    *out = static_cast<uint8_t>(v);
    return true;
  }
  [[nodiscard]] bool readFixed(size_t octets, OctetView* out) {
    if (size_ < octets) return false;
    out->data = data_;
    out->size = octets;
    skip(octets);
    return true;
  }
  // opaque x<0..2^16-1>: a two-octet length, then that many octets.
  [[nodiscard]] bool readVector16(OctetView* out) {
    // Reads on a copy, because the length may be readable and the contents then too short. Copying
    // back only on success keeps this cursor in place after a failure.
    TlsReader probe = *this;
    uint64_t length = 0;
    if (!probe.readUint(2, &length) || !probe.readFixed(static_cast<size_t>(length), out))
      return false;
    *this = probe;
    return true;
  }

 private:
  void skip(size_t octets) {
    data_ += octets;
    size_ -= octets;
  }

  const uint8_t* data_;
  size_t size_;
};

constexpr size_t kLogIdSize = 32;
constexpr uint8_t kVersion1 = 0;

// One SerializedSCT's contents, which the timestamp must fill exactly.
int32_t readTimestamp(const OctetView& serialized, SignedCertificateTimestampEntry& entry) {
  TlsReader reader(serialized.data, serialized.size);
  if (!reader.readUint8(&entry.version)) return kMalformed;
  // Checked before the rest, since the fields below are read in the layout of this one version.
  if (entry.version != kVersion1) return kMalformed;
  if (!reader.readFixed(kLogIdSize, &entry.logId)) return kMalformed;
  if (!reader.readUint(8, &entry.timestamp)) return kMalformed;
  if (!reader.readVector16(&entry.extensions)) return kMalformed;
  if (!reader.readUint8(&entry.hashAlgorithm)) return kMalformed;
  if (!reader.readUint8(&entry.signatureAlgorithm)) return kMalformed;
  if (!reader.readVector16(&entry.signature)) return kMalformed;
  return reader.empty() ? 0 : kMalformed;
}

}  // namespace

int32_t readSignedCertificateTimestamps(const uint8_t* octets, size_t length,
                                        std::vector<SignedCertificateTimestampEntry>& out) {
  // Entries read before a failure stay in out, so the status decides whether the list may be used.
  out.clear();
  TlsReader whole(octets, length);
  OctetView list;
  // The octets 00 00 are a well-formed vector but an empty list, and are refused.
  if (!whole.readVector16(&list) || !whole.empty() || list.size == 0) return kMalformed;
  TlsReader reader(list.data, list.size);
  // Ends for any input: each round takes at least the two length octets or returns.
  while (!reader.empty()) {
    OctetView serialized;
    if (!reader.readVector16(&serialized) || serialized.size == 0) return kMalformed;
    SignedCertificateTimestampEntry entry;
    const int32_t status = readTimestamp(serialized, entry);
    if (status != 0) return status;
    out.push_back(entry);
  }
  return 0;
}

const char* tlsHashAlgorithmName(uint8_t value) {
  static const char* const kNames[] = {"none",   "md5",    "sha1",  "sha224",
                                       "sha256", "sha384", "sha512"};
  // The value is the index, so 7 and above give nullptr.
  return value < sizeof kNames / sizeof kNames[0] ? kNames[value] : nullptr;
}

const char* tlsSignatureAlgorithmName(uint8_t value) {
  // 4 to 6 are not assigned; 7 and 8 are the Edwards curves.
  static const char* const kNames[] = {"anonymous", "rsa",     "dsa",   "ecdsa", nullptr,
                                       nullptr,     nullptr,   "ed25519", "ed448"};
  // Callers get nullptr both for the gaps inside the table and for 9 and above.
  return value < sizeof kNames / sizeof kNames[0] ? kNames[value] : nullptr;
}

}  // namespace velt
