// The toolbar's pictures: every image file the icon sets name is shipped in data/Img and can be
// read (a missing one would leave its button blank).
#include "mainwin/IconBar.h"

#include <QImage>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::filesystem::path ShippedPictures =
    std::filesystem::path(LUMENARCH_SOURCE_DIR) / "data" / "Img";

bool Readable(const std::string& file) {
    return !QImage(QString::fromStdString((ShippedPictures / file).string())).isNull();
}

TEST(ShippedPicturesTest, EveryToolbarPictureIsShipped) {
    for (const TIconSet& set : IconSets()) {
        EXPECT_TRUE(Readable(IconFileName(set.Word))) << IconFileName(set.Word);
        for (const TIconItem& item : set.Items) {
            const std::string file = IconFileName(std::string(set.ItemWord) + item.Word);
            EXPECT_TRUE(Readable(file)) << file;
        }
    }
}

} // namespace
