// A sequence that grows by chunks instead of moving into ever larger blocks.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// Elements under their indexes in chunks of 2^Bits: growing never moves what is held, so it
// neither copies the sequence nor frees a large block (which makes the allocator sweep all the
// small blocks freed before it), and an element's memory is first written when the element is
// made. It only grows.
template <class T, unsigned Bits>
class TChunked {
public:
    TChunked() = default;
    TChunked(const TChunked&) = delete;
    TChunked& operator=(const TChunked&) = delete;
    TChunked(TChunked&& o) noexcept
        : Chunks(std::exchange(o.Chunks, {})), Size(std::exchange(o.Size, 0)) {}
    TChunked& operator=(TChunked&& o) noexcept {
        std::swap(Chunks, o.Chunks);
        std::swap(Size, o.Size);
        return *this;
    }
    ~TChunked() {
        for (std::size_t k = 0; k < Size; ++k) {
            std::destroy_at(&(*this)[k]);
        }
        std::allocator<T> a;
        for (std::size_t c = 0; c < Chunks.size(); ++c) {
            a.deallocate(Chunks[c], Chunk);
        }
    }

    std::size_t size() const { return Size; }
    bool empty() const { return Size == 0; }

    T& operator[](std::size_t k) { return *At(k); }
    const T& operator[](std::size_t k) const { return *At(k); }
    T& back() { return *At(Size - 1); }

    // A new element at the end, made of Args.
    template <class... A>
    T& emplace_back(A&&... Args) {
        if (Size == Chunks.size() << Bits) {
            if (Chunks.size() == Chunks.capacity()) {
                Chunks.reserve(2 * Chunks.size() + 1); // before the chunk, which it would leak
            }
            Chunks.push_back(std::allocator<T>().allocate(Chunk));
        }
        T* e = std::construct_at(At(Size), std::forward<A>(Args)...);
        ++Size;
        return *e;
    }
    void push_back(const T& v) { emplace_back(v); }

    // Grows to n elements, the new ones as T() makes them; never shrinks.
    void resize(std::size_t n) {
        while (Size < n) {
            emplace_back();
        }
    }

private:
    static constexpr std::size_t Chunk = std::size_t{1} << Bits;

    T* At(std::size_t k) const { return Chunks[k >> Bits] + (k & (Chunk - 1)); }

    std::vector<T*> Chunks;
    std::size_t Size = 0;
};
