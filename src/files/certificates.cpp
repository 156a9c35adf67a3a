#include "files/certificates.h"

#include <memory>
#include <string>
#include <utility>

#include "files/bundle_sets.h"
#include "runtime/asn1_cursor.h"
#include "runtime/asn1_errors.h"
#include "runtime/base64.h"

namespace velt::files {
namespace {

std::string_view view(const std::vector<uint8_t>& data) {
  return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

constexpr uint8_t kSequence = 0x30;

// The content's kind from what its blocks were.
ContentKind classify(const std::vector<uint8_t>& data, bool certificates, bool otherBlocks) {
  if (data.empty()) return ContentKind::kEmpty;
  if (certificates) return ContentKind::kPem;
  if (otherBlocks) return ContentKind::kPemWithoutCertificates;
  return data[0] == kSequence ? ContentKind::kDer : ContentKind::kUnknown;
}

// Line and column (from 1) of positions in a text, asked for in increasing
// order: each call counts only the newlines since the last, so a bundle of
// many faulty blocks costs one pass.
class LineCounter {
 public:
  explicit LineCounter(std::string_view text) : text_(text) {}
  void locate(size_t at, velt::inspect::DecodeError& error) {
    if (at < at_) {  // never, as the blocks come in order; counted afresh
      at_ = 0;
      line_ = 1;
      lineStart_ = 0;
    }
    for (; at_ < at && at_ < text_.size(); ++at_) {
      if (text_[at_] == '\n') {
        ++line_;
        lineStart_ = at_ + 1;
      }
    }
    error.line = static_cast<int64_t>(line_);
    error.column = static_cast<int64_t>(at - lineStart_ + 1);
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
  size_t line_ = 1;
  size_t lineStart_ = 0;
};

void reject(CertificateItem& item, int32_t code, Stage stage, const char* reason,
            std::string message, size_t offset) {
  item.status = code;
  item.stage = stage;
  item.error = std::make_unique<velt::inspect::DecodeError>();
  item.error->code = code;
  item.error->reason = reason;
  item.error->message = std::move(message);
  item.error->offset = static_cast<int64_t>(offset);
}

std::string notACertificate(PkiObject object) {
  return std::string("this is ") + pkiObjectName(object) + ", not a certificate";
}

// Builds a file's entries. While the storage may still grow (the DER of
// PEM blocks), an entry's DER is noted as a place in it and the view made
// once it is whole; a DER file's storage is whole from the start.
class Builder {
 public:
  Builder(FileCertificates& result, Reading reading) : result_(result), reading_(reading) {}

  Reading reading() const { return reading_; }

  CertificateItem& add(bool fromPem, size_t offset) {
    CertificateItem item;
    item.index = static_cast<int>(result_.items.size());
    item.fromPem = fromPem;
    item.offset = offset;
    result_.items.push_back(std::move(item));
    return result_.items.back();
  }

  // The storage holds every octet it will: views are made at once.
  void storageWhole() { whole_ = true; }

  // The last entry's DER: [start, start + size) of the storage.
  void setDer(size_t start, size_t size) {
    CertificateItem& item = result_.items.back();
    if (whole_) {
      item.der = Octets(result_.octets.data() + start, size);
      return;
    }
    if (!places_.empty() && places_.back().index == result_.items.size() - 1) places_.pop_back();
    if (size != 0) places_.push_back({result_.items.size() - 1, start, size});
  }

  void finish() {
    for (const Place& place : places_)
      result_.items[place.index].der = Octets(result_.octets.data() + place.start, place.size);
  }

  FileCertificates& result() { return result_; }

 private:
  struct Place {
    size_t index, start, size;
  };
  FileCertificates& result_;
  const Reading reading_;
  bool whole_ = false;
  std::vector<Place> places_;
};

// The entries of DER octets, which lie in the storage from base on: the
// elements back to back, each handed on as its own certificate. After a
// complete element, octets that start no SEQUENCE are an entry of their
// own, rejected, and so is an element whose length runs past the end. The
// first entry, and one whose header the cursor cannot measure, go to the
// library whole to be judged there. Offsets are positions in the DER: in
// the file for a DER file, in the block's DER for a PEM block.
class DerSplitter {
 public:
  // labelled: the object the block's label names (kNone for a certificate
  // label, and for a DER file), which its entries are taken to be.
  DerSplitter(Builder& builder, bool fromPem, size_t blockOffset,
              PkiObject labelled = PkiObject::kNone)
      : builder_(builder), fromPem_(fromPem), blockOffset_(blockOffset), labelled_(labelled) {}

  void split(size_t base, size_t size) {
    size_t at = 0;
    bool first = true;
    while (at < size || first) {
      const uint8_t* der = builder_.result().octets.data() + base;
      Asn1Cursor cursor(der + at, static_cast<int64_t>(size - at));
      ParsedHeader header;
      const bool measured = cursor.peekHeader(&header) && header.identifier == kSequence &&
                            header.lengthOctet != 0x80;
      CertificateItem& item = builder_.add(fromPem_, fromPem_ ? blockOffset_ : at);
      if (measured && header.elementSize() <= cursor.size()) {
        const size_t length = static_cast<size_t>(header.elementSize());
        builder_.setDer(base + at, length);
        nameOther(item, der + at, length, base + at, at);
        at += length;
        first = false;
        continue;
      }
      // A SEQUENCE header cut in its length octets is cut short too.
      const bool cutHeader = !first && !measured && der[at] == kSequence &&
                             !(size - at >= 2 && der[at + 1] == 0x80);
      if (cutHeader) {
        reject(item, kMalformed, Stage::kLibrary, "truncated",
               "truncated: the element's header is cut short", at);
      } else if (!first && measured) {
        reject(item, kMalformed, Stage::kLibrary, "truncated",
               "truncated: the element needs " + std::to_string(header.elementSize()) +
                   " octets, " + std::to_string(size - at) + " are left",
               at);
        item.error->needed = header.elementSize();
      } else if (!first && der[at] != kSequence) {
        reject(item, kMalformed, Stage::kLibrary, "trailing-octets",
               std::to_string(size - at) + " octets after the certificate start no element",
               at);
      } else {
        builder_.setDer(base + at, size - at);
        nameOther(item, der + at, size - at, base + at, at);
      }
      return;
    }
  }

 private:
  // An entry that has the shape of another kind of object is read as that
  // object when the caller reads it, unpacked when it is a bundle, and
  // rejected for what it is otherwise. start: where der lies in the
  // storage; at: where in the file or the block's DER.
  void nameOther(CertificateItem& item, const uint8_t* der, size_t length, size_t start,
                 size_t at) {
    const PkiObject other = labelled_ != PkiObject::kNone ? labelled_ : objectOfShape(der, length);
    item.object = other;
    if (other == PkiObject::kNone) return;
    if (other == PkiObject::kCms) {
      unpackBundle(item, der, length, start, at);
      return;
    }
    if (readsIn(builder_.reading(), other)) return;
    reject(item, kUnexpectedTag, Stage::kLibrary, "not-a-certificate", notACertificate(other), at);
    builder_.setDer(0, 0);  // no DER for a rejected entry
    if (!fromPem_ && item.index == 0) builder_.result().other = other;
  }

  // The entry for one element of a bundle's set, in item or (after the
  // first) in an entry added after it; elementAt: where the element lies in
  // der.
  void bundleEntry(CertificateItem& item, bool first, size_t start, size_t at,
                   const BundleElement& element) {
    const size_t elementAt = (fromPem_ ? 0 : at) + element.offset;
    CertificateItem& entry =
        first ? item : builder_.add(fromPem_, fromPem_ ? blockOffset_ : elementAt);
    entry.offset = fromPem_ ? blockOffset_ : elementAt;
    entry.object = element.object;
    builder_.setDer(start + element.offset, element.size);
    const bool read = element.x509 && (element.object == PkiObject::kNone ||
                                       readsIn(builder_.reading(), element.object));
    if (read) return;
    reject(entry, kUnexpectedTag, Stage::kLibrary, "not-a-certificate",
           element.x509 ? notACertificate(element.object)
                        : "this is an attribute certificate or another format, not an X.509 one",
           elementAt);
    builder_.setDer(0, 0);
  }

  // A PKCS #7/CMS message as a bundle (files/bundle_sets.h): an entry for
  // each certificate and CRL of its signed data, or item rejected when it
  // is another message or holds neither.
  void unpackBundle(CertificateItem& item, const uint8_t* der, size_t length, size_t start,
                    size_t at) {
    size_t count = 0;
    const char* refusal = forEachBundleElement(
        der, length,
        [&](const BundleElement& element) { bundleEntry(item, count++ == 0, start, at, element); });
    if (!refusal) return;
    reject(item, kUnexpectedTag, Stage::kLibrary, "not-a-certificate",
           refusal == kEmptyBundle ? std::string("this is a PKCS #7/CMS bundle ") + refusal
                                   : notACertificate(PkiObject::kCms),
           at);
    builder_.setDer(0, 0);
    if (!fromPem_ && item.index == 0) builder_.result().other = PkiObject::kCms;
  }

  Builder& builder_;
  const bool fromPem_;
  const size_t blockOffset_;
  const PkiObject labelled_;
};

// Whether a block of an object's label is read: a bundle always (for its
// certificates), an object the caller reads.
bool readsBlock(PkiObject labelled, Reading reading) {
  if (labelled == PkiObject::kCms) return true;
  return readsIn(reading, labelled);
}

// A PEM block that gave no DER: the codec's fault located in the text.
void rejectBlock(CertificateItem& item, int32_t status, const PemBlock& block, size_t faultAt,
                 LineCounter& lines) {
  reject(item, status, Stage::kPem, "bad-pem", codeMeaning(status, Stage::kPem), block.begin);
  lines.locate(block.hasEnd ? block.bodyStart + faultAt : block.begin, *item.error);
}

// The certificates of a log's get-entries response, each an entry with its
// place in the log; an entry that holds none, and a response that does not
// read, are entries that come rejected.
void readLogEntries(Builder& builder, std::string_view text) {
  FileCertificates& result = builder.result();
  size_t faultAt = 0;
  const std::string fault = forEachLogEntry(
      text,
      [&](const LogCertificate& found) {
        CertificateItem& item = builder.add(true, found.offset);
        item.logEntry = std::make_unique<LogEntry>(found.entry);
        if (found.der.empty()) {
          reject(item, kMalformed, Stage::kLibrary, "bad-value",
                 "log entry " + std::to_string(found.entry.index) + ": " + found.fault, found.offset);
          return;
        }
        const size_t base = result.octets.size();
        result.octets.insert(result.octets.end(), found.der.begin(), found.der.end());
        builder.setDer(base, found.der.size());
      },
      &faultAt);
  if (fault.empty()) return;
  // Other JSON, or text that starts like it, is no response: in a folder it
  // is passed over as any file of no certificate shape is.
  if (result.items.empty()) result.kind = ContentKind::kUnknown;
  reject(builder.add(false, faultAt), kMalformed, Stage::kLibrary, "not-a-certificate",
         "no log's get-entries response: " + fault + " at offset " + std::to_string(faultAt),
         faultAt);
}

// extractCertificates; a DER file's octets are moved out of owned, when
// given (it is data itself), instead of copied.
FileCertificates extract(const std::vector<uint8_t>& data, std::vector<uint8_t>* owned,
                         Reading reading) {
  FileCertificates result;
  Builder builder(result, reading);
  const std::string_view text = view(data);
  LineCounter lines(text);
  bool certificates = false;
  bool otherBlocks = false;
  std::vector<uint8_t> der;
  // Only the certificate blocks are kept, each as its DER.
  forEachPemBlock(text, [&](const PemBlock& block) {
    const PkiObject labelled = objectOfLabel(block.label);
    if (!isCertificateLabel(block.label) && !readsBlock(labelled, reading)) {
      if (!otherBlocks) result.firstOtherLabel = std::string(block.label);
      otherBlocks = true;
      return;
    }
    certificates = true;
    size_t faultAt = 0;
    const int32_t status = pemBodyToDer(text, block, der, &faultAt);
    if (status != 0) {
      rejectBlock(builder.add(true, block.begin), status, block, faultAt, lines);
      return;
    }
    const size_t base = result.octets.size();
    result.octets.insert(result.octets.end(), der.begin(), der.end());
    // A trusted certificate's block carries its trust settings after the
    // certificate: they are not a certificate of their own.
    if (block.label == "TRUSTED CERTIFICATE") {
      builder.add(true, block.begin);
      builder.setDer(base, der.size());
      return;
    }
    DerSplitter(builder, true, block.begin, labelled).split(base, der.size());
  });
  result.kind = classify(data, certificates, otherBlocks);
  switch (result.kind) {
    case ContentKind::kEmpty:
    case ContentKind::kPem: break;
    case ContentKind::kDer:
      // A DER file's entries lie in its own octets: taken over when given.
      if (owned)
        result.octets = std::move(*owned);
      else
        result.octets = data;
      builder.storageWhole();
      DerSplitter(builder, false, 0).split(0, result.octets.size());
      // Named for another object only when that object is all it holds.
      if (result.items.size() != 1) result.other = PkiObject::kNone;
      break;
    case ContentKind::kPemWithoutCertificates: {
      result.other = objectOfLabel(result.firstOtherLabel);
      reject(builder.add(false, 0), kUnexpectedTag, Stage::kLibrary, "not-a-certificate",
             result.other != PkiObject::kNone
                 ? notACertificate(result.other)
                 : "no CERTIFICATE block in it (found '" + result.firstOtherLabel + "')",
             0);
      break;
    }
    case ContentKind::kUnknown:
      if (looksLikeLogEntries(text)) {
        result.kind = ContentKind::kLogEntries;
        readLogEntries(builder, text);
        break;
      }
      reject(builder.add(false, 0), kUnexpectedTag, Stage::kLibrary, "not-a-certificate",
             "no certificate in it: neither PEM nor DER", 0);
      break;
    case ContentKind::kLogEntries: break;
  }
  builder.finish();
  return result;
}

}  // namespace

ContentKind classifyContent(const std::vector<uint8_t>& data) {
  bool certificates = false;
  bool otherBlocks = false;
  forEachPemBlock(view(data), [&](const PemBlock& block) {
    (isCertificateLabel(block.label) ? certificates : otherBlocks) = true;
  });
  return classify(data, certificates, otherBlocks);
}

bool readsIn(Reading reading, PkiObject object) {
  switch (reading) {
    case Reading::kObjects: return readsObject(object);
    case Reading::kLinted: return object == PkiObject::kCrl || object == PkiObject::kOcspResponse;
    case Reading::kCertificates: break;
  }
  return false;
}

FileCertificates extractCertificates(const std::vector<uint8_t>& data, Reading reading) {
  return extract(data, nullptr, reading);
}

FileCertificates extractCertificates(std::vector<uint8_t>&& data, Reading reading) {
  return extract(data, &data, reading);
}

int32_t pemBodyToDer(std::string_view text, const PemBlock& block, std::vector<uint8_t>& der,
                     size_t* faultAt) {
  der.clear();
  // A block without its END line (before the next BEGIN line) may be cut
  // anywhere: it is not decoded.
  if (!block.hasEnd) return velt::kArmourNotFound;
  return velt::base64Decode(text.substr(block.bodyStart, block.bodyEnd - block.bodyStart), der,
                            faultAt);
}

bool worthReading(const FileCertificates& found, const char** why) {
  const char* reason = nullptr;
  switch (found.kind) {
    case ContentKind::kEmpty: reason = "empty"; break;
    case ContentKind::kUnknown: reason = "no certificate shape"; break;
    case ContentKind::kPemWithoutCertificates:
      reason = found.other != PkiObject::kNone ? pkiObjectWord(found.other) : "other PEM blocks";
      break;
    case ContentKind::kDer:
      if (found.other != PkiObject::kNone) reason = pkiObjectWord(found.other);
      break;
    case ContentKind::kPem:
    case ContentKind::kLogEntries: break;
  }
  if (why) *why = reason;
  return reason == nullptr;
}

}  // namespace velt::files
