/*
 * Reads a log's response in one pass, without building a tree, and hands each entry's certificate
 * to a callback. forEachLogEntry leads JsonReader through the text, decodes an entry's two base64
 * members into buffers, and readEntry finds the certificate in them with TlsReader. A fault in the
 * JSON ends the walk, while a fault inside one entry is noted in it and the entry is visited all
 * the same. The certificate is a view into buffers the next entry overwrites, so a visitor that
 * keeps it must copy it.
 */
#include "files/log_entries.h"

#include <vector>

#include "runtime/base64.h"

namespace velt::files {
namespace {

// The JSON of a response, read in one pass; every read checks the end of
// the text before it looks at a character.
class JsonReader {
 public:
  // Holds a view only: the text must outlive the reader.
  explicit JsonReader(std::string_view text) : text_(text) {}

  size_t at() const { return at_; }
  bool failed() const { return !fault_.empty(); }
  const std::string& fault() const { return fault_; }

  void skipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }

  // The next character after white space is c: taken.
  bool take(char c) {
    // White space is consumed even when c does not follow, so a failed take can still move at().
    skipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  // As take, but a miss is recorded as the fault.
  bool expect(char c) {
    if (take(c)) return true;
    return fail(std::string("'") + c + "' expected");
  }

  // A string's characters, its escapes resolved as far as base64 and member
  // names need (\uXXXX kept as '?': no name or base64 the reader takes has one).
  bool string(std::string& out) {
    out.clear();
    if (!expect('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) break;
      const char e = text_[at_++];
      if (e == 'u') {
        if (text_.size() - at_ < 4) break;
        at_ += 4;
        out += '?';
      } else {
        // Other escaped characters stand for themselves, so base64 written as "a\/b" comes out as
        // "a/b".
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'b' ? '\b' : e == 'f' ? '\f' : e;
      }
    }
    return fail("a string without its closing quote");
  }

  // Any value, passed over.
  bool skipValue(int depth) {
    // The bound also limits the recursion. A value at depth 32 may be an empty array, but an
    // element inside it would be at 33 and is refused.
    if (depth > kMaxLogJsonDepth) return fail("nested too deep");
    skipSpace();
    if (at_ >= text_.size()) return fail("a value expected");
    const char c = text_[at_];
    std::string ignored;
    if (c == '"') return string(ignored);
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++at_;
      if (take(close)) return true;
      // The empty case was taken above, so each comma must be followed by another member or value:
      // "[1,]" fails at the bracket.
      do {
        if (c == '{' && !(string(ignored) && expect(':'))) return false;
        if (!skipValue(depth + 1)) return false;
      } while (take(','));
      return expect(close);
    }
    // Numbers, true, false and null are passed over as one run of their characters; the spelling
    // is not checked, as the value is dropped.
    const size_t start = at_;
    while (at_ < text_.size() && std::string_view("+-.0123456789eEtrufalsn").find(text_[at_]) !=
                                     std::string_view::npos)
      ++at_;
    return at_ != start || fail("a value expected");
  }

  bool fail(std::string what) {
    // The first fault is kept, being nearest the cause; the false result lets callers return
    // fail(...) directly.
    if (fault_.empty()) fault_ = std::move(what);
    return false;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
  std::string fault_;
};

// A big-endian reader of the TLS structures in an entry's octets.
class TlsReader {
 public:
  TlsReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool number(size_t octets, uint64_t& out) {
    // at_ never passes size_, so the subtraction cannot wrap, as at_ + octets could for a large
    // count.
    if (size_ - at_ < octets) return false;
    out = 0;
    // The octets 00 01 2C give 300.
    for (size_t i = 0; i < octets; ++i) out = out << 8 | data_[at_++];
    return true;
  }
  bool skip(size_t n) {
    if (size_ - at_ < n) return false;
    at_ += n;
    return true;
  }
  // opaque <0..2^(8*lengthOctets)-1>
  bool opaque(size_t lengthOctets, std::basic_string_view<uint8_t>& out) {
    uint64_t n = 0;
    // The length is checked against what remains before the view is made; on failure out is left
    // untouched.
    if (!number(lengthOctets, n) || size_ - at_ < n) return false;
    out = std::basic_string_view<uint8_t>(data_ + at_, static_cast<size_t>(n));
    at_ += static_cast<size_t>(n);
    return true;
  }
  bool done() const { return at_ == size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

constexpr uint64_t kX509Entry = 0;
constexpr uint64_t kPrecertEntry = 1;
constexpr size_t kIssuerKeyHash = 32;

// MerkleTreeLeaf { version v1(0), leaf_type timestamped_entry(0),
//   TimestampedEntry { timestamp u64, entry_type u16,
//     x509_entry ASN.1Cert<1..2^24-1> | precert_entry { issuer_key_hash[32],
//     TBSCertificate<1..2^24-1> }, CtExtensions<0..2^16-1> } }
// PrecertChainEntry { ASN.1Cert pre_certificate; ASN.1Cert chain<0..2^24-1> }
void readEntry(const std::vector<uint8_t>& leaf, const std::vector<uint8_t>& extra,
               LogCertificate& out) {
  TlsReader reader(leaf.data(), leaf.size());
  uint64_t version = 0, leafType = 0, type = 0;
  std::basic_string_view<uint8_t> signedEntry, extensions;
  // The header takes 1 + 1 + 8 + 2 = 12 octets.
  if (!reader.number(1, version) || !reader.number(1, leafType) ||
      !reader.number(8, out.entry.timestamp) || !reader.number(2, type)) {
    out.fault = "the leaf_input ends inside its header";
    return;
  }
  if (version != 0 || leafType != 0) {
    out.fault = "the leaf_input is no v1 timestamped entry";
    return;
  }
  if (type != kX509Entry && type != kPrecertEntry) {
    out.fault = "the entry type " + std::to_string(type) + " is neither x509_entry nor precert_entry";
    return;
  }
  out.entry.precert = type == kPrecertEntry;
  // The parts must fill the leaf exactly: a 1000-octet certificate without extensions makes 12 + 3
  // + 1000 + 2 = 1017 octets, and a precert_entry has 32 more for the key hash. A precert_entry's
  // signedEntry is read only to step over it.
  if ((out.entry.precert && !reader.skip(kIssuerKeyHash)) || !reader.opaque(3, signedEntry) ||
      !reader.opaque(2, extensions) || !reader.done()) {
    out.fault = "the leaf_input's entry is cut short or followed by other octets";
    return;
  }
  if (!out.entry.precert) {
    // Points into leaf, so it lasts no longer than that buffer's content.
    out.der = signedEntry;
    return;
  }
  // The precertificate, as the submitter gave it, opens the extra data.
  TlsReader chain(extra.data(), extra.size());
  // Only the first element is read; the chain after it is not looked at.
  if (!chain.opaque(3, out.der)) {
    out.der = {};
    out.fault = "the extra_data holds no precertificate";
  }
}

}  // namespace

// Only the first character after white space decides; empty or blank text gives false.
bool looksLikeLogEntries(std::string_view text) {
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    return c == '{';
  }
  return false;
}

std::string forEachLogEntry(std::string_view text,
                            const std::function<void(const LogCertificate&)>& visit, size_t* at) {
  JsonReader json(text);
  std::string name;
  std::string leafText, extraText;
  // Kept outside the loops so that entries reuse their storage.
  std::vector<uint8_t> leaf, extra;
  bool entries = false;
  // Every way out passes here: the position is reported on success too, with an empty fault.
  auto finish = [&]() {
    if (at) *at = json.at();
    return json.fault();
  };
  if (!json.expect('{')) return finish();
  if (!json.take('}')) {
    do {
      if (!json.string(name) || !json.expect(':')) return finish();
      if (name != "entries") {
        if (!json.skipValue(1)) return finish();
        // In a do-while this goes on to the condition, so the comma is still taken.
        continue;
      }
      entries = true;
      if (!json.expect('[')) return finish();
      if (json.take(']')) continue;
      int64_t index = 0;
      do {
        json.skipSpace();
        LogCertificate entry;
        // White space was skipped first, so the offset is that of the opening brace.
        entry.offset = json.at();
        entry.entry.index = index++;
        bool hasLeaf = false, hasExtra = false;
        if (!json.expect('{')) return finish();
        if (!json.take('}')) {
          do {
            if (!json.string(name) || !json.expect(':')) return finish();
            if (name == "leaf_input") {
              if (!json.string(leafText)) return finish();
              hasLeaf = true;
            } else if (name == "extra_data") {
              if (!json.string(extraText)) return finish();
              hasExtra = true;
            } else if (!json.skipValue(2)) {
              return finish();
            }
          } while (json.take(','));
          if (!json.expect('}')) return finish();
        }
        // None of these faults stops the walk, so later entries keep their index. An x509_entry
        // needs a readable extra_data too, though its certificate lies in the leaf.
        if (!hasLeaf || !hasExtra)
          entry.fault = "the entry has no leaf_input or no extra_data";
        else if (base64Decode(leafText, leaf) != 0 || base64Decode(extraText, extra) != 0)
          entry.fault = "the entry's leaf_input or extra_data is no base64";
        else
          readEntry(leaf, extra, entry);
        visit(entry);
      } while (json.take(','));
      if (!json.expect(']')) return finish();
    } while (json.take(','));
    if (!json.expect('}')) return finish();
  }
  json.skipSpace();
  // "{}" is refused for lack of entries, while an empty entries array is accepted with no visit.
  if (json.at() != text.size()) json.fail("text after the response's object");
  else if (!entries) json.fail("no entries member");
  return finish();
}

}  // namespace velt::files
