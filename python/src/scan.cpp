#include "scan.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "certificate_document.h"
#include "certificate_files.h"
#include "files/folder_walk.h"
#include "input_file.h"
#include "json_to_python.h"
#include "runtime/asn1_errors.h"

namespace py = pybind11;
namespace fs = std::filesystem;

namespace velt_python {
namespace {

// How many files the workers may finish ahead of the one Python takes next:
// bounds the memory of documents waiting for their turn.
constexpr size_t kFilesAheadPerWorker = 16;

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

// The documents of one file, each a JSON object.
void scanFile(const ScanFile& file, Documents& out) {
  FileCertificates found;
  {
    velt::files::InputFile input = readInputFile(file.path);
    if (!input.ok) {
      velt::inspect::DecodeError error;
      error.code = velt::kCertUndecodable;
      error.message = "cannot read the file: " + input.error;
      addRejection(out, file.path, 0, error);
      return;
    }
    // A DER file's octets become its certificate's: not held twice.
    found = velt::files::extractCertificates(std::move(input.bytes));
  }
  if (found.kind == ContentKind::kEmpty && file.named) {
    velt::inspect::DecodeError error;
    error.code = velt::kCertUndecodable;
    error.message = "empty, no certificate in it";
    addRejection(out, file.path, 0, error);
    return;
  }
  // Folders hold other files too: only what looks like a certificate is
  // read there, as `velt scan` reads them; a named file gives its entries,
  // rejected ones (not a certificate) included.
  const char* why = nullptr;
  if (!file.named && !velt::files::worthReading(found, &why)) return;
  for (const CertificateItem& item : found.items) {
    Inspection inspection;
    inspectItem(item, inspection);
    if (!inspection.parsed) {
      addRejection(out, file.path, item.index, inspection.error);
      continue;
    }
    velt::inspect::JsonWriter json;
    beginEntry(json, file.path, item.index, "parsed");
    writeDocumentMembers(json, inspection);
    json.endObject();
    out.push_back(json.text());
  }
}

class Scan {
 public:
  // inputs are walked as the tool walks them; with named given, inputs are
  // files already collected (collect_files), each named or found in a folder.
  Scan(std::vector<std::string> inputs, unsigned workers, std::optional<std::vector<bool>> named,
       size_t readAheadBytes)
      : budget_(readAheadBytes) {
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
    workers = static_cast<unsigned>(std::min<size_t>(workers, std::max<size_t>(1, files_.size())));
    window_ = static_cast<size_t>(workers) * kFilesAheadPerWorker;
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
    pendingAt_ = 0;
    workerSignal_.notify_all();
    py::gil_scoped_release unlocked;
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }

  // The next document, in file order, as a dict; StopIteration after the last.
  py::object next() {
    while (pendingAt_ >= pending_.size()) {
      pending_.clear();
      pendingAt_ = 0;
      if (!takeNextFiles()) throw py::stop_iteration();
    }
    const std::string& text = pending_[pendingAt_++];
    py::object document = jsonToPython(text);
    std::string().swap(pending_[pendingAt_ - 1]);
    return document;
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
  // Moves the documents of the next files that are done into pending_,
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
      Documents& done = results_[front_];
      for (std::string& d : done) pending_.push_back(std::move(d));
      Documents().swap(done);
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
          return stopping_ || next_ >= files_.size() || next_ < front_ + window_;
        });
        --waitingWorkers_;
        if (stopping_ || next_ >= files_.size()) return;
        i = next_++;
      }
      if (!reserve(i)) return;
      Documents documents;
      try {
        scanFile(files_[i], documents);
      } catch (const std::exception& e) {
        // Nothing may leave a worker thread: the file is reported instead.
        documents.clear();
        velt::inspect::DecodeError error;
        const bool memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
        error.code = memory ? velt::kOutOfMemory : velt::kCertUndecodable;
        error.message = memory ? "memory exhausted" : std::string("cannot scan the file: ") + e.what();
        try {
          addRejection(documents, files_[i].path, 0, error);
        } catch (const std::exception&) {
          documents.clear();
        }
      }
      bool wake;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        results_[i] = std::move(documents);
        ready_[i] = 1;
        // Python waits for the file at the front only.
        wake = consumerWaiting_ && i == front_;
      }
      if (wake) resultSignal_.notify_one();
    }
  }

  // Charges file i's octets to the read-ahead budget once every file before
  // it is charged, waiting until they fit or nothing is held; false when the
  // scan stops. In order, what a file waits for is held by files before it,
  // which Python takes first, so the wait ends.
  bool reserve(size_t i) {
    const size_t charge = plannedReadSize(files_[i].path);
    std::unique_lock<std::mutex> lock(mutex_);
    ++waitingWorkers_;
    workerSignal_.wait(lock, [this, i, charge] {
      return stopping_ ||
             (i == nextCharged_ && (inFlight_ == 0 || inFlight_ + charge <= budget_));
    });
    --waitingWorkers_;
    if (stopping_) return false;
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
  std::vector<Documents> results_;
  Documents pending_;     // documents of done files that Python reads now
  size_t pendingAt_ = 0;  // the next of them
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
  m.def("collect_files", &collect, py::arg("paths"),
        "The files a scan of paths reads, in its order: ([(path, named)], walk errors).");
  py::class_<Scan>(m, "Scan",
                   "A running scan of files and folders; iterating gives each certificate's "
                   "document as a dict, in file order.")
      .def(py::init<std::vector<std::string>, unsigned, std::optional<std::vector<bool>>, size_t>(),
           py::arg("paths"), py::arg("workers") = 0, py::arg("named") = py::none(),
           py::arg("read_ahead") = kReadAheadBytes)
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
