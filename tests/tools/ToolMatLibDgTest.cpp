// The library dialog's pages: what each stores from its controls, the checks that keep a record
// whole, the tool type's hold on the fields, the helix coupling and the unit buttons.
#include "tools/ToolMatLibDg.h"

#include "mainwin/Texts.h"
#include "model/Global.h"
#include "support/Fixture.h"
#include "support/ModalAnswer.h"
#include "support/Pictures.h"
#include "tools/ToolData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class ToolMatLibDgTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        Dialog = std::make_unique<TToolMatLibDialog>(nullptr);
        // Showing makes the working copies and fills the tree and the lists.
        Dialog->show();
    }
    void TearDown() override {
        Dialog.reset();
        LumenarchTest::TearDown();
    }

    template <typename T>
    T& Ctl(const char* name) {
        return FormChild<T>(*Dialog, name);
    }
    void Set(const char* edit, const char* text) { Ctl<QLineEdit>(edit).setText(text); }
    QString Text(const char* edit) { return Ctl<QLineEdit>(edit).text(); }
    // The node of the tree path of child indices.
    void Select(std::initializer_list<int> path) {
        auto& tree = Ctl<QTreeWidget>("TrVLibList");
        QTreeWidgetItem* item = nullptr;
        for (int i : path) {
            item = item == nullptr ? tree.topLevelItem(i) : item->child(i);
        }
        tree.setCurrentItem(item);
    }
    TMaterial& LibMat(int t, int m) {
        return LibCopy[static_cast<std::size_t>(t)].Material[static_cast<std::size_t>(m)];
    }

    std::unique_ptr<TToolMatLibDialog> Dialog;
};

// "Ze zdola nahoru" went into SpiralDownStep unchanged, while the tool dialog and the program
// writers take a set SpiralDownStep as a downward helix.
TEST_F(ToolMatLibDgTest, UpwardHelixIsTheOppositeOfADownwardOne) {
    for (const bool down : {true, false}) {
        SCOPED_TRACE(down);
        LibMat(0, 0).Zapich[pkPoint].SpiralDownStep = down;
        Dialog->PlunToEdit(0, 0, lvToolMat, pkPoint);
        auto& upward = Ctl<QCheckBox>("ChBoxToolSpiralupward");
        EXPECT_EQ(upward.isChecked(), !down);
        upward.setChecked(down);
        ASSERT_TRUE(Dialog->EditToPlunTmp(pkPoint));
        Dialog->PlunTmpToMaterial(0, 0, lvToolMat);
        EXPECT_EQ(LibMat(0, 0).Zapich[pkPoint].SpiralDownStep, !down);
    }
}

TEST_F(ToolMatLibDgTest, CuttingDataPageRoundsAndStoresFieldsTheTypeDisablesAsZero) {
    Glob.MillToolType[0].TechEnaFz = false;
    Dialog->TechToEdit(0, 0, lvToolMat);
    Set("EditToolVc", "120,6");
    Set("EditToolN", "12000.5");
    Set("EditToolFz", "7");
    Ctl<QRadioButton>("RBtnToolConvMill").setChecked(true);
    ASSERT_TRUE(Dialog->EditToTech(0, 0, lvToolMat));
    const TToolTech& t = LibMat(0, 0).Tech;
    EXPECT_EQ(t.Vc, 121);
    EXPECT_EQ(t.N, 12000); // half to even
    EXPECT_EQ(t.Fz, 0);
    EXPECT_EQ(t.Method, 2);

    // A material of the list has every field, whatever the last tool's type disabled.
    MatCopy[0].Tech.Fz = 0.5L;
    Dialog->TechToEdit(-1, 0, lvMatTool);
    EXPECT_TRUE(Ctl<QLineEdit>("EditToolFz").isEnabled());
    ASSERT_TRUE(Dialog->EditToTech(-1, 0, lvMatTool));
    EXPECT_EQ(MatCopy[0].Tech.Fz, 0.5L);
}

TEST_F(ToolMatLibDgTest, AWrongNumberChangesNothingAndNamesTheField) {
    struct TCase {
        const char* Edit;
        const char* Text;
        std::string Message;
    };
    const TCase cases[] = {
        {"EditToolAe", "abc", Msg[97] + "Ae - Boční zatížení"},
        {"EditToolMaxSpindlePower", "1e99", Msg[97] + "Max zatížení vřetene (W)"},
        {"EditToolN", "99999999999", Msg[97] + "n - otáčky nástroje (ot/min)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Edit);
        const TToolTech before = LibMat(0, 0).Tech;
        Dialog->TechToEdit(0, 0, lvToolMat);
        Set("EditToolVc", "55");
        Set(c.Edit, c.Text);
        Ui.Messages.clear();
        EXPECT_FALSE(Dialog->EditToTech(0, 0, lvToolMat));
        EXPECT_EQ(LibMat(0, 0).Tech, before);
        ASSERT_EQ(Ui.Messages.size(), 1U);
        EXPECT_EQ(Ui.Messages[0], c.Message);
    }
    // The tool numbers are named by their messages.
    Dialog->ToolGeoToEdit(0);
    Set("EditToolTnum", "T1");
    Ui.Messages.clear();
    EXPECT_FALSE(Dialog->EditToToolGeo(0));
    ASSERT_EQ(Ui.Messages.size(), 1U);
    EXPECT_EQ(Ui.Messages[0], Msg[97] + Msg[98]);
}

TEST_F(ToolMatLibDgTest, ToolTypeDisablesGeometryAndWritesItsFixedValues) {
    TToolType& tt = Glob.MillToolType[3];
    tt.GeoEnaR = false;
    tt.GeoValR = 0.5L;
    tt.GeoValU = -1;
    tt.GeoValV = -2;
    Dialog->ToolGeoToEdit(0);
    Set("EditToolU", "30");
    Dialog->SetToolType(3);
    EXPECT_FALSE(Ctl<QLineEdit>("EditToolR").isEnabled());
    EXPECT_FALSE(Ctl<QLabel>("LabToolR").isEnabled());
    EXPECT_EQ(Text("EditToolR"), "0.5");
    EXPECT_EQ(Text("EditToolU"), "30");
    EXPECT_EQ(Text("EditToolV"), "---");
    // The disabled field is stored as 0; "---" in an enabled field is a wrong number.
    Ctl<QComboBox>("CboxToolTType").setCurrentIndex(3);
    Set("EditToolV", "4");
    Set("EditToolPocetBritu", "3,5");
    ASSERT_TRUE(Dialog->EditToToolGeo(0));
    const TTool& t = LibCopy[0].Tool;
    EXPECT_EQ(t.ToolType, 3);
    EXPECT_EQ(t.Radius, 0);
    EXPECT_EQ(t.UhelSpicky, 30);
    EXPECT_EQ(t.PocetBritu, 4);
    // The type 6 names the cutting length as the greatest depth.
    Dialog->SetToolType(ThreadMillToolType);
    EXPECT_EQ(Ctl<QLabel>("LabToolBrit").text(), QString::fromUtf8("B =  Max. hloubka"));
}

TEST_F(ToolMatLibDgTest, OutputTimesAreStoredInWholeSecondsHalfToEven) {
    struct TCase {
        const char* Typed;
        Extended Stored;
    };
    const TCase cases[] = {{"1.5", 2}, {"2.5", 2}, {"2,6", 3}, {"0", 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        Dialog->OutsToEdit(0, 0, lvToolMat);
        Set("EditToolLaserTime", c.Typed);
        Set("EditToolOfukTime", c.Typed);
        ASSERT_TRUE(Dialog->EditToOuts(0, 0, lvToolMat));
        EXPECT_EQ(LibMat(0, 0).Vystup.LaserTime, c.Stored);
        EXPECT_EQ(LibMat(0, 0).Vystup.OfukTime, c.Stored);
    }
}

TEST_F(ToolMatLibDgTest, HelixDiametersFollowEachOther) {
    struct TCase {
        const char* Name;
        bool Percent;
        const char* D1;
        const char* D2;
    };
    // D2 = d + D1, or d + d * D1 / 100 with D1 in percent of the lower diameter d = 6.
    const TCase cases[] = {
        {"percent", true, "50", "9"},
        {"millimetres", false, "2", "8"},
    };
    Dialog->ToolGeoToEdit(0);
    Set("EditToolDSpodni", "6");
    Dialog->PlunToEdit(0, 0, lvToolMat, pkPoint);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Ctl<QPushButton>("SbtnToolSpiralRadUnits").setText(c.Percent ? "(%)" : "(mm)");
        Set("EditToolSpiralRad", c.D1);
        EXPECT_EQ(Text("EditToolHoleRad"), c.D2);
        Set("EditToolHoleRad", "");
        Set("EditToolHoleRad", c.D2);
        EXPECT_EQ(Text("EditToolSpiralRad"), c.D1);
    }
    // A hole no wider than the tool turns its label red and leaves D1.
    Set("EditToolHoleRad", "5");
    EXPECT_EQ(Text("EditToolSpiralRad"), "2");
    EXPECT_EQ(Ctl<QLabel>("LabToolHoleRad").palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST_F(ToolMatLibDgTest, AeUnitButtonConvertsWithTheSelectedToolsDiameter) {
    LibCopy[0].Tool.SpodniPrumer = 6;
    LibMat(0, 0).Tech.Ae = 3;
    LibMat(0, 0).Tech.AePercent = false;
    const auto plunges = LibMat(0, 0).Zapich;
    Select({0, 1, 0}); // "Řezné pod." of the first tool's material
    EXPECT_EQ(Text("EditToolAe"), "3");
    Ctl<QPushButton>("SBtnToolAeUnits").click();
    EXPECT_EQ(Text("EditToolAe"), "50");
    EXPECT_EQ(Ctl<QPushButton>("SBtnToolAeUnits").text(), "(%)");
    EXPECT_TRUE(LibMat(0, 0).Tech.AePercent);
    EXPECT_EQ(LibMat(0, 0).Zapich, plunges);

    // Without a diameter the switch to percent is refused.
    LibCopy[0].Tool.SpodniPrumer = 0;
    Ctl<QPushButton>("SBtnToolAeUnits").click();
    Ctl<QPushButton>("SBtnToolAeUnits").click();
    EXPECT_EQ(Ctl<QPushButton>("SBtnToolAeUnits").text(), "(mm)");
    EXPECT_EQ(Text("EditToolAe"), "0");
}

TEST_F(ToolMatLibDgTest, WrongNumberKeepsTheSelectionAndThePlungeTabStillChanges) {
    Select({0, 1, 0});
    Set("EditToolVc", "x");
    Select({0, 0}); // "Geometrie"
    ASSERT_EQ(Ui.Messages.size(), 1U);
    EXPECT_EQ(Ui.Messages[0], Msg[97] + "Vc - Řezná rychlost (m/min)");
    EXPECT_EQ(Ctl<QTreeWidget>("TrVLibList").currentItem()->text(0),
              QString::fromUtf8("Řezné pod."));

    Set("EditToolVc", "100");
    Select({0, 1, 1}); // "Zápich"
    const TToolPlunge before = LibMat(0, 0).Zapich[pkPoint];
    Set("EditToolRampAngle", "?");
    Ui.Messages.clear();
    Ctl<QTabBar>("TabControlToolPlunge").setCurrentIndex(pkCont);
    ASSERT_EQ(Ui.Messages.size(), 1U);
    EXPECT_EQ(Ui.Messages[0], Msg[97] + "A - Úhel rampy (°)");
    EXPECT_EQ(Ctl<QTabBar>("TabControlToolPlunge").currentIndex(), pkCont);
    Select({0, 0});
    EXPECT_EQ(LibMat(0, 0).Zapich[pkPoint], before);
}

// Every node shows the image of its kind, and the selected node its selected image, from the
// strip of sixteen-pixel images in the program folder; without the strip the tree has none.
TEST_F(ToolMatLibDgTest, NodesShowTheImagesOfTheirKind) {
    auto& tree = Ctl<QTreeWidget>("TrVLibList");
    // The fixture's program folder has no pictures.
    ASSERT_NE(tree.topLevelItem(0), nullptr);
    EXPECT_TRUE(tree.topLevelItem(0)->icon(0).isNull());
    CopyShippedPictures(ProgramDir);
    Dialog->hide();
    Dialog->show();

    // The first tool's material is the first of the list, so that the material view shows the
    // tool under it.
    LibMat(0, 0).MID = MatCopy[0].MID;
    const std::string tool = LibCopy[0].Tool.JmNastroje;
    const std::string material = MatCopy[0].Jmeno;
    struct TCase {
        int View;
        std::vector<int> Path; // child indexes from the root; negative ones count from the end
        std::string Caption;
        int Image;
        int SelImage;
    };
    const TCase cases[] = {
        {lvToolMat, {0}, tool, 2, 3},
        {lvToolMat, {0, 0}, "Geometrie", 4, 5},
        {lvToolMat, {0, 1}, "Mat.:" + LibMat(0, 0).Jmeno, 0, 1},
        {lvToolMat, {0, 1, 0}, "Řezné pod.", 6, 7},
        {lvToolMat, {0, 1, 1}, "Zápich", 8, 9},
        {lvToolMat, {0, 1, 2}, "Výstupy", 10, 11},
        {lvToolMat, {0, -2}, "[ Přidat materiál ]", 12, 12},
        {lvToolMat, {0, -1}, "[  Nový materiál  ]", 12, 12},
        {lvToolMat, {-1}, "[ Nový nástroj ]", 12, 12},
        {lvMatTool, {0}, material, 0, 1},
        {lvMatTool, {0, 0}, tool, 2, 3},
        {lvMatTool, {0, 0, 0}, "Geometrie", 4, 5},
        {lvMatTool, {0, 0, 1}, "Řezné pod.", 6, 7},
        {lvMatTool, {0, 0, 2}, "Zápich", 8, 9},
        {lvMatTool, {0, 0, 3}, "Výstupy", 10, 11},
        {lvMatTool, {0, -2}, "Výchozí hodnoty", 19, 20},
        {lvMatTool, {0, -2, 0}, "Řezné pod.", 13, 14},
        {lvMatTool, {0, -2, 1}, "Zápich", 15, 16},
        {lvMatTool, {0, -2, 2}, "Výstupy", 17, 18},
        {lvMatTool, {0, -1}, "[ Nový nástroj ]", 12, 12},
        {lvMatTool, {-1}, "[ Přidat materiál ]", 12, 12},
    };
    const auto node = [&tree](const std::vector<int>& path) {
        QTreeWidgetItem* item = nullptr;
        for (int i : path) {
            const int n = item == nullptr ? tree.topLevelItemCount() : item->childCount();
            const int k = i < 0 ? n + i : i;
            item = item == nullptr ? tree.topLevelItem(k) : item->child(k);
            if (item == nullptr) {
                return item;
            }
        }
        return item;
    };
    const QImage strip(
        QString::fromStdString((ProgramDir / "Img" / "ImgToolLibNodes.bmp").string()));
    constexpr int Size = 16;
    ASSERT_EQ(strip.size(), QSize(21 * Size, Size));
    std::vector<QImage> images;
    for (int k = 0; k < 21; ++k) {
        images.push_back(strip.copy(k * Size, 0, Size, Size));
        for (int j = 0; j < k; ++j) {
            EXPECT_NE(images[static_cast<std::size_t>(j)], images.back()) << j << " and " << k;
        }
    }
    EXPECT_EQ(tree.iconSize(), QSize(Size, Size));
    for (const int view : {lvToolMat, lvMatTool}) {
        Dialog->FillLibList(view, true, 0);
        for (const TCase& c : cases) {
            if (c.View != view) {
                continue;
            }
            SCOPED_TRACE(testing::Message()
                         << "view " << view << " node " << testing::PrintToString(c.Path));
            QTreeWidgetItem* item = node(c.Path);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->text(0).toStdString(), c.Caption);
            const QIcon icon = item->icon(0);
            EXPECT_TRUE(ShowsKeyedPicture(IconImage(icon, {Size, Size}),
                                          images[static_cast<std::size_t>(c.Image)]));
            EXPECT_TRUE(ShowsKeyedPicture(IconImage(icon, {Size, Size}, QIcon::Selected),
                                          images[static_cast<std::size_t>(c.SelImage)]));
        }
    }
}

// The pictures of the "img" folder in the style's variant: the cutting data, each milling tool
// type's geometry and each plunge method (a helix by the object kind and its direction).
TEST_F(ToolMatLibDgTest, PicturesShowTheToolTypeAndPlungeMethodInTheStylesVariant) {
    struct TPlungeCase {
        int Kind;
        int Method;
        bool Upward;
        const char* Picture;
    };
    const TPlungeCase plunges[] = {
        {pkPoint, pmVert, false, "ImgPlungeVert"},
        {pkOpen, pmTang, false, "ImgPlungeTang"},
        {pkCont, pmRamp, false, "ImgPlungeRamp"},
        {pkPoint, pmHeli, false, "ImgPlungeHelixDnPoint"},
        {pkPoint, pmHeli, true, "ImgPlungeHelixUpPoint"},
        {pkCont, pmHeli, false, "ImgPlungeHelixCont"},
        {pkPockFin, pmHeli, false, "ImgPlungeHelixCont"},
        {pkPockRough, pmHeli, false, "ImgPlungeHelixPock"},
    };
    CopyShippedPictures(ProgramDir);
    for (const bool light : {true, false}) {
        const std::string variant = light ? "Light" : "Dark";
        const auto shows = [&](const char* label, const std::string& picture) {
            const QImage want(QString::fromStdString(
                (ProgramDir / "img" / (picture + variant + ".bmp")).string()));
            EXPECT_FALSE(want.isNull()) << picture << variant;
            EXPECT_EQ(PictureImage(Ctl<QLabel>(label).pixmap()),
                      want.convertToFormat(QImage::Format_ARGB32))
                << label << " " << picture << variant;
        };
        TMainVars.StyleType = light;
        Dialog->hide();
        Dialog->show();
        shows("ImgToolRezPod", "ImgToolTech");
        for (int t = 0; t < MillTTypeCount; ++t) {
            Dialog->SetToolType(t);
            shows("ImgToolNastroj", "ImgTool" + std::to_string(t));
        }
        for (const TPlungeCase& c : plunges) {
            Ctl<QCheckBox>("ChBoxToolSpiralupward").setChecked(c.Upward);
            Dialog->SetPlungeType(c.Kind, c.Method);
            shows("ImgToolPlunge", c.Picture);
        }
    }
}

// The tree and its map once held 1000 nodes at most; a larger library is shown whole and its
// last nodes select what they name.
TEST_F(ToolMatLibDgTest, LibraryBeyondAThousandNodesIsShownWhole) {
    for (int i = 0; i < 60; ++i) {
        TToolLib lib = LibCopy[0];
        lib.Tool.JmNastroje = "T" + std::to_string(i);
        lib.Material.push_back(LibCopy[0].Material[0]);
        lib.Material.back().Tech.N = 1000 + i;
        LibCopy.push_back(lib);
    }
    Dialog->FillLibList(lvToolMat, true, 0);
    // 65 tools: 5 with one material (8 nodes), 60 with two (12 nodes), and the new-tool root.
    ASSERT_EQ(Dialog->NodeCount(), 5 * 8 + 60 * 12 + 1);
    auto& tree = Ctl<QTreeWidget>("TrVLibList");
    ASSERT_EQ(tree.topLevelItemCount(), 66);
    Select({64, 2, 0}); // the last tool's second material, "Řezné pod."
    EXPECT_EQ(Text("EditToolN"), "1059");
    Set("EditToolN", "2222");
    Select({64, 0});
    EXPECT_EQ(LibCopy[64].Material[1].Tech.N, 2222);
}

} // namespace
