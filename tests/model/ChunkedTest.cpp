#include "model/Chunked.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Grown one element at a time across several chunk boundaries, every element keeps its value
// and its address; resize makes the new ones as T() does; a move takes the elements along.
TEST(ChunkedTest, ElementsKeepTheirValuesAndPlacesAsItGrows) {
    for (const std::size_t n : {0UL, 1UL, 3UL, 4UL, 5UL, 12UL, 13UL, 100UL, 1000UL}) {
        TChunked<std::size_t, 2> c; // chunks of 4 elements
        std::vector<const std::size_t*> at;
        for (std::size_t k = 0; k < n; ++k) {
            at.push_back(&c.emplace_back(3 * k + 1));
        }
        c.resize(n + 7);
        ASSERT_EQ(c.size(), n + 7);
        for (std::size_t k = 0; k < n; ++k) {
            ASSERT_EQ(c[k], 3 * k + 1) << n << " " << k;
            ASSERT_EQ(&c[k], at[k]) << n << " " << k;
        }
        for (std::size_t k = n; k < n + 7; ++k) {
            ASSERT_EQ(c[k], 0U) << n << " " << k;
        }
        const TChunked<std::size_t, 2> moved(std::move(c));
        EXPECT_TRUE(c.empty());
        ASSERT_EQ(moved.size(), n + 7);
        for (std::size_t k = 0; k < n; ++k) {
            ASSERT_EQ(&moved[k], at[k]);
        }
    }
}

// Elements that own memory are destroyed with it (the sanitizer build finds a leak otherwise),
// and moved-in values stay whole.
TEST(ChunkedTest, OwningElementsAreMovedInAndDestroyed) {
    TChunked<std::unique_ptr<int>, 1> c;
    for (int k = 0; k < 50; ++k) {
        c.emplace_back(std::make_unique<int>(k));
    }
    for (int k = 0; k < 50; ++k) {
        ASSERT_TRUE(c[static_cast<std::size_t>(k)]);
        EXPECT_EQ(*c[static_cast<std::size_t>(k)], k);
    }
    EXPECT_EQ(*c.back(), 49);
}

} // namespace
