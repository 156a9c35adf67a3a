// velt record --ext: every extension of each certificate as the extension
// handle gives it (VELT_GetCertExtInit, VELT_GetExtAttr, VELT_GetExtValue),
// with key usage and basic constraints decoded by the exported functions:
// what an application of the eight functions sees.
#include <cstddef>
#include <cstring>
#include <variant>
#include <vector>

#include "inspect/extension_inspector.h"
#include "inspect/value_text.h"
#include "primitives/asn1_bit_string.h"
#include "types/x509/general_name.h"
#include "velt.h"
#include "velt/commands.h"
#include "velt/messages.h"
#include "velt/summary.h"
#include "velt/text_convert.h"
#include "velt/text_layout.h"

namespace velt_tool {
namespace {

// Lists each certificate's extensions through the library's extension handle, as text or JSON,
// together with the decoded key usage and basic constraints. For each certificate
// runRecordExtensions has readExtensions fill an ExtensionReport, hands it to extText or extJson,
// and lastly lets fullyRead print the failures and settle the result. The report owns copies of
// everything it shows, so the handle is closed before any output is made. Failures on single
// extensions are kept in the report and do not stop the reading of the others.
constexpr const char kKeyUsageId[] = "2-5-29-15";
// Identifiers from the handle are compared with these as plain text, so both must keep the dashes.
// inspectValue is given the dotted form of the same identifiers instead.
constexpr const char kBasicConstraintsId[] = "2-5-29-19";
// Room for the dashed text of any identifier the library decodes.
constexpr uint32_t kNameRoom = 1024;

struct ExtensionEntry {
  std::string id;
  bool critical = false;
  int32_t encodedLength = 0;   // the OCTET STRING with its header, as the library reports it
  std::vector<uint8_t> value;  // the OCTET STRING's contents: the extension's DER value
  // Holds the result of the first call that failed, or 0. If reading the attributes failed, id is
  // empty; if only reading the value failed, id, critical and encodedLength are filled and value
  // is empty.
  int32_t status = 0;
};

// The two fields are set independently, because the decoding function is called even when no such
// extension was found. A nonzero status counts as a failure only when present is true.
struct DecodedResult {
  bool present = false;  // an extension of the kind exists
  int32_t status = 0;
};

struct ExtensionReport {
  int32_t count = 0;
  std::vector<ExtensionEntry> entries;
  DecodedResult keyUsage;
  // The number and the raw octets are meant to be read only when keyUsage.status is 0. The raw
  // octets can be empty even then, if fetching them failed.
  int32_t usage = 0;
  std::vector<uint8_t> rawUsage;
  std::vector<std::string> usageNames;  // the RFC 5280 names of the set bits
  DecodedResult basic;
  BasicConstraintsRecord constraints{};
  // Needed beside constraints because a path length of 0 and an absent one look the same in the
  // record.
  bool pathLengthPresent = false;
};

// Closes the handle on every path.
struct HandleCloser {
  // A unique_ptr calls this for a non-null handle only. The result is dropped because a deleter
  // has no way to hand it on.
  void operator()(CertExtHandle* h) const { (void)VELT_GetCertExtFinal(h); }
};

// An extension value as the library's inspection reads it.
velt::inspect::Extension inspectValue(const char* dottedOid, const std::vector<uint8_t>& der) {
  velt::inspect::Extension extension;
  extension.oid = dottedOid;
  extension.der = der;
  velt::inspect::inspectExtensionValue(extension);
  return extension;
}

// The contents of the DER OCTET STRING the library returns.
std::vector<uint8_t> octetStringContents(const std::vector<uint8_t>& encoded) {
  // Strips the header: 04 04 03 02 05 A0 becomes 03 02 05 A0. A decoding failure and an empty
  // content both give an empty vector.
  velt::Asn1OctetString octets;
  if (octets.decode(encoded.data(), static_cast<int32_t>(encoded.size()), nullptr,
                    velt::kFormatBinary) != 0 ||
      octets.contentLength() <= 0)
    return {};
  // Copied out because octets, which the pointers are read from, is destroyed on return.
  return std::vector<uint8_t>(octets.contents(), octets.contents() + octets.contentLength());
}

// When an identifier occurs twice, the earlier entry wins. An entry whose value could not be read
// still matches by its id. The pointer leads into report.entries, so it is good only while that
// vector stays unchanged; readExtensions asks for it after its loop.
const ExtensionEntry* firstWithId(const ExtensionReport& report, const char* id) {
  for (const ExtensionEntry& e : report.entries)
    if (e.id == id) return &e;
  return nullptr;
}

// Returns nonzero only when the handle cannot be opened, and the report is then not to be shown.
// Trouble with a single extension or with decoding is stored in the report, and the return is
// still 0.
int32_t readExtensions(const velt::files::Octets& der, ExtensionReport& report) {
  CertExtHandle* raw = nullptr;
  const int32_t status =
      VELT_GetCertExtInit(der.data(), static_cast<int32_t>(der.size()), &report.count, &raw);
  if (status != 0) return status;
  // From here the handle has an owner, so it is closed even if one of the allocations below
  // throws.
  std::unique_ptr<CertExtHandle, HandleCloser> handle(raw);

  for (int32_t i = 0; i < report.count; ++i) {
    ExtensionEntry entry;
    std::vector<char> name(kNameRoom, '\0');
    unsigned char critical = 0;
    entry.status =
        VELT_GetExtAttr(handle.get(), i, kNameRoom, name.data(), &critical, &entry.encodedLength);
    if (entry.status == 0) {
      entry.id = name.data();
      entry.critical = critical != 0;
      // The attributes have to be read first, because the length they report sizes this buffer. A
      // negative length is taken as 0, since the cast would make it enormous.
      std::vector<uint8_t> encoded(
          static_cast<size_t>(entry.encodedLength > 0 ? entry.encodedLength : 0));
      entry.status =
          VELT_GetExtValue(handle.get(), i, static_cast<uint32_t>(encoded.size()), encoded.data());
      if (entry.status == 0) entry.value = octetStringContents(encoded);
    }
    // Failed entries are stored too, which keeps an entry's position equal to the library's index.
    // The output and the error messages print that position.
    report.entries.push_back(std::move(entry));
  }

  report.keyUsage.present = firstWithId(report, kKeyUsageId) != nullptr;
  report.keyUsage.status = VELT_GetExtKeyUsage(handle.get(), &report.usage);
  if (report.keyUsage.status == 0) {
    int32_t length = 0;
    // The first call passes no buffer and only asks for the length; the second fills a buffer of
    // that size. If the second fails, the zeros put there are cleared so that they are not shown
    // as key usage octets.
    if (VELT_GetRawKeyUsage(handle.get(), nullptr, &length) == 0 && length > 0) {
      report.rawUsage.assign(static_cast<size_t>(length), 0);
      if (VELT_GetRawKeyUsage(handle.get(), report.rawUsage.data(), &length) != 0)
        report.rawUsage.clear();
    }
  }

  // The names of the usage bits, and whether a path length is present (the
  // record reads an absent one as 0), come from the library's inspection of
  // the same extension values.
  if (const ExtensionEntry* usage = firstWithId(report, kKeyUsageId)) {
    const velt::inspect::Extension inspected = inspectValue("2.5.29.15", usage->value);
    // get_if gives null when the inspection produced some other kind of value, and the names then
    // stay empty. The pointer leads into inspected, so the names are copied while it is alive.
    if (const auto* bits = std::get_if<velt::inspect::KeyUsage>(&inspected.value))
      report.usageNames = bits->names;
  }
  const ExtensionEntry* basic = firstWithId(report, kBasicConstraintsId);
  report.basic.present = basic != nullptr;
  report.basic.status = VELT_GetExtBasicConstrainits(handle.get(), &report.constraints);
  // A zero status alone is not enough: basic is dereferenced below and is null when no entry has
  // the identifier.
  if (report.basic.status == 0 && basic) {
    const velt::inspect::Extension inspected = inspectValue("2.5.29.19", basic->value);
    if (const auto* value = std::get_if<velt::inspect::BasicConstraints>(&inspected.value))
      report.pathLengthPresent = value->pathLenConstraint.has_value();
  }
  return 0;
}

// The names of the set bits: the RFC 5280 ones, then the library's own (in
// the GB code page) from the record's value.
std::string usageNames(const ExtensionReport& r, bool libraryNames) {
  std::string text;
  if (!libraryNames) {
    for (const std::string& name : r.usageNames) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "(none)" : text;
  }
  for (int bit = 0; bit < 32; ++bit) {
    // Bits are visited from the lowest up, so a value of 5 lists bit 0 and then bit 2. A set bit
    // the library has no name for is still listed, by its number.
    if (!(r.usage & (int32_t{1} << bit))) continue;
    if (!text.empty()) text += ", ";
    const char* name = velt::keyUsageBitName(bit);
    text += name ? terminalText(name) : "bit " + std::to_string(bit);
  }
  return text.empty() ? "(none)" : text;
}

void appendHex(std::string& out, const std::vector<uint8_t>& value, const std::string& indent) {
  if (value.empty()) {
    out += indent + "(empty)\n";
    return;
  }
  for (size_t i = 0; i < value.size(); i += kOctetsPerLine) {
    // The last line takes only what is left, which keeps colonHex inside the value. A value one
    // octet longer than kOctetsPerLine gives a full line and a line with one octet.
    const size_t n = value.size() - i < kOctetsPerLine ? value.size() - i : kOctetsPerLine;
    out += indent + colonHex(value.data() + i, n) + "\n";
  }
}

// The mask keeps only the low four bits, so callers can pass a shifted value without trimming it.
char hexDigit(int v) { return "0123456789ABCDEF"[v & 0xF]; }

// Writes the low 16 bits as four digits, highest first: 160 goes through shifts 12, 8, 4 and 0 as
// 0, 0, A, 0 and gives "0x00A0".
std::string usageHex(int32_t usage) {
  std::string text = "0x";
  for (int shift = 12; shift >= 0; shift -= 4) text.push_back(hexDigit(usage >> shift));
  return text;
}

// Callers check pathLengthPresent first, because the number alone does not show whether the
// certificate carries one.
int32_t pathLengthOf(const BasicConstraintsRecord& record) {
  // Packed record: the field is unaligned.
  int32_t n;
  std::memcpy(&n,
              reinterpret_cast<const unsigned char*>(&record) +
                  offsetof(BasicConstraintsRecord, pathLength),
              sizeof n);
  return n;
}

std::string extText(const CertificateContext& context, const ExtensionReport& r) {
  std::string out = context.label() + ": ";
  out += r.count == 0 ? "no extensions\n"
                      : std::to_string(r.count) + (r.count == 1 ? " extension\n" : " extensions\n");
  const ExtensionEntry* firstUsage = firstWithId(r, kKeyUsageId);
  const ExtensionEntry* firstBasic = firstWithId(r, kBasicConstraintsId);
  for (size_t i = 0; i < r.entries.size(); ++i) {
    const ExtensionEntry& e = r.entries[i];
    out += "  [" + std::to_string(i) + "] ";
    if (e.status != 0) {
      out += "not read: " + codeText(e.status, Stage::kLibrary) + "\n";
      // The decoded lines below are skipped as well, so a key usage extension whose value was not
      // read shows just this message.
      continue;
    }
    out += e.id;
    if (const char* name = nameOfDashed(e.id)) out += std::string(" ") + name;
    if (e.critical) out += ", critical";
    out += "\n";
    appendHex(out, e.value, "      ");
    // Compares addresses, not identifiers: the library's decoded result is one per certificate, so
    // a repeated extension must not show it a second time.
    if (&e == firstUsage) {
      if (r.keyUsage.status == 0)
        out += "      usage " + usageHex(r.usage) + ": " + usageNames(r, false) + " (" +
               usageNames(r, true) + ")\n";
      else
        out += "      usage not decoded: " + codeText(r.keyUsage.status, Stage::kLibrary) + "\n";
    }
    if (&e == firstBasic) {
      if (r.basic.status == 0) {
        out += std::string("      cA ") + (r.constraints.cA ? "TRUE" : "FALSE");
        if (r.pathLengthPresent)
          out += ", pathLenConstraint " + std::to_string(pathLengthOf(r.constraints));
        out += "\n";
      } else {
        out += "      basic constraints not decoded: " + codeText(r.basic.status, Stage::kLibrary) +
               "\n";
      }
    }
  }
  return out;
}

// Writes the object that stands in for a decoded value. The caller must have written the key
// already.
void writeDecodeFailure(JsonWriter& json, int32_t status) {
  json.beginObject();
  json.key("code").number(int64_t{status});
  json.key("error").string(codeMeaning(status, Stage::kLibrary));
  json.endObject();
}

// The decoded key usage and basic constraints are members of the certificate's object, not of the
// entry they come from as in the text form. Each is an object with the values, an object with a
// code and an error, or null when the decoding failed and no such extension exists.
std::string extJson(const CertificateContext& context, const ExtensionReport& r) {
  JsonWriter json;
  json.beginObject();
  writeJsonOrigin(json, context.file, context.item->index);
  json.key("status").string("parsed");
  json.key("count").number(int64_t{r.count});
  json.key("extensions").beginArray();
  for (size_t i = 0; i < r.entries.size(); ++i) {
    const ExtensionEntry& e = r.entries[i];
    json.beginObject();
    json.key("index").number(static_cast<int64_t>(i));
    // A failed entry keeps its place in the array but has only an index, a code and an error, so a
    // consumer cannot count on "id" being there.
    if (e.status != 0) {
      json.key("code").number(int64_t{e.status});
      json.key("error").string(codeMeaning(e.status, Stage::kLibrary));
      json.endObject();
      continue;
    }
    json.key("id").string(e.id);
    json.key("name");
    if (const char* name = nameOfDashed(e.id))
      json.string(name);
    else
      json.null();
    json.key("critical").boolean(e.critical);
    // This length includes the OCTET STRING header while "value" does not: a value of 4 octets
    // behind a 2-octet header is reported as 6.
    json.key("encodedLength").number(int64_t{e.encodedLength});
    json.key("value").string(velt::inspect::hexText(e.value.data(), e.value.size()));
    json.endObject();
  }
  json.endArray();

  json.key("keyUsage");
  if (r.keyUsage.status == 0) {
    json.beginObject();
    json.key("value").number(int64_t{r.usage});
    json.key("names").beginArray();
    for (const std::string& name : r.usageNames) json.string(name);
    json.endArray();
    json.key("raw").string(velt::inspect::hexText(r.rawUsage.data(), r.rawUsage.size()));
    json.endObject();
  } else if (r.keyUsage.present) {
    writeDecodeFailure(json, r.keyUsage.status);
  } else {
    json.null();
  }

  json.key("basicConstraints");
  if (r.basic.status == 0) {
    json.beginObject();
    json.key("cA").boolean(r.constraints.cA != 0);
    json.key("pathLength");
    if (r.pathLengthPresent)
      json.number(int64_t{pathLengthOf(r.constraints)});
    else
      json.null();
    json.endObject();
  } else if (r.basic.present) {
    writeDecodeFailure(json, r.basic.status);
  } else {
    json.null();
  }
  json.endObject();
  return json.text() + "\n";
}

// An extension the library could not read, or a key usage or basic
// constraints extension it could not decode: the certificate is not wholly
// understood.
bool fullyRead(const ExtensionReport& r, const CertificateContext& context) {
  // Goes on after a failure so that every problem gets its own message; the result is false if
  // there was at least one.
  bool ok = true;
  for (size_t i = 0; i < r.entries.size(); ++i) {
    if (r.entries[i].status == 0) continue;
    printError(context.label(), "extension " + std::to_string(i) +
                                    " not read: " + codeText(r.entries[i].status, Stage::kLibrary));
    ok = false;
  }
  // Without the check of present, a certificate that simply lacks the extension could be reported
  // as a failure.
  if (r.keyUsage.present && r.keyUsage.status != 0) {
    printError(context.label(),
               "key usage not decoded: " + codeText(r.keyUsage.status, Stage::kLibrary));
    ok = false;
  }
  if (r.basic.present && r.basic.status != 0) {
    printError(context.label(),
               "basic constraints not decoded: " + codeText(r.basic.status, Stage::kLibrary));
    ok = false;
  }
  return ok;
}

}  // namespace

int runRecordExtensions(const Options& options) {
  const bool json = options.json;
  bool first = true;
  auto handler = [json, &first](const CertificateContext& context) {
    // Made anew for each certificate, so no entries or names carry over from the one before.
    ExtensionReport report;
    const int32_t status = readExtensions(context.item->der, report);
    if (status != 0) {
      if (json) writeOut(jsonRejection(context.file, context.item->index, status, Stage::kLibrary));
      printError(context.label(), context.rejection("rejected", status, Stage::kLibrary));
      return false;
    }
    if (!json && !first) writeOut("\n");
    first = false;
    writeOut(json ? extJson(context, report) : extText(context, report));
    // Comes after the output, so an incomplete report is still shown before its errors are printed
    // and false is returned.
    return fullyRead(report, context);
  };
  return forEachCertificate(options.inputs, handler,
                            json ? RejectionHandler(printJsonLayerRejection) : nullptr);
}

}  // namespace velt_tool
