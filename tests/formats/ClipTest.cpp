// The clipboard text: the base point line, the blocks without links, and its reading, which
// moves what it reads by the insertion point minus the base point.
#include "formats/MdfFixture.h"
#include "formats/UniClip.h"
#include "formats/UniMDFBlocks.h"
#include "model/UniLog.h"

#include <algorithm>

namespace {

using ClipTest = MdfTest;

TEST_F(ClipTest, CopyAndPasteMovesByInsertionMinusBase) {
    Adresa pl = Add(EntNewPline(7, {0, 0}, {{0, {5, 0}}}));
    Adresa f = nullptr;
    Adresa l = nullptr;
    ListAppend(EntNewPoint(3, {1, 2}), f, l);
    Adresa g = Add(EntNewGroup(3, f, l, 1));
    Add(EntNewPoint(1, {9, 9})); // not selected
    pl->Flags |= FlagSelected;
    g->Flags |= FlagSelected;
    TOpList.CamCnt = 1;
    CamOpAddParent(pl, 0);
    std::string memo = ClipBaseLine({10, 10}) + "\r\n";
    ClipWriteObjects(memo, false, true);
    EXPECT_EQ(memo.find("Op"), std::string::npos); // no link lines
    EXPECT_EQ(memo.rfind("BasePoint= x=10.0 y=10.0\r\nOBJECTS\r\n", 0), 0u);
    EXPECT_EQ(memo.substr(memo.size() - 12), "ENDOBJECTS\r\n");

    Glob.LayerDraw = 12;
    Adresa first = nullptr;
    Adresa last = nullptr;
    // Lines may carry blanks at both ends on the clipboard.
    std::string padded;
    for (std::size_t p = 0, e; p < memo.size(); p = e + 2) {
        e = memo.find("\r\n", p);
        padded += "  " + memo.substr(p, e - p) + "  \r\n";
    }
    ClipReadObjects(padded, {30, 10}, first, last);
    ASSERT_EQ(ListCount(first), 2);
    EXPECT_EQ(AsPline(first)->Start, (Osy{20, 0}));
    EXPECT_EQ(first->Layer, 7);
    ASSERT_EQ(last->Kind, ekGroup);
    EXPECT_EQ(last->Layer, 12); // a pasted group lands on the drawing layer
    EXPECT_EQ(AsPoint(AsGroup(last)->First)->P, (Osy{21, 2}));
    EXPECT_EQ(TOpList.Cam[0].ParCnt, 1); // pasted entities join no operation
    ListFree(first, last);
}

TEST_F(ClipTest, ForeignOrDeepTextIsSafe) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    ClipReadObjects("no base\r\nOBJECTS\r\nPOINT\r\nStart x=1 y=1\r\nENDPOINT\r\n", {0, 0}, first,
                    last);
    EXPECT_EQ(first, nullptr);
    std::string deep = "BasePoint= x=0 y=0\nOBJECTS\n";
    for (int i = 0; i < 3000; ++i) {
        deep += "GROUP\n";
    }
    deep += "POINT\nStart x=1 y=1\nENDPOINT\n"; // cut short: no end lines
    ClipReadObjects(deep, {0, 0}, first, last);
    ASSERT_EQ(ListCount(first), 1);
    int depth = 0;
    for (Adresa a = first; a != nullptr && a->Kind == ekGroup; a = AsGroup(a)->First) {
        ++depth;
    }
    EXPECT_EQ(depth, MaxGroupDepth);
    ListFree(first, last);
}

// A number too long for any float is a wrong number, read as 0 and logged: as infinity it
// collapsed the view and went on into the files and programs. A long one that fits is read.
TEST_F(ClipTest, ANumberBeyondAnyFloatIsAWrongNumber) {
    const std::string huge(5000, '9');
    struct TCase {
        const char* Name;
        std::string X;
        Extended Expected;
        bool Logged;
    };
    const TCase cases[] = {
        {"beyond", huge + ".0", 0, true},
        {"beyond, negative", "-" + huge, 0, true},
        {"long but within", "1234567890123456789012345.5", 1234567890123456789012345.5L, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LogReset();
        Adresa first = nullptr;
        Adresa last = nullptr;
        ClipReadObjects("BasePoint= x=0 y=0\r\nOBJECTS\r\nPOINT\r\nStart x=" + c.X +
                            " y=2\r\nENDPOINT\r\nENDOBJECTS\r\n",
                        {0, 0}, first, last);
        ASSERT_EQ(ListCount(first), 1);
        EXPECT_EQ(AsPoint(first)->P.x, c.Expected);
        EXPECT_EQ(AsPoint(first)->P.y, 2);
        const auto log = LogMessages();
        EXPECT_EQ(std::any_of(log.begin(), log.end(),
                              [](const std::string& l) {
                                  return l.rfind("Err:Load MDF, wrong number read as 0", 0) == 0;
                              }),
                  c.Logged);
        ListFree(first, last);
    }
}

} // namespace
