/*
 * Turns the DER of a revocation list into a Crl, or into an error that names the element that
 * failed. While the list decodes, EntryReader checks and copies each revoked entry, so the
 * finished tree holds none of them. The rest of the tree is then walked for deviations before
 * fillDecoded copies its values, because the walk's findings feed the reading of the extensions.
 * One DeviationLog, bound to out.deviations, collects from all these steps and is finished last.
 */
#include "inspect/crl_inspector.h"

#include <climits>
#include <new>
#include <optional>
#include <string>

#include "inspect/crl_extensions.h"
#include "inspect/deviations.h"
#include "inspect/encoding_check.h"
#include "inspect/inspector.h"
#include "inspect/value_text.h"
#include "runtime/arena.h"
#include "runtime/asn1_cursor.h"
#include "runtime/asn1_errors.h"
#include "runtime/decode_diagnostics.h"
#include "runtime/decode_profile.h"
#include "runtime/element_spans.h"
#include "types/x509/crl.h"

namespace velt::inspect {
namespace {

constexpr const char* kToBeSigned = "tbsCertList";
constexpr std::string_view kRevokedPath = "tbsCertList.revokedCertificates";

// Takes each revoked entry as the list's decode hands it over: its encoding
// checked, its values kept as a small record, its tree and the spans noted
// for it gone before the next one is read, so that the decode holds one
// entry's tree however long the list is.
class EntryReader final : public Asn1SequenceOf::ElementVisitor {
 public:
  EntryReader(std::vector<RevokedEntry>& out, DeviationLog& log, const uint8_t* input)
      : out_(out), log_(log), input_(input) {}

  // The count of span notes is taken once, before the first entry, so that visit can drop back to
  // it after each entry and keep what was noted for components decoded earlier.
  void begin(size_t count) override {
    out_.clear();
    out_.reserve(count);
    spans_ = ElementSpanScope::active();
    notes_ = spans_ ? spans_->noteCount() : 0;
  }

  int32_t visit(Asn1Value& element, size_t index, OctetSpan at) override {
    auto& entry = static_cast<velt::RevokedCertificate&>(element);
    const int64_t offset = at.data - input_;
    WalkFindings findings;
    // The later walk over the whole list finds no entries in it, so each is checked here, under a
    // path that carries its index: index 3 gives tbsCertList.revokedCertificates[3].
    // inspectExtensions below needs the findings.
    checkEncoding(entry,
                  EncodingOrigin{at.data, static_cast<size_t>(at.size), offset,
                                 RootPath{kRevokedPath, static_cast<int64_t>(index), {}, {}, -1}},
                  log_, &findings);
    RevokedEntry& model = out_.emplace_back();
    model.offset = offset;
    model.serialNumber = integerOf(entry.userCertificate);
    // The full profile has checked the time's text as it decoded it.
    if (!timeOf(entry.revocationDate, model.revocationDate)) {
      // The status returned does not say which entry failed; the index kept here lets
      // inspectCertificateList name it.
      failedAt = index;
      return kMalformed;
    }
    if (entry.crlEntryExtensions.isPresent()) {
      const std::string head = std::string(kRevokedPath) + "[" + std::to_string(index) +
                               "].crlEntryExtensions";
      inspectExtensions(entry.crlEntryExtensions, head, findings, log_, model.extensions);
      readEntryExtensions(model);
    }
    // The entry dies after this: where its parts lay is read no more.
    if (spans_) spans_->forgetNotesAfter(notes_);
    return 0;
  }

  std::optional<size_t> failedAt;  // the entry whose revocation date did not read

 private:
  std::vector<RevokedEntry>& out_;
  DeviationLog& log_;
  const uint8_t* input_;
  ElementSpanScope* spans_ = nullptr;
  size_t notes_ = 0;
};

void fillDecoded(velt::CertificateList& list, const uint8_t* input, const WalkFindings& findings,
                 DeviationLog& log, Crl& out, bool& timesRead) {
  TBSCertList& tbs = list.tbsCertList;
  // The encoded number is one less than the version: 1 means version 2, and an absent field means
  // version 1. An encoded 0 also gives 1, which the check further down reports because the field
  // is present.
  out.version = tbs.version.isPresent() ? tbs.version.toInt() + 1 : 1;
  out.signatureAlgorithm = inspectAlgorithm(list.algorithm, {log, "algorithm"}, input);
  // Set only when the octets of the two algorithms differ, so its presence alone tells of a
  // mismatch.
  if (!sameAlgorithmOctets(tbs.signature, list.algorithm))
    out.innerSignatureAlgorithm =
        inspectAlgorithm(tbs.signature, {log, "tbsCertList.signature"}, input);
  out.signatureValue = bitStringContents(list.signature);
  nameOf(tbs.issuer, out.issuer);
  timesRead = timeOf(tbs.thisUpdate, out.thisUpdate);
  if (tbs.nextUpdate.isPresent()) {
    Time next;
    timesRead = timesRead && timeOf(tbs.nextUpdate, next);
    out.nextUpdate = std::move(next);
  }
  // An absent list and an empty one both leave out.revoked empty; this flag keeps them apart.
  out.revokedPresent = tbs.revokedCertificates.isPresent();
  if (tbs.crlExtensions.isPresent())
    inspectExtensions(tbs.crlExtensions, "tbsCertList.crlExtensions", findings, log, out.extensions);
  readListExtensions(out);
  if (tbs.version.isPresent() && out.version != 2)
    log.add(deviation::kVersionMismatch, "tbsCertList.version", -1,
            "a list's version, when present, is v2 (1); this one is " +
                std::to_string(out.version - 1));
  // isPresent also catches an extensions list with no elements. The offset of -1 puts this
  // deviation ahead of those with a place in the input when finish sorts.
  if (out.version == 1 && (!out.extensions.empty() || tbs.crlExtensions.isPresent()))
    log.add(deviation::kVersionMismatch, "tbsCertList.crlExtensions", -1,
            "extensions in a version 1 list (from version 2 on)");
}

}  // namespace

int32_t inspectCertificateList(const uint8_t* der, size_t length, Crl& out, DecodeError* error) {
  if (!der) {
    decodeErrorAt(error, kNullArgument, "", 0);
    return kNullArgument;
  }
  try {
    // Done before the log is bound to out.deviations, since it clears whatever an earlier use left
    // there. After a failure further on, out may hold part of the list.
    out = Crl();
    std::optional<DeviationLog> log;
    log.emplace(out.deviations);
    {
      // The tree on the heap rather than in an arena: the entries die one
      // by one as they are read, and an arena would keep them all.
      ArenaScope heap(nullptr);
      // Opened before the decode, because EntryReader::begin looks for the active scope.
      ElementSpanScope spans(der, length);
      velt::CertificateList list;
      EntryReader reader(out.revoked, *log, der);
      list.tbsCertList.revokedCertificates.setElementVisitor(&reader);
      const int32_t available = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
      {
        DiagnosticScope diagnostics(der, length);
        DecodeContext dc = DecodeContext::ofScopes(kFullProfile);
        dc.diagnostics = &diagnostics;
        const int32_t status = list.decode(dc, der, available);
        if (status != 0) {
          if (reader.failedAt) {
            decodeErrorAt(error, status,
                          std::string(kRevokedPath) + "[" + std::to_string(*reader.failedAt) +
                              "].revocationDate",
                          -1, DecodeReason::kBadValue);
            return status;
          }
          DecodeFailure failure = diagnostics.failure(list, status);
          nameToBeSigned(failure.path, kToBeSigned);
          if (failure.component == "signed") failure.component = kToBeSigned;
          if (error) *error = decodeErrorOf(failure);
          return failure.code;
        }
      }
      WalkFindings findings;
      checkEncoding(list, EncodingOrigin{der, length, 0, RootPath{}}, *log, &findings);
      bool timesRead = false;
      fillDecoded(list, der, findings, *log, out, timesRead);
      if (!timesRead) {
        decodeErrorAt(error, kMalformed, "tbsCertList.thisUpdate", -1, DecodeReason::kBadValue);
        return kMalformed;
      }
    }
    ParsedHeader header;
    if (Asn1Cursor(der, static_cast<int64_t>(length)).peekHeader(&header)) {
      // Only the element itself is kept: a header of 4 octets and a length of 600 give 604, and an
      // input of 610 is logged as 6 trailing octets at offset 604.
      const size_t size = header.headerSize + static_cast<size_t>(header.length);
      out.der.assign(der, der + size);
      out.tbs = firstComponentRange(out.der);
      if (size < length)
        log->add(deviation::kTrailingData, "", static_cast<int64_t>(size),
                 std::to_string(length - size) + " octets after the list");
    }
    log->finish();
    // A path such as signed.issuer becomes tbsCertList.issuer; those already written with
    // tbsCertList stay as they are.
    for (Deviation& d : out.deviations) nameToBeSigned(d.path, kToBeSigned);
    return 0;
  } catch (const std::bad_alloc&) {
    decodeErrorAt(error, kOutOfMemory, "", 0);
    return kOutOfMemory;
  }
}

}  // namespace velt::inspect
