#include "scan.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "certificate_document.h"
#include "certificate_files.h"
#include "runtime/asn1_errors.h"

namespace py = pybind11;
namespace fs = std::filesystem;

namespace velt_python {
namespace {

// How many files the workers may finish ahead of the one Python takes next:
// bounds the memory of documents waiting for their turn.
constexpr size_t kFilesAheadPerWorker = 16;

struct ScanFile {
  std::string path;
  bool named = false;  // given by the caller, not found in a folder
};

// The files under the inputs: named files as they are, folders walked
// recursively (their regular files, in name order; links to folders are not
// followed, so a loop cannot trap the walk), as `velt scan` walks them.
std::vector<ScanFile> collectFiles(const std::vector<std::string>& inputs,
                                   std::vector<std::string>& walkErrors) {
  std::vector<ScanFile> files;
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (!fs::is_directory(input, ec)) {
      files.push_back({input, true});
      continue;
    }
    std::vector<std::string> found;
    fs::recursive_directory_iterator it(input, fs::directory_options::skip_permission_denied, ec);
    const fs::recursive_directory_iterator end;
    while (!ec && it != end) {
      std::error_code typeError;
      if (it->is_regular_file(typeError)) found.push_back(it->path().string());
      it.increment(ec);
    }
    if (ec) walkErrors.push_back(input + ": cannot walk the folder: " + ec.message());
    std::sort(found.begin(), found.end());
    for (std::string& path : found) files.push_back({std::move(path), false});
  }
  return files;
}

bool readFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = ec ? ec.message() : "not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) {
    error = "cannot read";
    return false;
  }
  out.resize(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
    error = "cannot read";
    return false;
  }
  return true;
}

void beginEntry(velt::inspect::JsonWriter& json, const std::string& file, int index,
                const char* status) {
  json.beginObject();
  json.key("file").string(file);
  json.key("index").number(int64_t{index});
  json.key("status").string(status);
}

void writeRejection(velt::inspect::JsonWriter& json, const std::string& file, int index,
                    const velt::inspect::DecodeError& error) {
  beginEntry(json, file, index, "rejected");
  json.key("error");
  velt::inspect::writeDecodeError(json, error);
  json.endObject();
}

// The documents of one file, each a JSON object, into json (an open array).
void scanFile(const ScanFile& file, velt::inspect::JsonWriter& json) {
  std::vector<uint8_t> data;
  std::string ioError;
  if (!readFile(file.path, data, ioError)) {
    velt::inspect::DecodeError error;
    error.code = velt::kCertUndecodable;
    error.message = "cannot read the file: " + ioError;
    writeRejection(json, file.path, 0, error);
    return;
  }
  const FileCertificates found = findCertificates(data);
  if (found.kind == ContentKind::kEmpty || found.kind == ContentKind::kPemWithoutCertificates ||
      (found.kind == ContentKind::kUnknown && !file.named)) {
    // Folders hold other files too; only named inputs must be certificates.
    if (!file.named) return;
    velt::inspect::DecodeError error;
    error.code = velt::kCertUndecodable;
    error.message = found.kind == ContentKind::kEmpty ? "empty, no certificate in it"
                                                      : "no CERTIFICATE block in it";
    writeRejection(json, file.path, 0, error);
    return;
  }
  for (const CertificateItem& item : found.items) {
    if (item.pemStatus != 0) {
      velt::inspect::DecodeError error;
      error.code = item.pemStatus;
      error.message = pemStatusMessage(item.pemStatus);
      writeRejection(json, file.path, item.index, error);
      continue;
    }
    velt::inspect::Certificate certificate;
    velt::inspect::DecodeError error;
    if (inspectDer(item.der.data(), item.der.size(), certificate, error) != 0) {
      writeRejection(json, file.path, item.index, error);
      continue;
    }
    beginEntry(json, file.path, item.index, "parsed");
    writeDocumentMembers(json, certificate);
    json.endObject();
  }
}

class Scan {
 public:
  // inputs are walked as the tool walks them; with named given, inputs are
  // files already collected (collect_files), each named or found in a folder.
  Scan(std::vector<std::string> inputs, unsigned workers, std::optional<std::vector<bool>> named) {
    if (named) {
      if (named->size() != inputs.size()) throw py::value_error("named needs one flag per path");
      for (size_t i = 0; i < inputs.size(); ++i) files_.push_back({inputs[i], (*named)[i]});
    } else {
      py::gil_scoped_release unlocked;
      files_ = collectFiles(inputs, walkErrors_);
    }
    results_.resize(files_.size());
    ready_.assign(files_.size(), 0);
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    workers = static_cast<unsigned>(std::min<size_t>(workers, std::max<size_t>(1, files_.size())));
    window_ = static_cast<size_t>(workers) * kFilesAheadPerWorker;
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
  }

  ~Scan() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    workerSignal_.notify_all();
    py::gil_scoped_release unlocked;
    for (std::thread& t : threads_) t.join();
  }

  Scan(const Scan&) = delete;
  Scan& operator=(const Scan&) = delete;

  // The documents of the next files that are done, in file order, as one
  // JSON array text; StopIteration after the last.
  py::str next() {
    std::string batch;
    {
      py::gil_scoped_release unlocked;
      std::unique_lock<std::mutex> lock(mutex_);
      resultSignal_.wait(lock, [this] { return front_ >= files_.size() || ready_[front_]; });
      if (front_ >= files_.size()) {
        lock.unlock();
        batch.clear();
      } else {
        batch.push_back('[');
        bool first = true;
        while (front_ < files_.size() && ready_[front_]) {
          std::string& text = results_[front_];
          if (!text.empty()) {
            if (!first) batch.push_back(',');
            batch.append(text);
            first = false;
          }
          std::string().swap(text);
          ++front_;
        }
        batch.push_back(']');
        lock.unlock();
        workerSignal_.notify_all();
      }
    }
    if (batch.empty()) throw py::stop_iteration();
    auto text = py::reinterpret_steal<py::str>(
        PyUnicode_DecodeUTF8(batch.data(), static_cast<Py_ssize_t>(batch.size()), "replace"));
    if (!text) throw py::error_already_set();
    return text;
  }

  size_t fileCount() const { return files_.size(); }
  const std::vector<std::string>& walkErrors() const { return walkErrors_; }

 private:
  void work() {
    for (;;) {
      size_t i;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        workerSignal_.wait(lock, [this] {
          return stopping_ || next_ >= files_.size() || next_ < front_ + window_;
        });
        if (stopping_ || next_ >= files_.size()) return;
        i = next_++;
      }
      velt::inspect::JsonWriter json;
      try {
        json.beginArray();
        scanFile(files_[i], json);
        json.endArray();
      } catch (const std::bad_alloc&) {
        json = velt::inspect::JsonWriter();
        json.beginArray();
        velt::inspect::DecodeError error;
        error.code = velt::kOutOfMemory;
        error.message = "memory exhausted";
        writeRejection(json, files_[i].path, 0, error);
        json.endArray();
      }
      // The array's brackets come off: the batch joins the files' documents.
      const std::string& text = json.text();
      std::string documents = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        results_[i] = std::move(documents);
        ready_[i] = 1;
      }
      resultSignal_.notify_all();
    }
  }

  std::vector<ScanFile> files_;
  std::vector<std::string> walkErrors_;
  std::vector<std::string> results_;
  std::vector<char> ready_;
  size_t window_ = 0;
  size_t next_ = 0;   // the next file a worker takes
  size_t front_ = 0;  // the next file Python takes
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable workerSignal_;
  std::condition_variable resultSignal_;
  std::vector<std::thread> threads_;
};

// ([(path, named)], walk errors): the files a scan of inputs reads.
py::tuple collect(const std::vector<std::string>& inputs) {
  std::vector<ScanFile> files;
  std::vector<std::string> errors;
  {
    py::gil_scoped_release unlocked;
    files = collectFiles(inputs, errors);
  }
  py::list out;
  for (const ScanFile& f : files) out.append(py::make_tuple(f.path, f.named));
  return py::make_tuple(out, errors);
}

}  // namespace

void defineScan(py::module_& m) {
  m.def("collect_files", &collect, py::arg("paths"),
        "The files a scan of paths reads, in its order: ([(path, named)], walk errors).");
  py::class_<Scan>(m, "Scan",
                   "A running scan of files and folders; iterating gives JSON array texts of "
                   "the next files' documents, in file order.")
      .def(py::init<std::vector<std::string>, unsigned, std::optional<std::vector<bool>>>(),
           py::arg("paths"), py::arg("workers") = 0, py::arg("named") = py::none())
      .def("__iter__", [](py::object self) { return self; })
      .def("__next__", &Scan::next)
      .def_property_readonly("file_count", &Scan::fileCount)
      .def_property_readonly("walk_errors", &Scan::walkErrors);
}

}  // namespace velt_python
