// From a file's octets to the DER certificates in it. The content decides the
// form: PEM when it holds armour lines, DER otherwise. A PEM file may hold
// many certificate blocks (a bundle) and other blocks, which are passed over;
// DER, in a file or in one block, may hold certificates back to back, each
// its own entry. Each certificate block's base64 body is decoded with the
// core's codec and the DER handed on as it stands: nothing is decoded into a
// tree and encoded again.
//
// What the layer can tell without the library (a PEM block that gives no
// DER, octets after a certificate that start no element, an element cut
// short, another kind of object) is an entry that comes rejected, with its
// error filled in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/code_meanings.h"
#include "files/log_entries.h"
#include "files/pem_blocks.h"
#include "files/pki_objects.h"
#include "velt/inspect/model.h"

namespace velt::files {

enum class ContentKind {
  kEmpty,
  kPem,                     // at least one certificate block
  kPemWithoutCertificates,  // armour lines, but no certificate block
  kDer,                     // no armour; starts like a DER SEQUENCE
  kUnknown,                 // no armour and not a SEQUENCE either
  kLogEntries,              // a log's get-entries response (files/log_entries.h)
};

// Octets held elsewhere: an entry's DER lies in its FileCertificates'
// storage (or, for an entry made by hand, in the caller's buffer).
class Octets {
 public:
  Octets() = default;
  Octets(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const uint8_t* begin() const { return data_; }
  const uint8_t* end() const { return data_ + size_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// What a caller reads. The commands that judge certificates take
// certificates alone (the certificates of a PKCS #7/CMS bundle among them);
// info, scan and the Python loaders take every object velt reads, each
// entry with its kind (files/pki_objects.h, readsObject); the linter
// certificates and the other objects that have lints of their own
// (revocation lists, those of PKCS #7/CMS bundles among them, and OCSP
// responses).
enum class Reading { kCertificates, kObjects, kLinted };

// Whether a caller reading so takes an object of this kind as an entry.
bool readsIn(Reading reading, PkiObject object);

// An entry of a file. Small, since a hostile file may hold millions of
// them (empty SEQUENCEs back to back): its octets are a view, and the
// error of an entry the layer rejects lies apart.
struct CertificateItem {
  int index = 0;  // position among the file's entries, from 0
  bool fromPem = false;
  Stage stage = Stage::kLibrary;
  // What the entry holds: kNone for a certificate (the entries of a
  // bundle's certificate set among them), else the object it was told to be
  // by its block's label or its DER's shape; a rejected entry keeps it too.
  PkiObject object = PkiObject::kNone;
  // Non-zero when the layer rejects the entry itself: the code, with error
  // filled in (its offset in the file, or in its block's DER) and stage
  // kPem for a block that gave no DER.
  int32_t status = 0;
  // Where the entry begins in the file: its PEM block's BEGIN line, or the
  // first octet of its DER.
  size_t offset = 0;
  Octets der;  // empty for an entry that comes rejected
  std::unique_ptr<velt::inspect::DecodeError> error;  // when status != 0
  // The entry of a log's response the certificate came from (its offsets
  // then count in its own DER, as a PEM block's do); none otherwise.
  std::unique_ptr<LogEntry> logEntry;
};

// A file's entries, with the storage their octets lie in: movable, not
// copyable, so that the views stay valid.
struct FileCertificates {
  FileCertificates() = default;
  FileCertificates(FileCertificates&&) = default;
  FileCertificates& operator=(FileCertificates&&) = default;
  FileCertificates(const FileCertificates&) = delete;
  FileCertificates& operator=(const FileCertificates&) = delete;

  ContentKind kind = ContentKind::kEmpty;
  // A deque: millions of entries grow it without copies of the whole.
  std::deque<CertificateItem> items;
  std::vector<uint8_t> octets;  // the entries' DER: the file's own octets, or the blocks' DER
  std::string firstOtherLabel;  // the label of the first non-certificate PEM block
  // What the content is when it holds no certificate but another object
  // (by its first block's label, or its DER's shape); kNone otherwise.
  PkiObject other = PkiObject::kNone;
};

ContentKind classifyContent(const std::vector<uint8_t>& data);

// Every entry of the file: each DER element of a DER file, each of every
// certificate block of PEM, the certificate of each entry of a log's
// get-entries response. PEM without certificate blocks, content that is
// neither PEM nor DER, and another kind of object give one rejected entry
// (reason "not-a-certificate"); empty content gives none.
// A PKCS #7/CMS bundle of signed data (by its block's label or its DER's
// shape) gives an entry for each element of its certificate and CRL sets,
// in order, each at its own place in the file.
FileCertificates extractCertificates(const std::vector<uint8_t>& data,
                                     Reading reading = Reading::kCertificates);
// The same, taking the file's octets: a file of one DER certificate gives
// its octets to the entry without a copy.
FileCertificates extractCertificates(std::vector<uint8_t>&& data,
                                     Reading reading = Reading::kCertificates);

// The DER octets of one block of text: 0 and the octets, or why there are
// none, with *faultAt (when given) where the base64 goes wrong, counted
// from the body's start.
[[nodiscard]] int32_t pemBodyToDer(std::string_view text, const PemBlock& block,
                                   std::vector<uint8_t>& der, size_t* faultAt = nullptr);

// Whether a file found in a folder is worth reading: it starts like DER or
// holds a certificate block, and is no other kind of object. When it is
// not, *why names what it holds ("empty", "no certificate shape", "other PEM
// blocks", "private key", ...).
bool worthReading(const FileCertificates& found, const char** why);

}  // namespace velt::files
