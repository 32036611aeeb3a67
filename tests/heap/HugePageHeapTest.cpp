// The program's heap: the allocator it links reads the program's options, and where the system
// offers huge pages on request, small blocks (a long offset's records and segments) lie in them.
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <jemalloc/jemalloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Option(const char* name) {
    const char* value = nullptr;
    std::size_t size = sizeof value;
    if (mallctl(name, &value, &size, nullptr, 0) != 0 || value == nullptr) {
        return "(unread)";
    }
    return value;
}

// What the kernel does with huge pages: its setting, the chosen one in brackets; "none" where
// it has no such setting (a container without it, a kernel without huge pages).
std::string HugePagePolicy() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(in, line);
    const auto open = line.find('[');
    const auto close = line.find(']');
    return open == std::string::npos || close == std::string::npos
               ? "none"
               : line.substr(open + 1, close - open - 1);
}

// The flags of the mapping that holds Address, as /proc/self/smaps names them ("hg": huge pages
// asked for); empty when no mapping holds it.
std::string FlagsOfMappingAt(const void* Address) {
    const auto at = reinterpret_cast<std::uintptr_t>(Address);
    std::ifstream in("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("VmFlags:")) {
            if (inside) {
                return line.substr(8);
            }
            continue;
        }
        const auto dash = line.find('-');
        const auto space = line.find(' ');
        if (dash == std::string::npos || space == std::string::npos || dash > space ||
            line.find(':') < dash) {
            continue; // a field line of the mapping
        }
        const auto from = std::stoull(line.substr(0, dash), nullptr, 16);
        const auto to = std::stoull(line.substr(dash + 1, space - dash - 1), nullptr, 16);
        inside = from <= at && at < to;
    }
    return {};
}

TEST(HugePageHeap, AllocatorTakesTheProgramsOptions) {
    // Where the system gives no huge pages the allocator may set the option aside.
    if (const std::string policy = HugePagePolicy(); policy != "madvise" && policy != "always") {
        GTEST_SKIP() << "the system's huge pages: " << policy;
    }
    EXPECT_EQ(Option("opt.thp"), "always");
}

TEST(HugePageHeap, SmallBlocksAreInMemoryAskedForInHugePages) {
    // Asked for only where the system gives huge pages on request; with "always" it gives them
    // unasked, with "never" not at all.
    if (HugePagePolicy() != "madvise") {
        GTEST_SKIP() << "the system's huge pages: " << HugePagePolicy();
    }
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int k = 0; k < 200'000; ++k) { // 64 MB in blocks of a prepared segment's size
        blocks.push_back(std::make_unique<char[]>(320));
        blocks.back()[0] = static_cast<char>(k);
    }
    for (const std::size_t k : {std::size_t{0}, blocks.size() / 2, blocks.size() - 1}) {
        EXPECT_NE(FlagsOfMappingAt(blocks[k].get()).find(" hg"), std::string::npos) << k;
    }
}

} // namespace
