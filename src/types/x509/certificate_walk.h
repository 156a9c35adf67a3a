// CertificateWalk: one pass over a certificate's encoding that checks it has
// a shape the Certificate tree decodes, and notes where the fields that the
// exported functions read lie, without building the tree.
//
// The walk vouches for exactly the certificates the tree decodes. When it
// says yes, decoding the same octets into a Certificate succeeds, and every
// field noted here holds the octets the tree's value would hold. When it
// says no (kMalformed), decoding them fails too: the walk reads every header
// form the tree reads, the open types' values (algorithm parameters,
// attribute values) by their own types' component tables, the tree's
// content rules and its nesting bound.
//
// The spans point into the walked octets, which must outlive them.
#pragma once

#include <cstdint>

#include "runtime/octet_span.h"
#include "runtime/walk_refusal.h"

namespace velt {

struct WalkedTime {
  uint8_t identifier = 0;  // 0x17 UTCTime or 0x18 GeneralizedTime
  OctetSpan contents;
};

// One attribute of a walked name: its type's identifier contents (valid,
// as they stand), its value's identifier octet (one of the six
// DirectoryString alternatives) and contents. The value is noted only for a
// type the factory gives a DirectoryString for (every type a NameRecord
// shows); for another type (a request's regToken, say) it is left unset.
// Plain, so that a walk's lists cost nothing until filled.
struct WalkedAttribute {
  const uint8_t* type;
  int32_t typeSize;
  uint8_t valueIdentifier;
  const uint8_t* value;
  int32_t valueSize;
};

// The attributes of a walked name in name order, noted while walking as
// far as they fit; a longer name is read again with WalkedAttributes.
struct NameAttributes {
  static constexpr int32_t kCapacity = 16;
  int32_t count = 0;
  bool complete = true;  // every attribute of the name is in items
  WalkedAttribute items[kCapacity];
};

// One extension as the walk notes it and the handle keeps it: its
// identifier's contents (checked, in any form) and arc count, its
// criticality and its extnValue OCTET STRING's contents. Plain, so that a
// walk's list costs nothing until filled.
struct ExtensionRecord {
  const uint8_t* id;
  const uint8_t* value;
  int32_t idSize;
  int32_t valueSize;
  int32_t idArcs;
  bool critical;

  OctetSpan idSpan() const { return OctetSpan{id, idSize}; }
  OctetSpan valueSpan() const { return OctetSpan{value, valueSize}; }
};

// The extensions of a walked certificate in order, noted as far as they
// fit; a longer list is read again with WalkedExtensions.
struct NotedExtensions {
  static constexpr int32_t kCapacity = 24;
  bool complete = true;  // every extension is in items
  ExtensionRecord items[kCapacity];
};

struct CertificateWalk {
  bool hasVersion = false;
  OctetSpan version;             // the version INTEGER's contents
  OctetSpan serialNumber;        // the serial number INTEGER's contents
  OctetSpan issuer;              // the issuer's RDNSequence contents
  WalkedTime notBefore;
  WalkedTime notAfter;
  OctetSpan subject;             // the subject's RDNSequence contents
  OctetSpan keyAlgorithm;        // identifier contents, valid, as they stand
  OctetSpan publicKey;           // BIT STRING contents, unused-bits octet first
  bool hasExtensions = false;
  OctetSpan extensions;          // the Extensions list's contents
  int32_t extensionCount = 0;
  OctetSpan signatureAlgorithm;  // the outer algorithm's identifier contents, as they stand
  NameAttributes issuerAttributes;
  NameAttributes subjectAttributes;
  NotedExtensions notedExtensions;  // extensionCount of them when complete
  // Whether every open type's identifier noted (the algorithms', the
  // attribute types) is in the shortest form; else some are longer than
  // needed, and readers look those up by their text.
  bool identifiersShortest = true;
  // Why the walk did not vouch (kNone when it did). kMalformed: the tree
  // refuses the input too, so the exported functions answer it without one.
  WalkRefusal refusal = WalkRefusal::kNone;
};

// Walks a certificate's DER encoding of length octets (octets after the
// certificate are ignored, as decoding ignores them). True when the walk
// vouches for it, with every field of walk set.
[[nodiscard]] bool walkCertificate(const uint8_t* data, int32_t length, CertificateWalk* walk);

// The attributes of a walked name, in name order.
class WalkedAttributes {
 public:
  explicit WalkedAttributes(OctetSpan rdnSequence);
  // The next attribute: its type's identifier contents (valid, as they
  // stand), its value's identifier octet (one of the six DirectoryString
  // alternatives) and contents; for a type of another value, 0 and no
  // contents. False after the last one.
  bool next(OctetSpan* type, uint8_t* valueIdentifier, OctetSpan* value);

 private:
  const uint8_t* rdnCursor_;  // the next RDN
  const uint8_t* rdnEnd_;
  const uint8_t* cursor_ = nullptr;  // the next attribute of the current RDN
  const uint8_t* end_ = nullptr;
};

// The extensions of a walked certificate, in order.
class WalkedExtensions {
 public:
  explicit WalkedExtensions(OctetSpan list) : cursor_(list.data), end_(list.data + list.size) {}
  bool next(ExtensionRecord* extension);

 private:
  const uint8_t* cursor_;
  const uint8_t* end_;
};

}  // namespace velt
