#include "platform/SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string SystemReason(const std::string& what, const fs::path& p) {
    return what + " " + p.string() + ": " + std::generic_category().message(errno);
}

// A descriptor closed when it goes out of scope.
class TDescriptor {
public:
    explicit TDescriptor(int fd) : Fd(fd) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() {
        if (Fd >= 0) {
            ::close(Fd);
        }
    }
    int Get() const { return Fd; }
    // Closes now, for the error a close can report (a delayed write that failed).
    bool Close() {
        const int fd = Fd;
        Fd = -1;
        return ::close(fd) == 0;
    }

private:
    int Fd;
};

// Every instance started from one program folder writes the same "TEMP.$$$" there: while one
// writes and renames it, another must not truncate it, or one drawing's file would get the
// other's text. A lock on the folder itself keeps them apart.
class TFolderLock {
public:
    explicit TFolderLock(const fs::path& dir)
        : Folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (Folder.Get() >= 0) {
            while (::flock(Folder.Get(), LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }

private:
    TDescriptor Folder; // closing it drops the lock
};

// Writes contents to a new file and forces it to the disk before it is renamed over the target:
// a crash right after the rename must find the new file whole, not an empty one.
bool WriteDurably(const fs::path& p, std::string_view contents, std::string& why) {
    TDescriptor out(::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (out.Get() < 0) {
        why = SystemReason("cannot create", p);
        return false;
    }
    while (!contents.empty()) {
        const ssize_t n = ::write(out.Get(), contents.data(), contents.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            why = SystemReason("cannot write", p);
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(out.Get()) != 0 || !out.Close()) {
        why = SystemReason("cannot write", p);
        return false;
    }
    return true;
}

// A rename is kept over a crash only once its folder is on the disk too.
void SyncFolder(const fs::path& dir) {
    const TDescriptor d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.Get() >= 0) {
        ::fsync(d.Get());
    }
}

bool SameFileSystem(const fs::path& a, const fs::path& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

// Removes the temporary file, and nothing else that may stand under its name.
void RemoveTemp(const fs::path& temp) {
    std::error_code ignored;
    if (fs::is_regular_file(temp, ignored)) {
        fs::remove(temp, ignored);
    }
}

WriteResult Fail(WriteFailure f, const fs::path& temp, std::string msg) {
    RemoveTemp(temp);
    return {f, std::move(msg)};
}

// The target is only ever replaced by a rename, so that it is the old file or the new one
// whole, whatever stops the program: the temporary file (viaTemp) or, across file systems, the
// text written beside the target first (the old file may also be hard-linked from a backup,
// which must keep the old text).
bool ReplaceTarget(const fs::path& temp, const fs::path& target, const fs::path& targetDir,
                   bool viaTemp, std::string_view contents, std::string& why) {
    std::error_code ec;
    if (viaTemp) {
        fs::rename(temp, target, ec);
        if (ec) {
            why = ec.message();
            return false;
        }
        return true;
    }
    // Named by the process, not the target: a name at the length limit leaves no room for more.
    const fs::path beside = targetDir / ("." + std::to_string(::getpid()) + ".$$$");
    if (!WriteDurably(beside, contents, why)) {
        fs::remove(beside, ec);
        return false;
    }
    fs::rename(beside, target, ec);
    if (ec) {
        why = ec.message();
        std::error_code ignored;
        fs::remove(beside, ignored);
        return false;
    }
    return true;
}

// A file reached through a symbolic link is written where the link points, so that the link
// stays a link (a drawing kept in one place and linked from a job folder).
fs::path ThroughLinks(fs::path p) {
    constexpr int MaxLinks = 40; // the system's own limit on a chain of links
    std::error_code ec;
    for (int i = 0; i < MaxLinks && fs::is_symlink(p, ec); ++i) {
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) {
            break;
        }
        p = to.is_absolute() ? to : (p.parent_path() / to).lexically_normal();
    }
    return p;
}

// A rename into a writable folder would replace a file the user made read-only: it is refused
// as a read-only folder is. A file without any write permission counts as read-only even for a
// user the system lets write anything.
bool IsReadOnlyFile(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(p.c_str(), W_OK) != 0;
}

} // namespace

WriteResult WriteFileViaTemp(const fs::path& named, std::string_view contents,
                             const fs::path& tempDir) {
    const fs::path target = ThroughLinks(named);
    if (IsReadOnlyFile(target)) {
        return {WriteFailure::NotReplaced, "read-only file " + target.string()};
    }
    const fs::path dir = tempDir.empty() ? target.parent_path() : tempDir;
    const fs::path temp = dir / TempFileName;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return {WriteFailure::TempNotWritten, "no folder " + dir.string()};
    }
    const TFolderLock lock(dir);
    const fs::path targetDir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string why;
    // Across file systems the text is written beside the target alone, a temporary file here
    // could only be written again there; and a program folder whose disk is full or read-only
    // must not keep a drawing from being saved anywhere.
    const bool viaTemp = SameFileSystem(dir, targetDir) && WriteDurably(temp, contents, why);
    if (!viaTemp) {
        RemoveTemp(temp);
    }
    const fs::space_info space = fs::space(targetDir, ec);
    if (ec) {
        return Fail(WriteFailure::NotReplaced, temp, ec.message());
    }
    std::uintmax_t oldSize = 0;
    // The old file's space comes back when the temporary file is renamed over it; on another
    // file system the new text stands beside the old until then.
    if (viaTemp && fs::exists(target, ec)) {
        oldSize = fs::file_size(target, ec);
    }
    if (space.available + oldSize < contents.size()) {
        return Fail(WriteFailure::NoSpace, temp, "not enough free space for " + target.string());
    }
    if (!ReplaceTarget(temp, target, targetDir, viaTemp, contents, why)) {
        return Fail(WriteFailure::NotReplaced, temp, why);
    }
    SyncFolder(targetDir);
    RemoveTemp(temp);
    return {};
}

bool ReadWholeFile(const fs::path& file, std::string& contents) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    // In blocks: the drawing files run to tens of megabytes.
    contents.clear();
    constexpr std::size_t Block = 1 << 20;
    for (;;) {
        const std::size_t had = contents.size();
        contents.resize(had + Block);
        in.read(contents.data() + had, static_cast<std::streamsize>(Block));
        contents.resize(had + static_cast<std::size_t>(in.gcount()));
        if (!in) {
            break;
        }
    }
    return !in.bad();
}
