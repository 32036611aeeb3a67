// The caption check of the end-to-end runner on tabs, combo boxes and grids: a control too narrow
// for one of its texts is named with that text; one as wide as it asks for is not.
#include "support/Captions.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTabBar>
#include <QTableWidget>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TCase {
    const char* What;
    int Width;                       // 0: as wide as the control asks for
    std::vector<std::string> Starts; // the lines' beginnings
};

std::vector<std::string> Clipped(QWidget& control, int width) {
    QWidget& window = *control.window();
    control.adjustSize();
    if (width > 0) {
        control.resize(width, control.height());
    }
    window.resize(control.width() + 20, control.height() + 20);
    window.show();
    return ClippedCaptions(window);
}

void Expect(const std::vector<std::string>& lines, const TCase& c) {
    ASSERT_EQ(lines.size(), c.Starts.size()) << (lines.empty() ? "" : lines.front());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].substr(0, c.Starts[i].size()), c.Starts[i]);
    }
}

TEST(CaptionsTest, AComboBoxNarrowerThanItsWidestItemIsNamedWithIt) {
    const TCase cases[] = {
        {"its own width", 0, {}},
        {"too narrow", 70, {"CBoxSide \"Vnější strana kontury\" needs "}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        QWidget window;
        QComboBox combo(&window);
        combo.setObjectName("CBoxSide");
        combo.addItems({"Vlevo", "Vnější strana kontury", "Osa"});
        Expect(Clipped(combo, c.Width), c);
    }
}

TEST(CaptionsTest, TabsThatTheirBarShrinksAreNamedOneByOne) {
    const TCase cases[] = {
        {"its own width", 0, {}},
        {"too narrow",
         150,
         {"TabsTool \"Parametry nástroje\" needs ", "TabsTool \"Přejezdy a nájezdy\" needs "}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        QWidget window;
        QTabBar bar(&window);
        bar.setObjectName("TabsTool");
        bar.setUsesScrollButtons(false);
        bar.setElideMode(Qt::ElideRight);
        for (const char* t : {"Parametry nástroje", "Osa", "Přejezdy a nájezdy"}) {
            bar.addTab(QString::fromUtf8(t));
        }
        Expect(Clipped(bar, c.Width), c);
    }
}

// Only a grid without a column header is held to its texts: with one the user widens a column.
TEST(CaptionsTest, AHeaderlessGridsColumnNarrowerThanItsWidestCellIsNamedWithIt) {
    struct TGridCase {
        const char* What;
        bool Header;
        int Width;
        std::vector<std::string> Starts;
    };
    const TGridCase cases[] = {
        {"wide enough", false, 300, {}},
        {"too narrow", false, 90, {"StrGridCommands \"Přidat písmeno do Font.shp\" needs "}},
        {"too narrow, header shown", true, 90, {}},
    };
    for (const TGridCase& c : cases) {
        SCOPED_TRACE(c.What);
        QWidget window;
        QTableWidget grid(3, 2, &window);
        grid.setObjectName("StrGridCommands");
        grid.horizontalHeader()->setVisible(c.Header);
        const char* texts[] = {"Vložit", "Přidat písmeno do Font.shp", "Kopie"};
        for (int r = 0; r < 3; ++r) {
            grid.setItem(r, 0,
                         std::make_unique<QTableWidgetItem>(QString::fromUtf8(texts[r])).release());
            grid.setItem(r, 1, std::make_unique<QTableWidgetItem>("COPY").release());
        }
        grid.setColumnWidth(0, c.Width);
        grid.setColumnWidth(1, 100);
        grid.resize(500, 200);
        window.resize(520, 220);
        window.show();
        Expect(ClippedCaptions(window), {c.What, 0, c.Starts});
    }
}

} // namespace
