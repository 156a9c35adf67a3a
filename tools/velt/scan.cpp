// velt scan: every certificate under the given paths, inspected on all
// cores. Each worker thread takes whole files from a shared index and keeps
// its own tally; the library keeps no state between calls that threads
// would share beyond its read-only tables.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "files/folder_walk.h"
#include "velt/commands.h"
#include "velt/layers.h"
#include "velt/messages.h"
#include "velt/progress.h"
#include "velt/scan_hook.h"

namespace velt_tool {
namespace {

using Clock = std::chrono::steady_clock;

using ScanFile = velt::files::WalkFile;

// "rdnSequence[*]" for "rdnSequence[3]": rejections at the same component
// of different list members are one reason.
std::string foldedPath(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    out += path[i];
    if (path[i] != '[') continue;
    size_t j = i + 1;
    while (j < path.size() && path[j] >= '0' && path[j] <= '9') ++j;
    if (j > i + 1 && j < path.size() && path[j] == ']') {
      out += '*';
      i = j - 1;
    }
  }
  return out;
}

// Why certificates were rejected: where the code was met, the code, the
// reason word and the component path of the element that failed, list
// indexes folded.
struct Reason {
  Stage stage;
  int32_t code;
  std::string reason;
  std::string path;
  bool operator<(const Reason& o) const {
    return std::tie(stage, code, reason, path) < std::tie(o.stage, o.code, o.reason, o.path);
  }
};

struct Rejections {
  size_t count = 0;
  std::string message;
  std::string example;  // the first certificate in name order rejected so
};

// The entries of one kind of object: read, and rejected.
struct KindCount {
  size_t parsed = 0;
  size_t rejected = 0;
};

// The summary's word for an entry's kind: "certificate" (precertificates
// among them), "crl", "csr", "ocsp-response"; for an object velt does not
// read, which comes rejected, its name ("private key", ...).
std::string kindWord(velt::files::PkiObject object) {
  const char* kind = velt::files::objectKind(object);
  return *kind ? kind : velt::files::pkiObjectWord(object);
}

struct Tally {
  size_t files = 0;
  size_t skipped = 0;             // files in folders passed over
  std::map<std::string, size_t> passedOver;  // by reason
  size_t duplicates = 0;          // --unique: certificates read once already
  size_t withoutCertificate = 0;  // named inputs that hold none
  size_t unreadableFiles = 0;    // files that could not be read (or are no regular files)
  size_t unreadableFolders = 0;  // folders that could not be listed, never walked
  size_t parsed = 0;
  std::map<Reason, Rejections> rejected;
  std::map<std::string, KindCount> kinds;  // every entry, by kindWord

  // The certificates' entries (parsed plus rejected).
  size_t certificates() const {
    const auto it = kinds.find("certificate");
    return it == kinds.end() ? 0 : it->second.parsed + it->second.rejected;
  }

  size_t rejectedCount() const {
    size_t n = 0;
    for (const auto& entry : rejected) n += entry.second.count;
    return n;
  }
  void passOver(const char* why) {
    ++skipped;
    ++passedOver[why];
  }
  void reject(const Reason& reason, const std::string& message, const std::string& label) {
    Rejections& r = rejected[reason];
    if (r.count++ == 0 || label < r.example) r.example = label;
    r.message = message;
  }
  void add(const Tally& other) {
    files += other.files;
    skipped += other.skipped;
    for (const auto& entry : other.passedOver) passedOver[entry.first] += entry.second;
    duplicates += other.duplicates;
    withoutCertificate += other.withoutCertificate;
    unreadableFiles += other.unreadableFiles;
    unreadableFolders += other.unreadableFolders;
    parsed += other.parsed;
    for (const auto& entry : other.kinds) {
      kinds[entry.first].parsed += entry.second.parsed;
      kinds[entry.first].rejected += entry.second.rejected;
    }
    for (const auto& entry : other.rejected) {
      Rejections& r = rejected[entry.first];
      if (r.count == 0 || entry.second.example < r.example) r.example = entry.second.example;
      r.count += entry.second.count;
      r.message = entry.second.message;
    }
  }
};

class Scanner {
 public:
  // threads: the workers run will start, which the window of files held
  // for their turn grows with.
  Scanner(const Options& options, std::vector<ScanFile> files, unsigned threads, ScanHook* hook)
      : hook_(hook),
        json_(options.json),
        verbose_(options.verbose),
        unique_(options.unique),
        files_(std::move(files)),
        window_(kFilesAheadPerWorker * std::max(1u, threads)) {}

  void run(unsigned threads) {
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i) workers.emplace_back([this] { work(); });
    for (std::thread& t : workers) t.join();
  }

  // Runs the workers while the calling thread redraws the bar.
  void runWithProgress(unsigned threads, Clock::time_point start) {
    ProgressBar bar(files_.size());
    std::thread runner([this, threads] {
      run(threads);
      std::lock_guard<std::mutex> lock(doneMutex_);
      finished_ = true;
      doneSignal_.notify_all();
    });
    // The bar is drawn at least once, and last with the final counts, however
    // quickly the workers finish.
    std::unique_lock<std::mutex> lock(doneMutex_);
    for (;;) {
      const bool finished = finished_;
      bar.draw(filesDone_.load(), certificatesDone_.load(),
               std::chrono::duration<double>(Clock::now() - start).count());
      if (finished) break;
      doneSignal_.wait_for(lock, std::chrono::milliseconds(100));
    }
    lock.unlock();
    runner.join();
  }

  const Tally& tally() const { return tally_; }
  size_t fileCount() const { return files_.size(); }

 private:
  void work() {
    Tally local;
    const std::unique_ptr<ScanHook::Worker> hooked = hook_ ? hook_->worker() : nullptr;
    for (;;) {
      const size_t i = claim();
      if (i >= files_.size()) break;
      std::string lines;
      try {
        scanFile(i, local, lines, hooked.get());
      } catch (const std::bad_alloc&) {
        printError(displayName(files_[i].path), "memory exhausted");
        ++local.unreadableFiles;
      }
      finish(i, lines);
      ++filesDone_;
    }
    std::lock_guard<std::mutex> lock(tallyMutex_);
    tally_.add(local);
    if (hooked) hook_->merge(*hooked);
  }

  // The next file to scan: at most window_ files ahead of the one whose
  // lines go out next, so that lines held for their turn stay bounded.
  size_t claim() {
    std::unique_lock<std::mutex> lock(orderMutex_);
    turnSignal_.wait(lock, [this] { return next_ >= files_.size() || next_ < front_ + window_; });
    return next_ < files_.size() ? next_++ : files_.size();
  }

  // A file's JSON lines so far: written now when the file is the next in
  // turn (a bundle of very many then goes out in parts), else held.
  void flush(size_t i, std::string& lines) {
    std::lock_guard<std::mutex> lock(orderMutex_);
    if (i != front_) return;
    writeOut(lines);
    lines.clear();
  }

  // The file's last lines: written, with those of the files after it that
  // were done while it was not, when its turn has come; held otherwise.
  void finish(size_t i, std::string& lines) {
    bool moved = false;
    {
      std::lock_guard<std::mutex> lock(orderMutex_);
      if (i != front_) {
        held_[i] = std::move(lines);
        return;
      }
      writeOut(lines);
      ++front_;
      for (auto it = held_.find(front_); it != held_.end(); it = held_.find(front_)) {
        writeOut(it->second);
        held_.erase(it);
        ++front_;
      }
      moved = true;
    }
    if (moved) turnSignal_.notify_all();
  }

  void scanFile(size_t fileIndex, Tally& tally, std::string& lines, ScanHook::Worker* hooked) {
    const ScanFile& file = files_[fileIndex];
    const std::string name = displayName(file.path);
    ++tally.files;
    // Only a named input may be a FIFO or a device: one found in a folder
    // (put there after the walk) is refused unopened.
    const InputFile input = readInput(file.path, velt::files::kMaxInputBytes,
                                      file.named ? velt::files::Streams::kRead
                                                 : velt::files::Streams::kRefuse);
    if (!input.ok) {
      printError(name, input.error);
      ++tally.unreadableFiles;
      return;
    }
    // scan reads every object; the linter told of each certificate, those
    // and the objects its lints judge.
    const FileCertificates found =
        extractCertificates(input.bytes, hooked ? Reading::kLinted : Reading::kObjects);
    if (found.kind == ContentKind::kEmpty && file.named) {
      printError(name, "empty, no certificate in it");
      ++tally.withoutCertificate;
      return;
    }
    // Folders hold other files too: only what looks like a certificate is
    // read there.
    const char* why = nullptr;
    if (!file.named && !worthReading(found, &why)) {
      tally.passOver(why);
      if (verbose_) printError(name, std::string("passed over (") + why + ")");
      return;
    }

    CertificateContext context;
    context.file = name;
    context.kind = found.kind;
    context.severalInFile = found.items.size() > 1;
    Inspection inspection;
    for (const CertificateItem& item : found.items) {
      context.item = &item;
      if (unique_ && item.status == 0 && !firstSighting(item)) {
        ++tally.duplicates;
        continue;
      }
      ++certificatesDone_;
      // The command told of each certificate may have no use for its digests.
      if (hooked)
        velt::files::inspectItem(item, inspection, nullptr);
      else
        inspectItem(item, inspection);
      if (hooked) {
        hooked->certificate(context, item.index, inspection, lines);
        if (lines.size() >= kLinesHeld) flush(fileIndex, lines);
      } else if (json_ && item.der.size() >= kStreamedSize) {
        // A large certificate's line is written as it is made rather than
        // held whole, once the file's turn has come.
        awaitTurn(fileIndex);
        flush(fileIndex, lines);
        writeContractJson(name, item.index, inspection);
      } else if (json_) {
        lines += contractJson(name, item.index, inspection);
        // A file's lines go out together, but a bundle of very many is
        // written in parts rather than held whole.
        if (lines.size() >= kLinesHeld) flush(fileIndex, lines);
      }
      KindCount& ofKind = tally.kinds[kindWord(item.object)];
      if (inspection.parsed) {
        ++tally.parsed;
        ++ofKind.parsed;
        continue;
      }
      ++ofKind.rejected;
      const velt::inspect::DecodeError& e = inspection.error;
      // The group's message is the code's meaning: the error's own tells
      // details (the octets a truncated element needs) of one certificate.
      tally.reject({inspection.stage, e.code, e.reason, foldedPath(e.path)},
                   e.reason.empty() ? e.message : codeMeaning(e.code, inspection.stage),
                   context.label());
      if (verbose_)
        printError(context.label(),
                   context.rejection(inspection.stage == Stage::kPem ? "PEM block not decoded"
                                                                     : "rejected",
                                     e));
    }
  }

  // Waits until file i is the one whose lines go out: from then until it
  // finishes, nothing else writes, so its lines may go out as they are made.
  // The files before it are all claimed and finish in turn, so this ends.
  void awaitTurn(size_t i) {
    std::unique_lock<std::mutex> lock(orderMutex_);
    turnSignal_.wait(lock, [this, i] { return front_ == i; });
  }

  // --unique: whether the entry's certificate (by the SHA-256 of its DER)
  // is met here for the first time.
  bool firstSighting(const CertificateItem& item) {
    const velt::inspect::Bytes digest = velt::digests::sha256Of(item.der.data(), item.der.size());
    if (digest.empty()) return true;
    std::lock_guard<std::mutex> lock(seenMutex_);
    return seen_.insert(std::string(digest.begin(), digest.end())).second;
  }

  static constexpr size_t kLinesHeld = size_t{1} << 20;
  // Certificates from this size on are written as they are made.
  static constexpr size_t kStreamedSize = size_t{1} << 16;
  // How many files the workers may be ahead of the one whose lines go out.
  static constexpr size_t kFilesAheadPerWorker = 16;

  ScanHook* const hook_;
  const bool json_;
  const bool verbose_;
  const bool unique_;
  const std::vector<ScanFile> files_;
  std::mutex seenMutex_;
  std::set<std::string> seen_;  // --unique: digests of the certificates read
  // The files' lines go out in walk order whatever the number of workers.
  std::mutex orderMutex_;
  std::condition_variable turnSignal_;
  size_t next_ = 0;   // the next file a worker takes
  size_t front_ = 0;  // the file whose lines go out next
  size_t window_;
  std::map<size_t, std::string> held_;  // lines of done files awaiting their turn
  std::atomic<size_t> filesDone_{0};
  std::atomic<size_t> certificatesDone_{0};
  std::mutex tallyMutex_;
  Tally tally_;
  std::mutex doneMutex_;
  std::condition_variable doneSignal_;
  bool finished_ = false;
};

std::string rateText(size_t certificates, double seconds) {
  char text[48];
  if (seconds <= 0) return "n/a";
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(certificates) / seconds);
  return text;
}

// "  label:" padded so that the values line up.
std::string summaryLine(const std::string& label, const std::string& value) {
  std::string line = "  " + label + ":";
  line.resize(line.size() < 24 ? 24 : line.size() + 1, ' ');
  return line + value + "\n";
}

// "at tbsCertificate.validity", "at (the whole input)" or "in the PEM block".
std::string placeText(const Reason& reason) {
  if (reason.stage == Stage::kPem) return "in the PEM block";
  return "at " + (reason.path.empty() ? std::string("(the whole input)") : reason.path);
}

// The rejections grouped by where they failed: a heading for each place,
// then each code and reason met there with its count and an example.
std::string rejectionsText(const Tally& t) {
  std::vector<std::pair<const Reason*, const Rejections*>> rows;
  for (const auto& entry : t.rejected) rows.emplace_back(&entry.first, &entry.second);
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first->stage, a.first->path) < std::tie(b.first->stage, b.first->path);
  });
  std::string out;
  std::string place;
  for (const auto& row : rows) {
    const std::string here = placeText(*row.first);
    if (out.empty() || here != place) out += "    " + here + ":\n";
    place = here;
    std::string what = std::to_string(row.first->code);
    if (!row.first->reason.empty()) what += " " + row.first->reason;
    out += "      " + what + " (" + row.second->message + "): " +
           std::to_string(row.second->count) + ", e.g. " + row.second->example + "\n";
  }
  return out;
}

std::string summaryText(const Tally& t, double seconds) {
  const size_t entries = t.parsed + t.rejectedCount();
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.3f", seconds);
  std::string out = "scanned " + std::to_string(t.files) + " files";
  if (t.skipped) out += " (" + std::to_string(t.skipped) + " passed over)";
  out += " in " + std::string(elapsed) + " s\n";
  out += summaryLine("certificates", std::to_string(t.certificates()));
  // The other objects read, by kind, when there were any.
  for (const auto& entry : t.kinds) {
    if (entry.first == "certificate") continue;
    std::string value = std::to_string(entry.second.parsed + entry.second.rejected);
    if (entry.second.rejected) value += " (" + std::to_string(entry.second.rejected) + " rejected)";
    out += summaryLine(entry.first, value);
  }
  out += summaryLine("parsed", std::to_string(t.parsed));
  out += summaryLine("rejected", std::to_string(t.rejectedCount()));
  out += rejectionsText(t);
  if (t.duplicates) out += summaryLine("duplicates skipped", std::to_string(t.duplicates));
  if (t.skipped) {
    out += summaryLine("passed over", std::to_string(t.skipped));
    for (const auto& entry : t.passedOver)
      out += "    " + entry.first + ": " + std::to_string(entry.second) + "\n";
  }
  if (t.withoutCertificate)
    out += summaryLine("inputs without a certificate", std::to_string(t.withoutCertificate));
  if (t.unreadableFiles) out += summaryLine("unreadable files", std::to_string(t.unreadableFiles));
  if (t.unreadableFolders)
    out += summaryLine("unreadable folders", std::to_string(t.unreadableFolders));
  out += summaryLine("rate", rateText(entries, seconds) + " certificates/s");
  return out;
}

// The summary as one JSON object, the last line on standard error under
// --json, where standard output holds only the certificates' lines.
std::string summaryJson(const Tally& t, double seconds, const ScanHook* hook) {
  JsonWriter json;
  json.beginObject();
  json.key("summary").beginObject();
  json.key("files").number(static_cast<int64_t>(t.files));
  json.key("skipped").number(static_cast<int64_t>(t.skipped));
  json.key("passedOver").beginObject();
  for (const auto& entry : t.passedOver)
    json.key(entry.first).number(static_cast<int64_t>(entry.second));
  json.endObject();
  json.key("duplicates").number(static_cast<int64_t>(t.duplicates));
  json.key("certificates").number(static_cast<int64_t>(t.certificates()));
  json.key("objects").beginObject();
  for (const auto& entry : t.kinds) {
    json.key(entry.first).beginObject();
    json.key("parsed").number(static_cast<int64_t>(entry.second.parsed));
    json.key("rejected").number(static_cast<int64_t>(entry.second.rejected));
    json.endObject();
  }
  json.endObject();
  json.key("parsed").number(static_cast<int64_t>(t.parsed));
  json.key("rejected").number(static_cast<int64_t>(t.rejectedCount()));
  json.key("rejections").beginArray();
  for (const auto& entry : t.rejected) {
    json.beginObject();
    json.key("code").number(int64_t{entry.first.code});
    json.key("message").string(entry.second.message);
    if (!entry.first.reason.empty()) json.key("reason").string(entry.first.reason);
    json.key("stage").string(stageName(entry.first.stage));
    json.key("path").string(entry.first.path);
    json.key("count").number(static_cast<int64_t>(entry.second.count));
    json.key("example").string(entry.second.example);
    json.endObject();
  }
  json.endArray();
  json.key("inputsWithoutCertificate").number(static_cast<int64_t>(t.withoutCertificate));
  json.key("unreadableFiles").number(static_cast<int64_t>(t.unreadableFiles));
  json.key("unreadableFolders").number(static_cast<int64_t>(t.unreadableFolders));
  json.key("milliseconds").number(static_cast<int64_t>(seconds * 1000));
  if (hook) hook->summaryMembers(json);
  json.endObject();
  json.endObject();
  return json.text() + "\n";
}

}  // namespace

int runScan(const Options& options) { return runScan(options, nullptr); }

int runScan(const Options& options, ScanHook* hook) {
  size_t unreadableFolders = 0;
  size_t unreadableFiles = 0;
  velt::files::Walk walk = velt::files::walkInputs(options.inputs);
  for (const velt::files::WalkProblem& problem : walk.problems) {
    printError(problem.path, problem.message);
    ++(problem.kind == velt::files::WalkProblem::Kind::kFolder ? unreadableFolders
                                                                : unreadableFiles);
  }
  Tally walked;
  for (const velt::files::PassedOver& entry : walk.passedOver) {
    walked.passOver(entry.why);
    if (options.verbose) printError(entry.path, std::string("passed over (") + entry.why + ")");
  }
  std::vector<ScanFile> files = std::move(walk.files);

  unsigned threads = options.jobs;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  if (threads > files.size()) threads = static_cast<unsigned>(std::max<size_t>(1, files.size()));

  const bool progress = options.progress == ProgressMode::kOn ||
                        (options.progress == ProgressMode::kAuto && stderrIsTerminal());
  const Clock::time_point start = Clock::now();
  Scanner scanner(options, std::move(files), threads, hook);
  if (progress)
    scanner.runWithProgress(threads, start);
  else
    scanner.run(threads);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  Tally tally = scanner.tally();
  tally.add(walked);
  tally.unreadableFolders += unreadableFolders;
  tally.unreadableFiles += unreadableFiles;
  const std::string summary = options.json ? summaryJson(tally, seconds, hook)
                                           : summaryText(tally, seconds) + (hook ? hook->summaryText() : "");
  if (options.json) {
    std::lock_guard<std::mutex> lock(stderrMutex());
    std::fflush(stdout);
    std::fputs(summary.c_str(), stderr);
  } else {
    writeOut(summary);
  }

  ExitStatus status;
  if (tally.rejectedCount() || tally.withoutCertificate || (hook && hook->failed())) status.rejected();
  if (tally.unreadableFiles || tally.unreadableFolders) status.ioError();
  return status.value();
}

}  // namespace velt_tool
