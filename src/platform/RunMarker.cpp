#include "platform/RunMarker.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

TRunMarker::~TRunMarker() {
    if (Fd >= 0) {
        ::close(Fd);
    }
}

bool TRunMarker::Take(const fs::path& File) {
    Release();
    std::error_code ec;
    const bool there = fs::exists(File, ec);
    Fd = ::open(File.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (Fd < 0) {
        return false;
    }
    // The system drops the lock whatever ends the holder, so a lock that can be had means no
    // running program holds the marker.
    int locked = 0;
    while ((locked = ::flock(Fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        ::close(Fd);
        Fd = -1;
        return false;
    }
    Left = there;
    Held = File;
    return true;
}

void TRunMarker::Release() {
    if (Fd < 0) {
        return;
    }
    // Removed while still held: a program starting meanwhile cannot take it as left behind.
    std::error_code ignored;
    fs::remove(Held, ignored);
    ::close(Fd);
    Fd = -1;
    Left = false;
    Held.clear();
}
