// The drawing file: exact layouts on small fixtures, round trips of every entity kind with its
// operation links, and damaged or foreign files.
#include "cam/CamOpFile.h"
#include "formats/MdfFixture.h"
#include "formats/UniMDF.h"
#include "formats/UniMDFToolName.h"
#include "model/Geom.h"
#include "model/UniLog.h"
#include "model/UniText.h"
#include "platform/SafeFile.h"
#include "tools/ToolFileText.h"

#include <cmath>
#include <fstream>

namespace {

// Angles are held in radians but written in degrees, as HalfPi becomes a=90.0, so they are
// compared with this tolerance after a round trip. Coordinates are compared exactly.
constexpr Extended Tol = 1e-12L;

// Binary mode keeps CR LF and bare LF as given, which the line-end tests depend on. The temporary
// stream is closed at the end of the statement, so a read that follows finds the whole text.
void WriteRaw(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string ReadRaw(const std::string& file) {
    std::string s;
    ReadWholeFile(file, s);
    return s;
}

// Only the first ChilCnt or ParCnt entries of a link list are in use, so the search stops there
// and whatever lies behind the count is not taken for a link. The index op must lie within Cam; it
// is not checked against CamCnt.
bool Linked(Adresa a, int op, bool child) {
    const TCamOp& o = TOpList.Cam[static_cast<std::size_t>(op)];
    const TLinkList& list = child ? o.Childs : o.Parents;
    const int used = child ? o.ChilCnt : o.ParCnt;
    return std::find(list.begin(), list.begin() + used, a) != list.begin() + used;
}

// Here e is the position of the CR, and e + 2 steps over the pair. Empty lines are kept, but a
// closing CR LF adds no empty last entry: "a\r\n\r\nb" gives "a", "" and "b". A last line without
// a line end is taken up to the end of the text.
std::vector<std::string> SplitCrLf(const std::string& t) {
    std::vector<std::string> out;
    for (std::size_t p = 0, e; p < t.size(); p = e + 2) {
        e = t.find("\r\n", p);
        e = e == std::string::npos ? t.size() : e;
        out.push_back(t.substr(p, e - p));
    }
    return out;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

using MdfLayoutTest = MdfTest;

TEST_F(MdfLayoutTest, EmptyDrawingHasHeaderObjectsAndEof) {
    ASSERT_TRUE(SaveMDF(File("e.mdf"), true, true));
    const std::string s = ReadRaw(File("e.mdf"));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The date that follows changes from run to run and is left out.
    EXPECT_EQ(s.rfind("Ver=2.5 beta 12\r\nDate=", 0), 0u);
    EXPECT_TRUE(Has(s, "\r\nTime="));
    EXPECT_TRUE(Has(s, "CAMOPLIST\r\nENDCAMOPLIST\r\n"));
    const std::string tail = "\r\nOBJECTS\r\nENDOBJECTS\r\nEOF\r\n";
    // The sizes are compared first because the subtraction is unsigned and would wrap round for a
    // text shorter than the tail.
    EXPECT_TRUE(s.size() > tail.size() && s.substr(s.size() - tail.size()) == tail);
    // No bare LF anywhere.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n') {
            ASSERT_TRUE(i > 0 && s[i - 1] == '\r') << i;
        }
    }
    Osy mn, mx;
    ASSERT_TRUE(LoadMDF(File("e.mdf"), true, true, true, true, true, true, mn, mx));
    EXPECT_EQ(TMainVars.DataStart, nullptr);
    // With no entity to measure, the limits come back inverted, the minimum at 1000000 above the
    // maximum at -1000000. Code that uses them has to expect this for an empty drawing.
    EXPECT_EQ(mn, (Osy{1000000, 1000000}));
    EXPECT_EQ(mx, (Osy{-1000000, -1000000}));
}

// A straight and a 90 degree arc segment, a point, a group with a nested group, a 3-D
// polyline: line by line as the format has them.
TEST_F(MdfLayoutTest, BlocksLineByLine) {
    // The number before each vertex is the angle of the segment leading to it: 0 is written as
    // LineTo, HalfPi as ArcTo with a=90.0.
    Add(EntNewPline(2, {0, 0}, {{0, {10, 0}}, {HalfPi, {10, 10}}}));
    Adresa inner = EntNewPoint(3, {1.5L, -2});
    // f and l are the head and tail of a temporary list, from which the group is then built
    // together with its member count.
    Adresa f = nullptr;
    Adresa l = nullptr;
    ListAppend(inner, f, l);
    Adresa g1 = EntNewGroup(68, f, l, 1);
    // Both ends must be null again before the outer group's list is started. Otherwise g1 would be
    // appended behind inner, which is its own member.
    f = l = nullptr;
    ListAppend(g1, f, l);
    Add(EntNewGroup(68, f, l, 1));
    Add(EntNewSpace(1, {0, 0, 1}, {{0, {1, 2, 3}}}));
    // The links below use operations 0 to 2, so the count is raised first. The file holds the same
    // zero-based numbers, as OpParrent=0 and OpChild=2 show.
    TOpList.CamCnt = 3;
    CamOpAddParent(TMainVars.DataStart, 0);
    CamOpAddChild(TMainVars.DataStart, 2);
    // The link belongs to the innermost point, so its line has to appear inside the POINT block
    // and not at either group. The groups write no Layer line, although they were created with 68.
    CamOpAddParent(inner, 1);
    const std::string s = MdfText(true, true);
    EXPECT_TRUE(Has(s, "OBJECTS\r\n"
                       "  PLINE\r\n"
                       "  OpParrent=0\r\n"
                       "  OpChild=2\r\n"
                       "    Layer=T2\r\n"
                       "    Start x=0.0 y=0.0\r\n"
                       "    LineTo x=10.0 y=0.0\r\n"
                       "    ArcTo  x=10.0 y=10.0  a=90.0\r\n"
                       "  ENDPLINE\r\n"
                       "  GROUP\r\n"
                       "    GROUP\r\n"
                       "      POINT\r\n"
                       "      OpParrent=1\r\n"
                       "        Layer=T3\r\n"
                       "        Start x=1.5 y=-2.0\r\n"
                       "      ENDPOINT\r\n"
                       "    ENDGROUP\r\n"
                       "  ENDGROUP\r\n"
                       "  PLINE3D\r\n"
                       "    Layer=T1\r\n"
                       "    Start x=0.0 y=0.0 z=1.0\r\n"
                       "    LineTo x=1.0 y=2.0 z=3.0\r\n"
                       "  ENDPLINE3D\r\n"
                       "ENDOBJECTS\r\nEOF\r\n"))
        << s;
}

TEST_F(MdfLayoutTest, CamOpListSection) {
    // The record is first compared with its exact text, then that text is altered in ways the
    // reader has to accept and is read back into an emptied list.
    TOpList.CamCnt = 1;
    TCamOp& op = TOpList.Cam[0];
    // The name itself holds an equals sign and Czech letters: the reader may split the line only
    // at the first "=", or the rest of the name would be lost.
    op.Name = "Kontura = vnější";
    op.Status = 0;
    op.MasterOp = -1;
    op.OpType = OpTypeContour;
    op.La1 = 2;
    op.La2 = 0;
    op.Inside = true;
    op.TgUhel = 0.5L;
    op.Depth = -1.25L;
    std::string out;
    CamOpsToFile(out, "x");
    // OpPar has no keys, so its values are known by position alone: Inside comes first, TgUhel
    // seventh and Depth last but one. A value inserted or moved would shift the meaning of those
    // behind it.
    EXPECT_EQ(out, "CAMOPLIST\r\n"
                   "  OpName=Kontura = vnější\r\n"
                   "  OpStatus=0\r\n"
                   "  OpMID=-1\r\n"
                   "  OpType=1\r\n"
                   "  OpLa1=2\r\n"
                   "  OpLa2=0\r\n"
                   "  OpPar=TRUE;FALSE;FALSE;FALSE;FALSE;FALSE;0.5;0;0;FALSE;FALSE;0;0;0;0;0;"
                   "FALSE;0;0;0;0;0;0;-1.25;0\r\n"
                   "ENDCAMOPLIST\r\n");
    // The list is emptied so that the values checked below can have come only from the file.
    InitCamOps();
    TKeyLines lines;
    std::string text = out;
    // Read back with a decimal comma, lower-case Booleans and bare LF line ends.
    text.replace(text.find("0.5"), 3, "0,5");
    text.replace(text.find("TRUE"), 4, "true");
    // Erasing one character at the match removes the CR and leaves the LF. The loop ends when no
    // pair is left.
    for (std::size_t p; (p = text.find("\r\n")) != std::string::npos;) {
        text.erase(p, 1);
    }
    // The text in memory is UTF-8, while the file is read in the 8-bit code page, so it is
    // converted before writing.
    WriteRaw(File("ops.txt"), Utf8ToAnsi(text));
    ASSERT_EQ(LoadKeyLines(File("ops.txt"), lines), TFileLoad::Loaded);
    const TCamOpsRead read = FileToCamOps(lines, "ops.txt");
    EXPECT_EQ(read.Count, 1);
    ASSERT_EQ(TOpList.CamCnt, 1);
    EXPECT_EQ(TOpList.Cam[0].Name, "Kontura = vnější");
    EXPECT_TRUE(TOpList.Cam[0].Inside);
    EXPECT_EQ(TOpList.Cam[0].TgUhel, 0.5L);
    EXPECT_EQ(TOpList.Cam[0].Depth, -1.25L);
    EXPECT_EQ(TOpList.Cam[0].La1, 2);
    EXPECT_EQ(TOpList.Cam[0].MasterOp, -1);
}

// Values that would index past the program's tables are refused; a list full at 100 takes no
// more; sub-operations keep their main operation when appended behind existing ones.
TEST_F(MdfTest, CamOpListRefusesWhatDoesNotFit) {
    const std::string par = "  OpPar=FALSE;FALSE;FALSE;FALSE;FALSE;FALSE;0;0;0;FALSE;FALSE;0;0;0;"
                            "0;0;FALSE;0;0;0;0;0;0;-1;0\r\n";
    std::string text = "CAMOPLIST\r\n";
    text += "  OpName=main\r\n  OpMID=-1\r\n  OpType=2\r\n  OpLa1=3\r\n" + par;
    // Status 200 and La1 999 are out of range: both end up as 0, while the record itself is kept.
    text += "  OpName=sub\r\n  OpMID=0\r\n  OpType=3\r\n  OpStatus=200\r\n  OpLa1=999\r\n" + par;
    // This record would be the 101st and finds no room. Its own odd values, 7 and 77, are not
    // among the two range messages counted below.
    text += "  OpName=bad master\r\n  OpMID=7\r\n  OpType=77\r\n" + par;
    text += "ENDCAMOPLIST\r\n";
    WriteRaw(File("ops.txt"), text);
    // Only the count is set, since the reader needs no more than the place to append at. From 98,
    // two of the three records fit, in slots 98 and 99.
    TOpList.CamCnt = 98;
    TKeyLines lines;
    LoadKeyLines(File("ops.txt"), lines);
    const TCamOpsRead read = FileToCamOps(lines, "ops.txt");
    EXPECT_EQ(read.First, 98);
    EXPECT_EQ(read.Count, 2);
    EXPECT_EQ(TOpList.CamCnt, CamOpCapacity);
    // OpMID counts from the first operation of the file, so the position of the first appended
    // record is added: 0 + 98 = 98.
    EXPECT_EQ(TOpList.Cam[99].MasterOp, 98); // moved with the records
    EXPECT_EQ(TOpList.Cam[99].Status, 0);
    EXPECT_EQ(TOpList.Cam[99].La1, 0);
    const auto log = LogMessages();
    const auto count = [&](const std::string& part) {
        return std::count_if(log.begin(), log.end(),
                             [&](const std::string& l) { return Has(l, part); });
    };
    EXPECT_EQ(count("value out of range"), 2);
    EXPECT_EQ(count("operation list full"), 1);
}

// Every entity kind and field, the operations and their links (texts' included) after SAVE and
// OPEN into an empty list, also through bare LF line ends.
TEST_F(MdfTest, RoundTripKeepsEveryKindFieldAndLink) {
    // The order in which the entities are added here is the order of the indexes in the loop
    // below: polyline 0, point 1, space polyline 2, group 3, text 4.
    Adresa pl =
        Add(EntNewPline(5, {1.25L, -3}, {{0, {7, -3}}, {-0.75L, {7, 4}}, {0, {1.25L, -3}}}));
    Adresa pt = Add(EntNewPoint(67, {-4.5L, 2}));
    Adresa sp = Add(EntNewSpace(2, {0, 0, -1}, {{0, {3, 0, -2}}, {0.5L, {3, 3, -2.5L}}}));
    Adresa m1 = EntNewPoint(1, {9, 9});
    Adresa m2 = EntNewPline(3, {0, 0}, {{0, {1, 1}}});
    Adresa f = nullptr;
    Adresa l = nullptr;
    ListAppend(m1, f, l);
    ListAppend(m2, f, l);
    Adresa g = Add(EntNewGroup(68, f, l, 2));
    // TEnText::Add takes the text's parameters from the global WorkText, so that has to be filled
    // before the call. Starting from TextStyle gives every field a value before single ones are
    // changed.
    WorkText = TextStyle;
    WorkText.Text = "Žluťoučký kůň";
    WorkText.JmFontu = "MF01.SHP";
    WorkText.Vyska = 7.5L;
    WorkText.WidthFactor = 0.8L;
    WorkText.Rotate = HalfPi;
    WorkText.Zkos = 0.1L;
    WorkText.MirrorY = true;
    WorkText.Origin = {20, 30};
    WorkText.Justify = 4;
    Adresa tx = TEnText::Add(4, TMainVars.DataStart, TMainVars.DataEnd, false);
    ASSERT_NE(tx, nullptr);
    TOpList.CamCnt = 3;
    TOpList.Cam[0].Name = "první";
    TOpList.Cam[2].Name = "třetí";
    CamOpAddParent(pl, 0);
    CamOpAddChild(sp, 0);
    // Operation 2 gets links of three sorts: a member inside the group and a text as parents, and
    // the group itself as a child. A reader that linked only top-level entities would lose the
    // first.
    CamOpAddParent(m2, 2);
    CamOpAddChild(g, 2);
    CamOpAddParent(tx, 2);
    CamOpAddParent(pt, 1);
    // These pointers are of no use once the loop has freed the list, so only the number of entries
    // is compared later.
    const std::vector<Adresa> before = Drawing();
    ASSERT_TRUE(SaveMDF(File("a.mdf"), true, true));
    std::string lf = ReadRaw(File("a.mdf"));
    for (std::size_t p; (p = lf.find("\r\n")) != std::string::npos;) {
        lf.erase(p, 1);
    }
    WriteRaw(File("lf.mdf"), lf);

    for (const char* name : {"a.mdf", "lf.mdf"}) {
        SCOPED_TRACE(name);
        // Taken before the list is freed. In the second pass it describes the drawing loaded in
        // the first, so the file with bare LF must lead to the same state as the one with CR LF.
        const std::string keep = MdfText(true, true);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        // The operations are cleared along with the entities, so the links found after loading
        // must have been rebuilt from the file.
        InitCamOps();
        Osy mn, mx;
        ASSERT_TRUE(LoadMDF(File(name), true, true, true, true, true, true, mn, mx));
        const std::vector<Adresa> after = Drawing();
        ASSERT_EQ(after.size(), before.size());
        const TPlineRec* p = AsPline(after[0]);
        EXPECT_EQ(p->Layer, 5);
        EXPECT_EQ(p->Start, (Osy{1.25L, -3}));
        ASSERT_EQ(p->V.size(), 3u);
        // Angles go through degrees and back and may differ in the last digits, so they get a
        // tolerance, while the points must match exactly.
        EXPECT_NEAR(p->V[1].Angle, -0.75L, Tol);
        EXPECT_EQ(p->V[1].P, (Osy{7, 4}));
        EXPECT_EQ(AsPoint(after[1])->P, (Osy{-4.5L, 2}));
        EXPECT_EQ(after[1]->Layer, 67);
        const TSpaceRec* s = AsSpace(after[2]);
        EXPECT_EQ(s->Start, (Osy3D{0, 0, -1}));
        ASSERT_EQ(s->V.size(), 2u);
        EXPECT_NEAR(s->V[1].Angle, 0.5L, Tol);
        EXPECT_EQ(s->V[1].P, (Osy3D{3, 3, -2.5L}));
        ASSERT_EQ(after[3]->Kind, ekGroup);
        EXPECT_EQ(AsGroup(after[3])->Count, 2);
        EXPECT_EQ(AsGroup(after[3])->First->Layer, 1);
        EXPECT_EQ(AsGroup(after[3])->Last->Layer, 3);
        ParText t;
        TEnText::ReadParamText(after[4], t);
        EXPECT_EQ(t.Text, "Žluťoučký kůň");
        EXPECT_EQ(t.JmFontu, "MF01.SHP");
        EXPECT_EQ(t.Vyska, 7.5L);
        EXPECT_EQ(t.WidthFactor, 0.8L);
        EXPECT_NEAR(t.Rotate, HalfPi, Tol);
        EXPECT_NEAR(t.Zkos, 0.1L, Tol);
        EXPECT_TRUE(t.MirrorY);
        EXPECT_EQ(t.Origin, (Osy{20, 30}));
        EXPECT_EQ(t.Justify, 4);
        EXPECT_EQ(after[4]->Layer, 4);
        ASSERT_EQ(TOpList.CamCnt, 3);
        EXPECT_EQ(TOpList.Cam[0].Name, "první");
        EXPECT_TRUE(Linked(after[0], 0, false));
        EXPECT_TRUE(Linked(after[2], 0, true));
        EXPECT_TRUE(Linked(after[1], 1, false));
        EXPECT_TRUE(Linked(AsGroup(after[3])->Last, 2, false));
        EXPECT_TRUE(Linked(after[3], 2, true));
        EXPECT_TRUE(Linked(after[4], 2, false)); // the text keeps its link
        // The tools, operations, cutting data and entities write the same again.
        const std::string again = MdfText(true, true);
        // Everything before TOOLS is cut off, and with it the header's date and time, which may
        // differ between the two texts.
        const auto body = [](const std::string& all) { return all.substr(all.find("\r\nTOOLS")); };
        const std::vector<std::string> a = SplitCrLf(body(again));
        const std::vector<std::string> b = SplitCrLf(body(keep));
        // Equal lengths have to be certain first, because the loop uses one index for both.
        // Comparing line by line makes a failure name the line that differs.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i], b[i]) << "line " << i;
        }
    }
}

TEST_F(MdfTest, ImportMovesLinksBehindTheOperationsPresent) {
    Adresa a = Add(EntNewPoint(1, {0, 0}));
    TOpList.CamCnt = 1;
    TOpList.Cam[0].Name = "file op";
    CamOpAddParent(a, 0);
    ASSERT_TRUE(SaveMDF(File("i.mdf"), true, true));
    Osy mn, mx;
    // The third flag asks for the operations; it is true here and false in the second import. The
    // file's operation 0 lands behind the one already present and becomes operation 1, and the
    // imported link has to move with it.
    ASSERT_TRUE(LoadMDF(File("i.mdf"), false, false, true, false, false, false, mn, mx));
    ASSERT_EQ(TOpList.CamCnt, 2);
    EXPECT_EQ(TOpList.Cam[0].ParCnt, 1); // the existing operation keeps only its own
    // Imported entities are appended, so DataEnd is the point that came from the file.
    EXPECT_TRUE(Linked(TMainVars.DataEnd, 1, false));
    // Without the operations the links have nothing to point at and are dropped.
    ASSERT_TRUE(LoadMDF(File("i.mdf"), false, false, false, false, false, false, mn, mx));
    EXPECT_EQ(TOpList.CamCnt, 2);
    EXPECT_EQ(TOpList.Cam[0].ParCnt, 1);
    EXPECT_EQ(TOpList.Cam[1].ParCnt, 1);
}

// Read is the result expected from ReadMdf, and Entities the number of top-level entities TakeMdf
// then adds to the one already there. For a file that is not taken, Entities is not looked at.
struct TBadFile {
    const char* Name;
    std::string Text;
    bool Read; // the file is taken
    std::size_t Entities;
    const char* Log; // a line holding this is logged
};

// Damaged and foreign files: a clear log line, never a crash; a file that is not read leaves
// the drawing as it was.
TEST_F(MdfTest, DamagedFiles) {
    // The 5000 groups lie one inside the other around a single point. The test expects a message
    // about the depth and one top-level entity, since Drawing does not look into groups.
    std::string deep = "OBJECTS\r\n";
    for (int i = 0; i < 5000; ++i) {
        deep += "GROUP\r\n";
    }
    deep += "POINT\r\nStart x=1 y=1\r\nENDPOINT\r\n";
    for (int i = 0; i < 5000; ++i) {
        deep += "ENDGROUP\r\n";
    }
    deep += "ENDOBJECTS\r\nEOF\r\n";
    // Ten megabytes filled by a fixed formula from the index, so the bytes are the same in each
    // run and a failure can be repeated.
    std::string garbage(10 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) {
        garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    // Only a file without an OBJECTS section is turned down, as the last two cases show. Damage
    // inside the section costs a log line, not the entity: a polyline cut off in its last vertex,
    // a bad number or a link to an absent operation still gives one entity. The unknown section
    // has no complaint of its own to look for, so the closing message is expected instead.
    const TBadFile cases[] = {
        {"truncated", "Ver=1\r\nOBJECTS\r\n  PLINE\r\n    Start x=0 y=0\r\n    LineTo x=5", true, 1,
         "file cut short"},
        {"unknown section",
         "FOO\r\nbar=1\r\nENDFOO\r\nOBJECTS\r\nPOINT\r\nStart x=1 y=2\r\n"
         "ENDPOINT\r\nENDOBJECTS\r\n",
         true, 1, "Sys:Load MDF End"},
        {"decimal comma", "OBJECTS\r\nPOINT\r\nStart x=1,5 y=2\r\nENDPOINT\r\nENDOBJECTS\r\n", true,
         1, "decimal comma"},
        {"wrong number", "OBJECTS\r\nPOINT\r\nStart x=abc y=2\r\nENDPOINT\r\nENDOBJECTS\r\n", true,
         1, "wrong number"},
        {"link outside the file",
         "OBJECTS\r\nPOINT\r\nOpParrent=5\r\nStart x=1 y=2\r\n"
         "ENDPOINT\r\nENDOBJECTS\r\n",
         true, 1, "link to operation 5 not in file"},
        {"deep groups", deep, true, 1, "nested deeper"},
        {"garbage", garbage, false, 0, "not a drawing file"},
        {"no objects", "Ver=1\r\nDate=x\r\n", false, 0, "not a drawing file"},
    };
    for (const TBadFile& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts with a single known point and an empty log, so neither entities nor
        // messages of the case before can satisfy the checks.
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Adresa old = Add(EntNewPoint(1, {42, 42}));
        LogReset();
        WriteRaw(File("bad.mdf"), c.Text);
        TMdfFile file;
        ASSERT_EQ(ReadMdf(File("bad.mdf"), file), c.Read);
        // Reading and taking are separate steps: ReadMdf fills only the TMdfFile, so the drawing
        // must still be just the old point, even for a file that was accepted. TakeMdf is what
        // changes the list.
        EXPECT_EQ(Drawing(), std::vector<Adresa>{old});
        if (c.Read) {
            Osy mn, mx;
            TakeMdf(file, {}, mn, mx);
            // The old point stays and the new entities join it, hence the 1 added to the expected
            // number.
            EXPECT_EQ(Drawing().size(), 1 + c.Entities);
        }
        const auto log = LogMessages();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                [&](const std::string& l) { return Has(l, c.Log); }));
    }
    TMdfFile missing;
    EXPECT_FALSE(ReadMdf(File("none.mdf"), missing));
    // The closing message is logged for a file that does not exist, too, so its presence says
    // nothing about success.
    EXPECT_EQ(LogMessages().back(), "Sys:Load MDF End");
}

TEST_F(MdfTest, TextWithMissingFontTakesTheBuiltInFontOnce) {
    // The first text has a lower-case layer name and Boolean, which are accepted, and a Justify
    // that is not a plain number. The second leaves its Layer line out. Both name the same absent
    // font.
    const std::string text = "OBJECTS\r\n"
                             "TEXT\r\nLayer=t2\r\nText=AB\r\nFont=NOSUCH.SHP\r\nJustify=4x\r\n"
                             "MirrorY=true\r\nENDTEXT\r\n"
                             "TEXT\r\nText=CD\r\nFont=NOSUCH.SHP\r\nJustify=2\r\nENDTEXT\r\n"
                             "ENDOBJECTS\r\n";
    WriteRaw(File("t.mdf"), text);
    Osy mn, mx;
    ASSERT_TRUE(LoadMDF(File("t.mdf"), true, true, true, true, true, true, mn, mx));
    const auto ents = Drawing();
    ASSERT_EQ(ents.size(), 2u);
    ParText t;
    TEnText::ReadParamText(ents[0], t);
    EXPECT_EQ(t.JmFontu, "MF01.SHP");
    // "4x" is not read as 4: a value with trailing characters falls back to 0.
    EXPECT_EQ(t.Justify, 0);
    EXPECT_TRUE(t.MirrorY);
    EXPECT_EQ(ents[0]->Layer, 2);
    // An entity without a Layer line goes to LayerOrig.
    EXPECT_EQ(ents[1]->Layer, LayerOrig);
    // Two texts lack the font, but the user is told once for the file, not once for each text.
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0], Msg[35] + "\r\n" + Msg[36]);
}

// The file's 8-bit code page lacks characters a text may hold (a diameter sign typed from the
// keyboard, a Greek letter read from a DXF file): they are kept as DXF's escapes, so that saving
// does not turn them into "?". Czech letters stay plain bytes of the code page; escapes written
// by hand read as their characters.
TEST_F(MdfTest, TextsKeepCharactersTheCodePageLacks) {
    // Text is UTF-8 and Line holds the bytes of the file, where a Czech letter takes one byte. An
    // escape has exactly four hexadecimal digits, so in \\U+00D86 the digits end at D8 and the 6
    // is plain text, giving "Ø6" again. In the last case only the backslash that would start a
    // complete escape is replaced; the one in front of a bare U+ can stay.
    const struct {
        const char* Name;
        std::string Text;
        std::string Line; // the Text line as the file holds it
    } cases[] = {
        {"diameter and arrow", "Ø6 → 8", "  Text=\\U+00D86 \\U+2192 8"},
        {"Czech and degree", "Žluť 45°", "  Text=\x8Elu\x9D 45\xB0"},
        {"Greek among Czech", "kůň Ω", "  Text=k\xF9\xF2 \\U+03A9"},
        // An escape typed as text has its backslash escaped, so it does not read as Ø.
        {"typed escape", "\\U+00D8 \\U+", "  Text=\\U+005CU+00D8 \\U+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        WorkText = TextStyle;
        WorkText.Text = c.Text;
        WorkText.JmFontu = "MF01.SHP";
        ASSERT_NE(TEnText::Add(4, TMainVars.DataStart, TMainVars.DataEnd, false), nullptr);
        ASSERT_TRUE(SaveMDF(File("u.mdf"), true, true));
        // Line brings two spaces of indent and two more are added here, since the fields of a
        // top-level block stand four deep. The line ends on both sides make sure that the whole
        // line matches.
        EXPECT_TRUE(Has(ReadRaw(File("u.mdf")), "\r\n  " + c.Line + "\r\n"));
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        Osy mn, mx;
        ASSERT_TRUE(LoadMDF(File("u.mdf"), true, true, true, true, true, true, mn, mx));
        const auto ents = Drawing();
        ASSERT_EQ(ents.size(), 1u);
        EXPECT_EQ(AsText(ents[0])->Par.Text, c.Text);
    }
    // A hand-written file may use lower-case digits: 03a9 reads as the same letter as 03A9.
    WriteRaw(File("h.mdf"), "OBJECTS\r\nTEXT\r\nText=\\U+00D8 \\U+03a9 \\U+12\r\nENDTEXT\r\n"
                            "ENDOBJECTS\r\n");
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    Osy mn, mx;
    ASSERT_TRUE(LoadMDF(File("h.mdf"), true, true, true, true, true, true, mn, mx));
    const auto ents = Drawing();
    ASSERT_EQ(ents.size(), 1u);
    EXPECT_EQ(AsText(ents[0])->Par.Text, "Ø Ω \\U+12"); // a short escape stays as it is
}

TEST_F(MdfTest, SplitToolName) {
    // The function returns true only when the name starts with both a T and a D number, and then
    // the rest of the name is set between spaces. With "T12X3" or "T12" it returns false and
    // leaves the name alone, yet the T number 12 is stored in the tool all the same.
    const struct {
        const char* Name;
        bool Changed;
        int Tnum;
        int Dnum;
        const char* After;
    } cases[] = {
        {"T12D3 Fréza", true, 12, 3, " Fréza "},
        {"T12X3", false, 12, 0, "T12X3"},
        {"T12", false, 12, 0, "T12"},
        {"", false, 0, 0, ""},
        {"Fréza", false, 0, 0, "Fréza"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both numbers are cleared for each case, so that a value left by the case before cannot
        // pass for a result.
        Glob.Tool[5].Tnum = 0;
        Glob.Tool[5].Dnum = 0;
        std::string name = c.Name;
        EXPECT_EQ(SplitToolName(5, name), c.Changed);
        EXPECT_EQ(name, c.After);
        EXPECT_EQ(Glob.Tool[5].Tnum, c.Tnum);
        EXPECT_EQ(Glob.Tool[5].Dnum, c.Dnum);
    }
    // The name is one that would be split for tool 5, but this tool already has its numbers, and
    // the function returns false.
    Glob.Tool[6].Tnum = 6;
    Glob.Tool[6].Dnum = 6;
    std::string name = "T12D3 x";
    EXPECT_FALSE(SplitToolName(6, name));
}

} // namespace

namespace {

// The debug dumps: the operation list with its links, the undo snapshots and the entity list.
TEST_F(MdfTest, DebugDumpsWriteTheirFiles) {
    Adresa p = Add(EntNewPoint(2, {0, 0}));
    Adresa f = nullptr;
    Adresa l = nullptr;
    Adresa m = EntNewPoint(3, {1, 1});
    ListAppend(m, f, l);
    Adresa g = Add(EntNewGroup(68, f, l, 1));
    TOpList.CamCnt = 1;
    TOpList.Cam[0].Name = "op";
    TOpList.Cam[0].MasterOp = -1;
    CamOpAddParent(p, 0);
    // The child link goes to the point inside the group, so the dump has to name the member's
    // address and not the group's.
    CamOpAddChild(m, 0);
    DumpCamOps();
    DumpAdrList();
    DumpUndoOps();
    const std::string ops = ReadRaw((ProgramDir / "Logs" / "CamOpDump.txt").string());
    EXPECT_EQ(ops.rfind("OpCount=1\r\n\r\nOpName=op\r\nOpNum=0\r\nOpMaster=-1\r\n", 0), 0u);
    EXPECT_TRUE(Has(ops, "OpPars=" + AdrText(p) + ",\r\nOpChils=" + AdrText(m) + ",\r\n--\r\n"));
    // Addresses differ from run to run, so the expected text is built from the pointers
    // themselves. A group's member follows its group, indented by two spaces.
    EXPECT_EQ(ReadRaw((ProgramDir / "Logs" / "AdrDump.txt").string()),
              "Adr=" + AdrText(p) + " Typ=1 La=2\r\nAdr=" + AdrText(g) +
                  " Typ=3 La=68\r\n  Adr=" + AdrText(m) + " Typ=1 La=3\r\n");
    // The test takes no undo snapshot, so that dump has nothing to list.
    EXPECT_EQ(ReadRaw((ProgramDir / "Logs" / "UndoOpDump.txt").string()), "");
}

} // namespace

namespace {

// The older variant writes the settings and the tools key by key; everything else is the same,
// and both load to the same state.
TEST_F(MdfTest, OlderVariantDiffersOnlyInSettingsAndTools) {
    Add(EntNewPline(3, {0, 0}, {{0, {4, 4}}}));
    Glob.Tool[3].JmNastroje = "Fréza 3";
    // The substr drops the header. Each erase then runs from the line end before the block's name
    // up to the one before its END line, so the END lines stay and still show where the blocks
    // stood. Both names have to be present, as a position that is not found would make the calls
    // throw.
    const auto blocks = [](const std::string& text) {
        // The text outside the SETUP and TOOLS blocks, the header's date and time aside.
        std::string s = text.substr(text.find("\r\nSETUP"));
        for (const char* name : {"SETUP", "TOOLS"}) {
            const std::size_t b = s.find(std::string("\r\n") + name + "\r\n");
            const std::size_t e = s.find(std::string("\r\nEND") + name + "\r\n");
            s.erase(b, e - b);
        }
        return s;
    };
    // The second argument selects the variant: true packs the settings and tools, false writes
    // them key by key.
    const std::string packed = MdfText(true, true);
    const std::string expanded = MdfText(true, false);
    // Without this check the comparison below would also pass if both calls wrote the same
    // variant.
    EXPECT_NE(packed, expanded);
    EXPECT_EQ(blocks(packed), blocks(expanded));
    ASSERT_TRUE(SaveMDF(File("old.mdf"), true, false));
    // The name is changed after saving, so "Fréza 3" can come back only from the file.
    Glob.Tool[3].JmNastroje = "jiná";
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    Osy mn, mx;
    ASSERT_TRUE(LoadMDF(File("old.mdf"), true, true, true, true, true, true, mn, mx));
    EXPECT_EQ(Glob.Tool[3].JmNastroje, "Fréza 3");
    // The drawing loaded from the older variant is written in the packed one and must match the
    // first text outside the two blocks, which covers the entities as well.
    EXPECT_EQ(blocks(MdfText(true, true)), blocks(packed));
}

} // namespace
