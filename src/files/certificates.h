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

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/code_meanings.h"
#include "files/pem_blocks.h"
#include "files/pki_objects.h"
#include "inspect/certificate_model.h"

namespace velt::files {

enum class ContentKind {
  kEmpty,
  kPem,                     // at least one certificate block
  kPemWithoutCertificates,  // armour lines, but no certificate block
  kDer,                     // no armour; starts like a DER SEQUENCE
  kUnknown,                 // no armour and not a SEQUENCE either
};

struct CertificateItem {
  int index = 0;  // position among the file's entries, from 0
  bool fromPem = false;
  // Where the entry begins in the file: its PEM block's BEGIN line, or the
  // first octet of its DER.
  size_t offset = 0;
  std::vector<uint8_t> der;  // empty for an entry that comes rejected
  // Non-zero when the layer rejects the entry itself: the code, with error
  // filled in (its offset in the file, or in its block's DER) and stage
  // kPem for a block that gave no DER.
  int32_t status = 0;
  Stage stage = Stage::kLibrary;
  velt::inspect::DecodeError error;
};

struct FileCertificates {
  ContentKind kind = ContentKind::kEmpty;
  std::vector<CertificateItem> items;
  std::string firstOtherLabel;  // the label of the first non-certificate PEM block
  // What the content is when it holds no certificate but another object
  // (by its first block's label, or its DER's shape); kNone otherwise.
  PkiObject other = PkiObject::kNone;
};

ContentKind classifyContent(const std::vector<uint8_t>& data);

// Every entry of the file: each DER element of a DER file, each of every
// certificate block of PEM. PEM without certificate blocks, content that is
// neither PEM nor DER, and another kind of object give one rejected entry
// (reason "not-a-certificate"); empty content gives none.
FileCertificates extractCertificates(const std::vector<uint8_t>& data);
// The same, taking the file's octets: a file of one DER certificate gives
// its octets to the entry without a copy.
FileCertificates extractCertificates(std::vector<uint8_t>&& data);

// The DER octets of one block of text: 0 and the octets, or why there are
// none.
[[nodiscard]] int32_t pemBodyToDer(std::string_view text, const PemBlock& block,
                                   std::vector<uint8_t>& der);

// Whether a file found in a folder is worth reading: it starts like DER or
// holds a certificate block, and is no other kind of object. When it is
// not, *why names what it holds ("empty", "no certificate shape", "other PEM
// blocks", "private key", ...).
bool worthReading(const FileCertificates& found, const char** why);

}  // namespace velt::files
