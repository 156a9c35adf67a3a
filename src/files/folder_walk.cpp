#include "files/folder_walk.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace velt::files {
namespace {

namespace fs = std::filesystem;

// A folder to list, with the folders (canonical paths) on the way down to
// it, which a link inside it must not lead back to.
struct PendingFolder {
  fs::path path;
  std::vector<std::string> ancestors;
  bool viaLink = false;
};

const char* passOverReason(fs::file_type type) {
  switch (type) {
    case fs::file_type::fifo: return "FIFO";
    case fs::file_type::socket: return "socket";
    case fs::file_type::block:
    case fs::file_type::character: return "device";
    default: return nullptr;
  }
}

// The entry's own type (a link's, not its target's), from what the listing
// told where it did: a path too long for the system to stat still lists.
fs::file_type ownType(const fs::directory_entry& entry, std::error_code& ec) {
  if (entry.is_symlink(ec)) return fs::file_type::symlink;
  if (ec) return fs::file_type::none;
  if (entry.is_directory(ec)) return fs::file_type::directory;
  if (!ec && entry.is_regular_file(ec)) return fs::file_type::regular;
  if (!ec && entry.is_fifo(ec)) return fs::file_type::fifo;
  if (!ec && entry.is_socket(ec)) return fs::file_type::socket;
  if (!ec && entry.is_block_file(ec)) return fs::file_type::block;
  if (!ec && entry.is_character_file(ec)) return fs::file_type::character;
  return ec ? fs::file_type::none : fs::file_type::unknown;
}

class Walker {
 public:
  explicit Walker(Walk& walk) : walk_(walk) {}

  void walkFolder(const fs::path& top) {
    std::vector<PendingFolder> pending;
    pending.push_back({top, {}, false});
    std::vector<std::string> found;
    // Folders reached through links wait until the tree's own folders are
    // walked, so that a folder is listed under its own path whatever order
    // the system lists entries in.
    std::vector<PendingFolder> linked;
    while (!pending.empty() || !linked.empty()) {
      std::vector<PendingFolder>& from = pending.empty() ? linked : pending;
      PendingFolder folder = std::move(from.back());
      from.pop_back();
      list(folder, found, pending, linked);
    }
    std::sort(found.begin(), found.end());
    for (std::string& path : found) walk_.files.push_back({std::move(path), false});
  }

 private:
  void problem(WalkProblem::Kind kind, const fs::path& path, std::string message) {
    walk_.problems.push_back({kind, path.string(), std::move(message)});
  }

  // Lists one folder: its files go to found, its subfolders to pending.
  void list(const PendingFolder& folder, std::vector<std::string>& found,
            std::vector<PendingFolder>& pending, std::vector<PendingFolder>& linked) {
    // A folder reached a second time (through a link) is not listed again.
    std::error_code here;
    const std::string canonical = fs::canonical(folder.path, here).string();
    if (!here && !walked_.insert(canonical).second) {
      if (folder.viaLink) walk_.passedOver.push_back({folder.path.string(), "folder walked already"});
      return;
    }
    std::error_code ec;
    fs::directory_iterator it(folder.path, ec);
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    if (ec) {
      problem(WalkProblem::Kind::kFolder, folder.path, "cannot read the folder: " + ec.message());
      return;
    }
    std::vector<std::string> ancestors = folder.ancestors;
    if (!here) ancestors.push_back(canonical);
    for (const fs::directory_entry& entry : entries) {
      std::error_code kindError;
      fs::file_type type = ownType(entry, kindError);
      if (kindError) {
        // Gone since the listing: nothing to say.
        if (kindError != std::errc::no_such_file_or_directory)
          problem(WalkProblem::Kind::kEntry, entry.path(),
                  "cannot tell what it is: " + kindError.message());
        continue;
      }
      const bool link = type == fs::file_type::symlink;
      if (link) {
        const fs::file_status target = entry.status(kindError);
        if (kindError || target.type() == fs::file_type::not_found) {
          std::error_code readError;
          const fs::path to = fs::read_symlink(entry.path(), readError);
          if (kindError == std::errc::too_many_symbolic_link_levels)
            problem(WalkProblem::Kind::kEntry, entry.path(), "a loop of links, not followed");
          else
            problem(WalkProblem::Kind::kEntry, entry.path(),
                    "a dangling link (to '" + to.string() + "')");
          continue;
        }
        type = target.type();
      }
      if (type == fs::file_type::regular) {
        found.push_back(entry.path().string());
      } else if (type == fs::file_type::directory) {
        if (link && !followable(entry.path(), ancestors)) continue;
        (link ? linked : pending).push_back({entry.path(), ancestors, link});
      } else if (const char* why = passOverReason(type)) {
        walk_.passedOver.push_back({entry.path().string(), why});
      } else {
        problem(WalkProblem::Kind::kEntry, entry.path(), "cannot tell what it is");
      }
    }
  }

  // Whether the folder a link leads to is walked: not when it is on the
  // way down (a loop, named).
  bool followable(const fs::path& link, const std::vector<std::string>& ancestors) {
    std::error_code ec;
    const std::string target = fs::canonical(link, ec).string();
    if (ec) {
      problem(WalkProblem::Kind::kEntry, link, "cannot follow the link: " + ec.message());
      return false;
    }
    if (std::find(ancestors.begin(), ancestors.end(), target) != ancestors.end()) {
      problem(WalkProblem::Kind::kEntry, link,
              "a link back to '" + target + "', a folder it lies in (a loop), not followed");
      return false;
    }
    return true;
  }

  Walk& walk_;
  std::set<std::string> walked_;  // canonical paths of the folders walked
};

}  // namespace

Walk walkInputs(const std::vector<std::string>& inputs) {
  Walk walk;
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (input == "-" || !fs::is_directory(input, ec)) {
      walk.files.push_back({input, true});
      continue;
    }
    Walker(walk).walkFolder(fs::path(input));
  }
  return walk;
}

}  // namespace velt::files
