#include "platform/SafeFile.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

WriteResult Fail(WriteFailure f, const fs::path& temp, std::string msg) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return {f, std::move(msg)};
}

// A rename is atomic on one file system; across file systems the temporary file is copied.
bool ReplaceTarget(const fs::path& temp, const fs::path& target, std::error_code& ec) {
    fs::rename(temp, target, ec);
    if (!ec) {
        return true;
    }
    ec.clear();
    fs::copy_file(temp, target, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

} // namespace

WriteResult WriteFileViaTemp(const fs::path& target, std::string_view contents,
                             const fs::path& tempDir) {
    const fs::path dir = tempDir.empty() ? target.parent_path() : tempDir;
    const fs::path temp = dir / TempFileName;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return Fail(WriteFailure::TempNotWritten, temp, "cannot create " + temp.string());
        }
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.close();
        if (!out) {
            return Fail(WriteFailure::TempNotWritten, temp, "cannot write " + temp.string());
        }
    }
    std::error_code ec;
    const fs::path targetDir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const fs::space_info space = fs::space(targetDir, ec);
    if (ec) {
        return Fail(WriteFailure::NotReplaced, temp, ec.message());
    }
    std::uintmax_t oldSize = 0;
    if (fs::exists(target, ec)) {
        oldSize = fs::file_size(target, ec);
    }
    // The old file's space comes back when it is replaced.
    if (space.available + oldSize < contents.size()) {
        return Fail(WriteFailure::NoSpace, temp, "not enough free space for " + target.string());
    }
    if (!ReplaceTarget(temp, target, ec)) {
        return Fail(WriteFailure::NotReplaced, temp, ec.message());
    }
    std::error_code ignored;
    fs::remove(temp, ignored);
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
