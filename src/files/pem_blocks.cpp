#include "files/pem_blocks.h"

#include <string>

#include "files/pki_objects.h"

namespace velt::files {
namespace {

constexpr std::string_view kBegin = "-----BEGIN ";
constexpr std::string_view kEnd = "-----END ";
constexpr std::string_view kDashes = "-----";

// The searches of one split. Each looks only inside [from, limit) and
// counts what it passes over, so a caller that keeps its ranges apart
// examines every octet a bounded number of times.
class Searcher {
 public:
  Searcher(std::string_view text, ScanCounter* counter) : text_(text), counter_(counter) {}

  // The first occurrence of pattern starting in [from, limit) and lying
  // wholly before limit, or limit when there is none.
  size_t find(std::string_view pattern, size_t from, size_t limit) {
    const std::string_view range = text_.substr(from, limit - from);
    const size_t at = range.find(pattern);
    const size_t stop = at == std::string_view::npos ? limit : from + at;
    count(from, at == std::string_view::npos ? limit : stop + pattern.size());
    return stop;
  }

  // The newline that ends the line holding from, or the end of the text.
  // Lines are asked for in increasing order: a newline found once serves
  // every later position before it, so a long line is searched once
  // however many BEGIN markers it holds.
  size_t lineEnd(size_t from) {
    if (knownLineEnd_ == std::string_view::npos || knownLineEnd_ < from) {
      const size_t at = text_.find('\n', from);
      knownLineEnd_ = at == std::string_view::npos ? text_.size() : at;
      count(from, knownLineEnd_);
    }
    return knownLineEnd_;
  }

  size_t size() const { return text_.size(); }
  std::string_view text() const { return text_; }

 private:
  void count(size_t from, size_t to) {
    if (counter_) counter_->octets += to - from;
  }

  std::string_view text_;
  ScanCounter* counter_;
  size_t knownLineEnd_ = std::string_view::npos;
};

// The next BEGIN line at or after from; false when there is none. A BEGIN
// marker without its closing dashes on the same line is no armour line.
bool nextBegin(Searcher& search, size_t from, PemBlock& block) {
  const size_t size = search.size();
  while (from < size) {
    const size_t at = search.find(kBegin, from, size);
    if (at == size) return false;
    const size_t labelStart = at + kBegin.size();
    const size_t lineEnd = search.lineEnd(labelStart);
    const size_t close = search.find(kDashes, labelStart, lineEnd);
    if (close != lineEnd) {
      block = PemBlock();
      block.label = search.text().substr(labelStart, close - labelStart);
      block.begin = at;
      block.bodyStart = close + kDashes.size();
      return true;
    }
    // No dashes before the newline, so no BEGIN marker starts on the rest
    // of this line either.
    from = lineEnd;
  }
  return false;
}

}  // namespace

bool isCertificateLabel(std::string_view label) {
  return label == "CERTIFICATE" || label == "X509 CERTIFICATE" || label == "TRUSTED CERTIFICATE";
}

bool isReadLabel(std::string_view label) {
  if (isCertificateLabel(label)) return true;
  switch (objectOfLabel(label)) {
    case PkiObject::kCertificateRequest:
    case PkiObject::kCrl:
    case PkiObject::kCms:
    case PkiObject::kOcspResponse: return true;
    default: return false;
  }
}

void forEachPemBlock(std::string_view text, const std::function<void(const PemBlock&)>& visit,
                     ScanCounter* counter) {
  Searcher search(text, counter);
  PemBlock block;
  if (!nextBegin(search, 0, block)) return;
  for (;;) {
    // The next BEGIN line bounds this block: its END line is looked for
    // only before it, and the search for the one after starts past it.
    PemBlock following;
    const bool hasFollowing = nextBegin(search, block.bodyStart, following);
    const size_t limit = hasFollowing ? following.begin : text.size();
    block.bodyEnd = limit;
    block.end = limit;
    // Only the labels of what the layer reads are short enough to make the
    // END search cheap; other blocks are passed over unread.
    if (isReadLabel(block.label)) {
      const std::string endLine = std::string(kEnd) + std::string(block.label) + "-----";
      const size_t at = search.find(endLine, block.bodyStart, limit);
      if (at != limit) {
        block.bodyEnd = at;
        block.end = at + endLine.size();
        block.hasEnd = true;
      }
    }
    visit(block);
    if (!hasFollowing) return;
    block = following;
  }
}

std::vector<PemBlock> splitPem(std::string_view text, ScanCounter* counter) {
  std::vector<PemBlock> blocks;
  forEachPemBlock(text, [&blocks](const PemBlock& block) { blocks.push_back(block); }, counter);
  return blocks;
}

}  // namespace velt::files
