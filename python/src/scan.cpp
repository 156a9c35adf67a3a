#include "scan.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "certificate_document.h"
#include "certificate_files.h"
#include "files/folder_walk.h"
#include "input_file.h"
#include "json_to_python.h"
#include "lint_binding.h"
#include "runtime/asn1_errors.h"
#include "scan_summary.h"

namespace py = pybind11;
namespace fs = std::filesystem;

namespace velt_python {
namespace {

// How many files the workers may finish ahead of the one Python takes next:
// bounds the memory of documents waiting for their turn.
constexpr size_t kFilesAheadPerWorker = 16;

// The certificates of a chunk: a file of more is inspected by every free
// worker, a chunk each, so that a few large bundles keep all workers busy.
constexpr size_t kChunkItems = 128;

// How many of the files' octets all workers together may hold, from before
// a file is read until Python has taken its documents: with files of up to
// the input cap, a count of files alone would let a few workers hold
// gigabytes. Files are charged in their order, and one is always let in
// when nothing else is held, so a budget smaller than a file slows the scan
// but never stops it.
constexpr size_t kReadAheadBytes = size_t{256} << 20;

using ScanFile = velt::files::WalkFile;

// Why a folder the caller named could not be listed: the scan does not
// start (velt.scan raises the OSError), as `velt scan` exits 2 for it.
struct NamedFolderFailure {
  std::string path;
  std::string message;  // the walk's: "cannot read the folder: Permission denied"
  int errorNumber = 0;
};

// The files under the inputs, walked by the files layer as `velt scan`
// walks them. What the walk meets inside a folder and cannot read or follow
// is a walk error; a named folder that cannot be listed stops the
// collection (false, failure set).
bool collectFiles(const std::vector<std::string>& inputs, std::vector<ScanFile>& files,
                  std::vector<std::string>& walkErrors, NamedFolderFailure& failure) {
  velt::files::Walk walk = velt::files::walkInputs(inputs);
  for (const velt::files::WalkProblem& problem : walk.problems) {
    const bool named = problem.kind == velt::files::WalkProblem::Kind::kFolder &&
                       std::find(inputs.begin(), inputs.end(), problem.path) != inputs.end();
    if (!named) {
      walkErrors.push_back(problem.path + ": " + problem.message);
      continue;
    }
    // The walk says why in words; the errno for the OSError comes from
    // listing the folder once more.
    std::error_code ec;
    fs::directory_iterator again(problem.path, ec);
    failure = {problem.path, problem.message, ec ? ec.value() : EIO};
    return false;
  }
  files = std::move(walk.files);
  return true;
}

// Raises the OSError of a named folder that could not be listed.
[[noreturn]] void raiseFolderFailure(const NamedFolderFailure& failure) {
  raiseOsError(failure.errorNumber, failure.message, failure.path);
}

using Documents = std::vector<std::string>;

// What the scan makes of each certificate, and so what Python is handed.
enum class EntryKind {
  kDicts,    // each entry's document, made a dict as Python takes it
  kJson,     // each entry's document as its JSON text
  kSummary,  // a summary row of each parsed certificate; rejected entries left out
  kBlock,    // each entry found, not inspected: findBlock's
};

EntryKind entryKindOf(const std::string& name) {
  if (name == "dicts") return EntryKind::kDicts;
  if (name == "json") return EntryKind::kJson;
  if (name == "summary") return EntryKind::kSummary;
  throw py::value_error("entries must be \"dicts\", \"json\" or \"summary\"");
}

// An entry of findBlock's: the octets of a certificate the files layer
// found, inspected when its partition is read or summarised, or a rejected
// entry's JSON text (file, index and status included).
struct CompactEntry {
  int index = 0;
  bool found = false;        // an object found, not a rejected entry
  // What it is: a certificate, or (read for the linter) a list or a
  // response, which the entry's tuple names by its kind word.
  velt::files::PkiObject object = velt::files::PkiObject::kNone;
  velt::files::Octets der;   // when found: a view of the file's octets, held until it is made bytes
  int64_t offset = -1;       // where der begins in a DER file; -1 in a PEM block
  std::string text;          // when not
};

// One file's entries as its kind wants them, made by a worker.
struct FileEntries {
  Documents documents;               // for kDicts and kJson
  std::vector<SummaryRow> rows;       // for kSummary
  std::vector<CompactEntry> compact;  // for kBlock
};

void beginEntry(velt::inspect::JsonWriter& json, const std::string& file, int index,
                const char* status) {
  json.beginObject();
  json.key("file").string(file);
  json.key("index").number(int64_t{index});
  json.key("status").string(status);
}

void addRejection(Documents& out, const std::string& file, int index,
                  const velt::inspect::DecodeError& error) {
  velt::inspect::JsonWriter json;
  beginEntry(json, file, index, "rejected");
  json.key("error");
  velt::inspect::writeDecodeError(json, error);
  json.endObject();
  out.push_back(json.text());
}

// A rejected entry: its JSON text among the documents, or among the compact
// entries of findBlock.
void addRejection(FileEntries& entries, bool compact, const std::string& file, int index,
                  const velt::inspect::DecodeError& error) {
  if (!compact) {
    addRejection(entries.documents, file, index, error);
    return;
  }
  Documents text;
  addRejection(text, file, index, error);
  CompactEntry entry;
  entry.index = index;
  entry.text = std::move(text.front());
  entries.compact.push_back(std::move(entry));
}

// Reads file and finds its certificates, or adds the rejected entry of a
// named file that cannot be read or holds none; false when there is no
// certificate to inspect.
bool readItems(const ScanFile& file, EntryKind kind, FileCertificates& found, FileEntries& entries,
               velt::files::Reading reading = velt::files::Reading::kCertificates) {
  const bool documents = kind != EntryKind::kSummary;
  const bool compact = kind == EntryKind::kBlock;
  {
    velt::files::InputFile input = readInputFile(file.path);
    if (!input.ok) {
      velt::inspect::DecodeError error;
      error.code = velt::kCertUndecodable;
      error.message = "cannot read the file: " + input.error;
      if (documents) addRejection(entries, compact, file.path, 0, error);
      return false;
    }
    // A DER file's octets become its certificate's: not held twice.
    found = velt::files::extractCertificates(std::move(input.bytes), reading);
  }
  if (found.kind == ContentKind::kEmpty && file.named) {
    velt::inspect::DecodeError error;
    error.code = velt::kCertUndecodable;
    error.message = "empty, no certificate in it";
    if (documents) addRejection(entries, compact, file.path, 0, error);
    return false;
  }
  // Folders hold other files too: only what looks like a certificate is
  // read there, as `velt scan` reads them; a named file gives its entries,
  // rejected ones (not a certificate) included.
  const char* why = nullptr;
  return file.named || velt::files::worthReading(found, &why);
}

// One certificate of the file at path, inspected and added to entries as
// kind wants it, with the chosen lints' member when asked (a summary has
// none). A summary needs only the SHA-256 fingerprint.
void scanItem(const std::string& path, const CertificateItem& item, EntryKind kind, const ScanLints& lint,
              FileEntries& entries) {
  const bool documents = kind != EntryKind::kSummary;
  const bool rows = kind == EntryKind::kSummary;
  Inspection inspection;
  if (rows)
    velt::files::inspectItem(item, inspection, summaryFingerprints);
  else
    inspectItem(item, inspection);
  if (!inspection.parsed) {
    if (!documents) return;
    velt::inspect::JsonWriter json;
    beginEntry(json, path, item.index, "rejected");
    velt::files::writeRejectedMembers(json, inspection);
    json.endObject();
    entries.documents.push_back(json.text());
    return;
  }
  if (rows) entries.rows.push_back(summaryOf(inspection, item.index));
  if (!documents) return;
  velt::inspect::JsonWriter json;
  beginEntry(json, path, item.index, "parsed");
  writeDocumentMembers(json, inspection);
  if (lint.wanted()) {
    std::string document = json.take();  // the object still open
    if (inspection.object == velt::files::PkiObject::kOcspResponse)
      lint.append(*inspection.ocspResponse, document);
    else if (inspection.object == velt::files::PkiObject::kCrl)
      lint.append(inspection.crl, document);
    else
      lint.append(inspection.certificate, document);
    document += '}';
    entries.documents.push_back(std::move(document));
    return;
  }
  json.endObject();
  entries.documents.push_back(json.text());
}

// A JSON text as a str (the writer gives UTF-8).
py::object textObject(const std::string& text) {
  PyObject* made = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
  if (!made) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(made);
}

// A file's certificates, found, while the scan's workers inspect its chunks.
struct SplitFile {
  FileCertificates found;
  std::vector<FileEntries> parts;  // a chunk's entries each
  size_t left = 0;                 // chunks not yet done
  size_t failed = 0;               // 1 + the chunk that could not be scanned, if any
};

struct Chunk {
  size_t file;
  size_t index;
};

class Scan {
 public:
  // inputs are walked as the tool walks them; with named given, inputs are
  // files already collected (collect_files), each named or found in a folder.
  Scan(std::vector<std::string> inputs, unsigned workers, std::optional<std::vector<bool>> named,
       size_t readAheadBytes, const std::string& entries, const py::object& lint)
      : kind_(entryKindOf(entries)), lint_(lint), budget_(readAheadBytes) {
    if (named) {
      if (named->size() != inputs.size()) throw py::value_error("named needs one flag per path");
      for (size_t i = 0; i < inputs.size(); ++i) files_.push_back({inputs[i], (*named)[i]});
    } else {
      NamedFolderFailure failure;
      bool collected;
      {
        py::gil_scoped_release unlocked;
        collected = collectFiles(inputs, files_, walkErrors_, failure);
      }
      if (!collected) raiseFolderFailure(failure);
    }
    results_.resize(files_.size());
    ready_.assign(files_.size(), 0);
    charges_.assign(files_.size(), 0);
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    window_ = static_cast<size_t>(workers) * kFilesAheadPerWorker;
    split_.resize(files_.size());
    workers_ = workers;
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
  }

  ~Scan() { close(); }

  Scan(const Scan&) = delete;
  Scan& operator=(const Scan&) = delete;

  // Stops the workers (those inside a file finish it) and ends the iteration.
  void close() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      front_ = files_.size();
    }
    // Documents already handed over are dropped too: the iteration ends now.
    pending_.clear();
    pendingRows_.clear();
    pendingRowFiles_.clear();
    pendingAt_ = 0;
    workerSignal_.notify_all();
    py::gil_scoped_release unlocked;
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }

  // The next entry, in file order, as the kind gives it: a dict, a JSON
  // text or a summary row; StopIteration after the last.
  py::object next() {
    const size_t held = kind_ == EntryKind::kSummary ? pendingRows_.size() : pending_.size();
    if (pendingAt_ >= held) {
      do {
        pending_.clear();
        pendingRows_.clear();
        pendingRowFiles_.clear();
        pendingAt_ = 0;
        if (!takeNextFiles()) throw py::stop_iteration();
      } while (kind_ == EntryKind::kSummary ? pendingRows_.empty() : pending_.empty());
    }
    const size_t at = pendingAt_++;
    if (kind_ == EntryKind::kSummary) return summaryRow(pathOf(pendingRowFiles_[at]), pendingRows_[at]);
    std::string text;
    text.swap(pending_[at]);
    if (kind_ == EntryKind::kJson) return textObject(text);
    return jsonToPython(text);
  }

  size_t fileCount() const { return files_.size(); }
  const std::vector<std::string>& walkErrors() const { return walkErrors_; }
  size_t readAheadBudget() const { return budget_; }
  // The most octets the workers held at once.
  size_t peakReadAhead() {
    std::lock_guard<std::mutex> lock(mutex_);
    return peak_;
  }

 private:
  // File i's path as a str, one object for all its rows.
  py::object pathOf(size_t i) {
    if (i != pathFile_ || !path_) {
      path_ = textObject(files_[i].path);
      pathFile_ = i;
    }
    return path_;
  }

  // Moves the entries of the next files that are done into pending_,
  // waiting (without the GIL) until a worker has done the first of them;
  // false after the last file.
  bool takeNextFiles() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (front_ >= files_.size()) return false;
    if (!ready_[front_]) {
      lock.unlock();
      py::gil_scoped_release unlocked;
      lock.lock();
      consumerWaiting_ = true;
      resultSignal_.wait(lock, [this] { return front_ >= files_.size() || ready_[front_]; });
      consumerWaiting_ = false;
    }
    if (front_ >= files_.size()) return false;
    while (front_ < files_.size() && ready_[front_]) {
      FileEntries& done = results_[front_];
      for (std::string& d : done.documents) pending_.push_back(std::move(d));
      for (SummaryRow& row : done.rows) {
        pendingRows_.push_back(std::move(row));
        pendingRowFiles_.push_back(front_);
      }
      done = FileEntries();
      inFlight_ -= charges_[front_];
      ++front_;
    }
    const bool wake = waitingWorkers_ > 0;
    lock.unlock();
    if (wake) workerSignal_.notify_all();
    return true;
  }

  void work() {
    for (;;) {
      size_t i;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ++waitingWorkers_;
        workerSignal_.wait(lock, [this] {
          return stopping_ || !chunks_.empty() ||
                 (next_ < files_.size() && next_ < front_ + window_) ||
                 (next_ >= files_.size() && reading_ == 0);
        });
        --waitingWorkers_;
        if (stopping_) return;
        if (!chunks_.empty()) {
          const Chunk chunk = chunks_.front();
          chunks_.pop_front();
          lock.unlock();
          runChunk(chunk);
          continue;
        }
        // Done once no file is left and none being read may yet give chunks.
        if (next_ >= files_.size()) return;
        i = next_++;
        ++reading_;
      }
      if (!reserve(i)) return;
      readFile(i);
    }
  }

  // What a file that could not be scanned gives: one rejected entry (none
  // in a summary, of parsed certificates only). Nothing may leave a worker.
  FileEntries failureOf(size_t i, const std::exception& e) const {
    FileEntries entries;
    velt::inspect::DecodeError error;
    const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    error.code = memory ? velt::kOutOfMemory : velt::kCertUndecodable;
    error.message = memory ? "memory exhausted" : std::string("cannot scan the file: ") + e.what();
    try {
      if (kind_ != EntryKind::kSummary) addRejection(entries.documents, files_[i].path, 0, error);
    } catch (const std::exception&) {
      entries.documents.clear();
    }
    return entries;
  }

  // Reads file i and finds its certificates. A file of more than a chunk's
  // worth is split into chunks that any worker takes (a bundle of thousands
  // is not one worker's alone); a smaller one is inspected here.
  void readFile(size_t i) {
    FileEntries entries;
    auto split = std::make_unique<SplitFile>();
    size_t count = 0;
    try {
      // The documents are `velt scan --json`'s, of every object; a summary's
      // rows are of certificates alone, and the lints of the objects that
      // have them.
      const velt::files::Reading reading =
          kind_ == EntryKind::kSummary ? velt::files::Reading::kCertificates
          : lint_.wanted()             ? velt::files::Reading::kLinted
                                       : velt::files::Reading::kObjects;
      if (readItems(files_[i], kind_, split->found, entries, reading)) {
        const size_t items = split->found.items.size();
        count = workers_ > 1 ? (items + kChunkItems - 1) / kChunkItems : 1;
        if (count > 1) {
          split->parts.resize(count);
          split->left = count;
        } else {
          for (const CertificateItem& item : split->found.items)
            scanItem(files_[i].path, item, kind_, lint_, entries);
        }
      }
    } catch (const std::exception& e) {
      entries = failureOf(i, e);
      count = 0;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --reading_;
      if (count > 1) {
        split_[i] = std::move(split);
        for (size_t c = 0; c < count; ++c) chunks_.push_back({i, c});
      }
    }
    if (count > 1) {
      workerSignal_.notify_all();
      return;
    }
    finish(i, std::move(entries));
  }

  // Inspects one chunk of a split file; the last chunk done gives the
  // file's entries, in order.
  void runChunk(const Chunk& chunk) {
    SplitFile& split = *split_[chunk.file];  // kept until its last chunk is done
    const std::string& path = files_[chunk.file].path;
    FileEntries part;
    bool failed = false;
    try {
      const size_t end = std::min(split.found.items.size(), (chunk.index + 1) * kChunkItems);
      for (size_t k = chunk.index * kChunkItems; k < end; ++k)
        scanItem(path, split.found.items[k], kind_, lint_, part);
    } catch (const std::exception& e) {
      part = failureOf(chunk.file, e);
      failed = true;
    }
    std::unique_ptr<SplitFile> done;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      split.parts[chunk.index] = std::move(part);
      if (failed) split.failed = chunk.index + 1;
      if (--split.left == 0) done = std::move(split_[chunk.file]);
    }
    if (!done) return;
    FileEntries entries;
    if (done->failed) {
      entries = std::move(done->parts[done->failed - 1]);
    } else {
      try {
        for (FileEntries& p : done->parts) {
          for (std::string& d : p.documents) entries.documents.push_back(std::move(d));
          for (SummaryRow& row : p.rows) entries.rows.push_back(std::move(row));
        }
      } catch (const std::exception& e) {
        entries = failureOf(chunk.file, e);
      }
    }
    done.reset();  // the file's octets go before Python takes its entries
    finish(chunk.file, std::move(entries));
  }

  // File i's entries, ready for Python.
  void finish(size_t i, FileEntries entries) {
    bool wake;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      results_[i] = std::move(entries);
      ready_[i] = 1;
      // Python waits for the file at the front only.
      wake = consumerWaiting_ && i == front_;
    }
    if (wake) resultSignal_.notify_one();
    // A worker waiting for the last file read to give chunks may end now.
    workerSignal_.notify_all();
  }

  // Charges file i's octets to the read-ahead budget once every file before
  // it is charged, waiting until they fit or nothing is held; false when the
  // scan stops. In order, what a file waits for is held by files before it,
  // which Python takes first, so the wait ends.
  bool reserve(size_t i) {
    const size_t charge = plannedReadSize(files_[i].path);
    std::unique_lock<std::mutex> lock(mutex_);
    auto fits = [this, i, charge] {
      return i == nextCharged_ && (inFlight_ == 0 || inFlight_ + charge <= budget_);
    };
    for (;;) {
      ++waitingWorkers_;
      workerSignal_.wait(lock, [this, &fits] { return stopping_ || !chunks_.empty() || fits(); });
      --waitingWorkers_;
      if (stopping_) return false;
      if (fits()) break;
      // The files before this one wait for their chunks, which this worker
      // takes meanwhile: every worker may be here.
      const Chunk chunk = chunks_.front();
      chunks_.pop_front();
      lock.unlock();
      runChunk(chunk);
      lock.lock();
    }
    charges_[i] = charge;
    inFlight_ += charge;
    peak_ = std::max(peak_, inFlight_);
    ++nextCharged_;
    const bool wake = waitingWorkers_ > 0;
    lock.unlock();
    if (wake) workerSignal_.notify_all();
    return true;
  }

  std::vector<ScanFile> files_;
  std::vector<std::string> walkErrors_;
  const EntryKind kind_;
  const ScanLints lint_;
  std::vector<FileEntries> results_;
  std::vector<std::unique_ptr<SplitFile>> split_;  // by file, while it is split
  std::deque<Chunk> chunks_;                       // chunks no worker has taken
  size_t reading_ = 0;                             // files taken and not yet read or split
  unsigned workers_ = 1;                           // set before the workers start
  Documents pending_;                   // documents of done files that Python reads now
  std::vector<SummaryRow> pendingRows_;  // or their summary rows
  std::vector<size_t> pendingRowFiles_;  // and the file of each row
  size_t pendingAt_ = 0;                 // the next of them
  py::object path_;                      // the path of pathFile_ as a str
  size_t pathFile_ = 0;
  std::vector<char> ready_;
  size_t window_ = 0;
  size_t next_ = 0;   // the next file a worker takes
  size_t front_ = 0;  // the next file Python takes
  const size_t budget_;           // kReadAheadBytes unless told
  size_t inFlight_ = 0;           // octets charged to files Python has not taken
  size_t nextCharged_ = 0;        // the next file to charge
  size_t peak_ = 0;               // the most of them at once
  std::vector<size_t> charges_;   // each file's charge
  bool stopping_ = false;
  bool consumerWaiting_ = false;
  int waitingWorkers_ = 0;
  std::mutex mutex_;
  std::condition_variable workerSignal_;
  std::condition_variable resultSignal_;
  std::vector<std::thread> threads_;
};

// A partition of velt.dask: every entry of files, found but not inspected,
// in order: [(file, index, the entry's DER as bytes, where it begins in a
// DER file or None for a PEM block's)], and for an entry the files layer
// rejects (file, index, its JSON text as str, None). The files are read one
// after the other, without the GIL; only one file's octets are held beside
// the entries. The entries' count is the scan's: a certificate that does not
// decode is an entry all the same.
py::list findBlock(const std::vector<std::string>& paths, const std::vector<bool>& named, bool lint) {
  if (named.size() != paths.size()) throw py::value_error("named needs one flag per path");
  py::list out;
  for (size_t f = 0; f < paths.size(); ++f) {
    const ScanFile file{paths[f], named[f]};
    FileEntries entries;
    FileCertificates found;  // the octets the entries view, until they are bytes
    {
      py::gil_scoped_release unlocked;
      // For the linter, the other objects that have lints too.
      if (readItems(file, EntryKind::kBlock, found, entries,
                    lint ? velt::files::Reading::kLinted : velt::files::Reading::kCertificates)) {
        for (const CertificateItem& item : found.items) {
          CompactEntry entry;
          entry.index = item.index;
          if (item.status != 0) {
            Inspection inspection;
            inspectItem(item, inspection);
            addRejection(entries, true, file.path, item.index, inspection.error);
            continue;
          }
          entry.found = true;
          entry.object = item.object;
          entry.der = item.der;
          entry.offset = item.fromPem ? -1 : static_cast<int64_t>(item.offset);
          entries.compact.push_back(std::move(entry));
        }
      }
    }
    py::object path = textObject(file.path);
    for (CompactEntry& entry : entries.compact) {
      py::object value = entry.found
                             ? py::object(py::bytes(reinterpret_cast<const char*>(entry.der.data()),
                                                    entry.der.size()))
                             : textObject(entry.text);
      py::object offset = entry.offset < 0 ? py::object(py::none()) : py::object(py::int_(entry.offset));
      py::tuple made = entry.object == velt::files::PkiObject::kNone
                           ? py::make_tuple(path, entry.index, value, offset)
                           : py::make_tuple(path, entry.index, value, offset,
                                            textObject(velt::files::objectKind(entry.object)));
      if (PyList_Append(out.ptr(), made.ptr()) != 0) throw py::error_already_set();
      entry = CompactEntry();
    }
    found = FileCertificates();
  }
  return out;
}

// An entry of findBlock's, read back: its file and the item the files
// layer found, the octets viewed in the bytes object the list holds; no
// item for an entry that came rejected (its text is the entry's).
struct FoundEntry {
  std::string file;
  CertificateItem item;
  bool found = false;
};

std::vector<FoundEntry> foundEntries(const py::list& entries) {
  std::vector<FoundEntry> out(entries.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const py::tuple entry = entries[i].cast<py::tuple>();
    if (entry.size() != 4 && entry.size() != 5)
      throw py::value_error("an entry is (file, index, DER or text, offset[, kind])");
    if (!py::isinstance<py::bytes>(entry[2])) continue;
    FoundEntry& e = out[i];
    e.found = true;
    if (entry.size() == 5) {
      const std::string kind = entry[4].cast<std::string>();
      for (velt::files::PkiObject object : {velt::files::PkiObject::kCrl, velt::files::PkiObject::kOcspResponse})
        if (kind == velt::files::objectKind(object)) e.item.object = object;
      if (e.item.object == velt::files::PkiObject::kNone) throw py::value_error("no entry kind '" + kind + "'");
    }
    e.file = entry[0].cast<std::string>();
    e.item.index = entry[1].cast<int>();
    e.item.fromPem = entry[3].is_none();
    if (!e.item.fromPem) e.item.offset = entry[3].cast<size_t>();
    char* data = nullptr;
    Py_ssize_t size = 0;
    if (PyBytes_AsStringAndSize(entry[2].ptr(), &data, &size) != 0) throw py::error_already_set();
    e.item.der = velt::files::Octets(reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(size));
  }
  return out;
}

// Runs work(i) for every i below count on up to workers threads (one for
// every 16 at most: a small block is not worth a thread's start), the GIL
// released.
template <typename Work>
void onThreads(size_t count, unsigned workers, const Work& work) {
  py::gil_scoped_release unlocked;
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = std::max<size_t>(1, std::min<size_t>(workers, count / 16));
  auto run = [&work, count, threads](size_t from) {
    for (size_t i = from; i < count; i += threads) work(i);
  };
  std::vector<std::thread> pool;
  size_t started = 1;
  try {
    for (; started < threads; ++started) pool.emplace_back(run, started);
  } catch (const std::system_error&) {
    // No more threads to be had: this one takes the shares left.
  }
  run(0);
  for (size_t t = started; t < threads; ++t) run(t);
  for (std::thread& t : pool) t.join();
}

// The JSON texts of findBlock's entries, each found one inspected on up to
// workers threads as the scan inspects it: the texts velt.scan(entries=
// "json") gives, with the lints' member when lint asks for it.
py::list entryTexts(const py::list& entries, unsigned workers, const py::object& lint) {
  const ScanLints choice(lint);
  const std::vector<FoundEntry> found = foundEntries(entries);
  std::vector<FileEntries> made(found.size());
  std::vector<char> failed(found.size(), 0);
  onThreads(found.size(), workers, [&found, &made, &failed, &choice](size_t i) {
    if (!found[i].found) return;
    try {
      scanItem(found[i].file, found[i].item, EntryKind::kJson, choice, made[i]);
    } catch (const std::exception&) {
      // Nothing may leave a thread; the inspection reports faults as codes,
      // so what escapes it is memory, raised below.
      failed[i] = 1;
    }
  });
  if (std::find(failed.begin(), failed.end(), 1) != failed.end()) throw std::bad_alloc();
  py::list texts;
  for (size_t i = 0; i < found.size(); ++i) {
    py::object text;
    if (!found[i].found) {
      text = entries[i].cast<py::tuple>()[2];
    } else {
      text = textObject(made[i].documents.front());
    }
    if (PyList_Append(texts.ptr(), text.ptr()) != 0) throw py::error_already_set();
    made[i] = FileEntries();
  }
  return texts;
}

// The summary's columns of findBlock's entries that decode, inspected on up
// to workers threads, as velt.dask's summary frame takes them.
py::dict summaryColumns(const py::list& entries, unsigned workers) {
  const std::vector<FoundEntry> found = foundEntries(entries);
  std::vector<FileEntries> made(found.size());
  std::vector<char> failed(found.size(), 0);
  onThreads(found.size(), workers, [&found, &made, &failed](size_t i) {
    // Summary rows are certificates' alone (a linted partition holds lists
    // and responses too).
    if (!found[i].found || found[i].item.object != velt::files::PkiObject::kNone) return;
    try {
      scanItem(found[i].file, found[i].item, EntryKind::kSummary, ScanLints(), made[i]);
    } catch (const std::exception&) {
      // Nothing may leave a thread; the inspection reports faults as codes,
      // so what escapes it is memory, raised below.
      failed[i] = 1;
    }
  });
  if (std::find(failed.begin(), failed.end(), 1) != failed.end()) throw std::bad_alloc();
  SummaryColumns columns;
  py::object path;
  for (size_t i = 0; i < found.size(); ++i) {
    if (made[i].rows.empty()) continue;
    if (!path || found[i].file != found[i - 1].file) path = entries[i].cast<py::tuple>()[0];
    columns.add(path, made[i].rows.front());
    made[i] = FileEntries();
  }
  return columns.take();
}

// ([(path, named)], walk errors): the files a scan of inputs reads.
py::tuple collect(const std::vector<std::string>& inputs) {
  std::vector<ScanFile> files;
  std::vector<std::string> errors;
  NamedFolderFailure failure;
  bool collected;
  {
    py::gil_scoped_release unlocked;
    collected = collectFiles(inputs, files, errors, failure);
  }
  if (!collected) raiseFolderFailure(failure);
  py::list out;
  for (const ScanFile& f : files) out.append(py::make_tuple(f.path, f.named));
  return py::make_tuple(out, errors);
}

}  // namespace

void defineScan(py::module_& m) {
  m.def("find_block", &findBlock, py::arg("paths"), py::arg("named"), py::arg("lint") = false,
        "A partition of velt.dask: every entry of files already collected, found but not "
        "inspected: [(file, index, DER, offset in a DER file or None)], or (file, index, JSON "
        "text, None) for an entry the files layer rejects. lint: the revocation lists and OCSP "
        "responses too, each (file, index, DER, offset, kind) with its kind (\"crl\", "
        "\"ocsp-response\").");
  m.def("entry_texts", &entryTexts, py::arg("entries"), py::arg("workers") = 0, py::arg("lint") = false,
        "The JSON texts of find_block's entries, inspected on up to workers threads; lint: False, "
        "True (every lint) or lint and family names, whose \"lints\" member each parsed entry gets.");
  m.def("summary_columns", &summaryColumns, py::arg("entries"), py::arg("workers") = 0,
        "The summary's columns of find_block's entries that decode, inspected on up to "
        "workers threads.");
  m.def("collect_files", &collect, py::arg("paths"),
        "The files a scan of paths reads, in its order: ([(path, named)], walk errors).");
  py::class_<Scan>(m, "Scan",
                   "A running scan of files and folders; iterating gives each certificate's "
                   "document as a dict, in file order.")
      .def(py::init<std::vector<std::string>, unsigned, std::optional<std::vector<bool>>, size_t,
                    const std::string&, const py::object&>(),
           py::arg("paths"), py::arg("workers") = 0, py::arg("named") = py::none(),
           py::arg("read_ahead") = kReadAheadBytes, py::arg("entries") = "dicts", py::arg("lint") = false,
           "entries: \"dicts\" (each entry's document as a dict), \"json\" (its JSON text) "
           "or \"summary\" (a summary row of each parsed certificate). lint: False, True (every "
           "lint) or lint and family names, whose \"lints\" member each parsed document gets.")
      .def("__iter__", [](py::object self) { return self; })
      .def("__next__", &Scan::next)

      .def("close", &Scan::close, "Stops the scan's threads; the iteration ends.")
      .def_property_readonly("file_count", &Scan::fileCount)
      .def_property_readonly("walk_errors", &Scan::walkErrors)
      .def_property_readonly("read_ahead", &Scan::readAheadBudget,
                             "The octets the workers may hold before Python takes them.")
      .def_property_readonly("peak_read_ahead", &Scan::peakReadAhead,
                             "The most octets the workers have held at once.");
}

}  // namespace velt_python
