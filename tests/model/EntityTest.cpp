/*
 * Checks the doubly linked record list and the ownership that hangs on it: groups own their
 * members, and a text owns its outline group. Tests build records, relink them through the list
 * functions and compare the resulting order of pointers with the expected one, walking the list
 * both ways. A larger test builds a drawing with nested records, clones it through a stock made
 * from another list, and counts how many old records were used again. The last one follows how
 * children are added to an operation and what is logged. The list functions update the caller's
 * first and last references, so a list has to be passed with both of its own ends.
 */
#include "model/Entity.h"

#include "model/Global.h"
#include "support/Fixture.h"
#include "support/TreeText.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

class EntityListTest : public DrawingListTest {
protected:
    // Gives record i the layer i + 1 and the position (i, 0), so the records differ from each
    // other. The returned vector holds them in list order and serves the tests as the expected
    // walk.
    std::vector<Adresa> MakePoints(int n) {
        std::vector<Adresa> recs;
        for (int i = 0; i < n; ++i) {
            recs.push_back(EntNewPoint(static_cast<std::uint8_t>(i + 1), {Extended(i), 0}));
            ListAppend(recs.back(), First, Last);
        }
        return recs;
    }

    // The records met walking Next from First, after checking that the Prev walk from Last
    // meets the same records in the opposite order.
    std::vector<Adresa> Walk() const {
        std::vector<Adresa> forward;
        for (Adresa a = First; a != nullptr; a = a->Next) {
            forward.push_back(a);
        }
        std::vector<Adresa> backward;
        for (Adresa a = Last; a != nullptr; a = a->Prev) {
            // Inserting at the front turns the backward walk into forward order, so one comparison
            // shows a Prev link that disagrees with the Next links.
            backward.insert(backward.begin(), a);
        }
        EXPECT_EQ(forward, backward);
        if (!forward.empty()) {
            EXPECT_EQ(First->Prev, nullptr);
            EXPECT_EQ(Last->Next, nullptr);
        }
        return forward;
    }
};

TEST_F(EntityListTest, NewRecordsStartWithFlagOneAndNoSavedFlags) {
    Adresa p = EntNewPline(3, {0, 0}, {{0, {1, 0}}});
    EXPECT_EQ(p->Flags, FlagNew);
    EXPECT_EQ(p->SavedFlags, 0);
    EXPECT_EQ(p->Layer, 3);
    EXPECT_EQ(p->Kind, ekPline);
    // The record is put into the fixture's list once the checks are done, so it does not stay
    // outside of any list.
    ListAppend(p, First, Last);
}

TEST_F(EntityListTest, RemovingTheOnlyRecordEmptiesTheList) {
    auto recs = MakePoints(1);
    ListRemove(recs[0], First, Last);
    EXPECT_EQ(First, nullptr);
    EXPECT_EQ(Last, nullptr);
    EXPECT_EQ(recs[0]->Next, nullptr);
    EXPECT_EQ(recs[0]->Prev, nullptr);
    // ListRemove only unlinks, so the record can still be read above and has to be deleted
    // separately. EntDelete wants the ends of a list, and f and l present the lone record as a
    // list of one.
    Adresa f = recs[0];
    Adresa l = recs[0];
    EntDelete(recs[0], f, l);
}

TEST_F(EntityListTest, ZeroReferencesDoNothing) {
    auto recs = MakePoints(2);
    ListRemove(nullptr, First, Last);
    ListAppend(nullptr, First, Last);
    EntDelete(nullptr, First, Last);
    // Here the record to insert is null, while the one to insert after is valid; the opposite
    // case, a null position, is legal and puts the record first.
    ListInsertAfter(recs[0], nullptr, First, Last);
    EXPECT_EQ(Walk(), recs);
}

TEST_F(EntityListTest, InsertAfterCases) {
    struct Case {
        const char* Name;
        int Initial;
        int After; // index of the record to insert after, -1 for none
        int ExpectedPosition;
    };
    const Case cases[] = {
        {"after none puts it first", 3, -1, 0},
        {"after the last appends", 3, 2, 3},
        {"in the middle", 3, 0, 1},
        {"empty list appends whatever after is", 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from an empty list, because MakePoints appends to whatever First/Last
        // hold.
        ListFree(First, Last);
        auto recs = MakePoints(c.Initial);
        Adresa n = EntNewPoint(9, {});
        // The index is used only when it is not negative, so -1 never reaches recs, which is empty
        // in the last case.
        ListInsertAfter(c.After < 0 ? nullptr : recs[c.After], n, First, Last);
        const auto walk = Walk();
        ASSERT_EQ(walk.size(), recs.size() + 1);
        EXPECT_EQ(walk[c.ExpectedPosition], n);
    }
}

// Neighbours need cases of their own: one record's Next is the other, so exchanging the links
// blindly would leave a record pointing at itself. Swapping 1 and 2 of four must give 0, 2, 1, 3,
// in whichever order the two are passed.
TEST_F(EntityListTest, SwapKeepsBothWalksConsistent) {
    struct Case {
        const char* Name;
        int Count, A, B;
    };
    const Case cases[] = {
        {"adjacent, in order", 4, 1, 2},
        {"adjacent, reversed", 4, 2, 1},
        {"first and last of two", 2, 0, 1},
        {"last and first of two", 2, 1, 0},
        {"first and last of a long list", 6, 0, 5},
        {"distant inner records", 6, 1, 4},
        {"first and its follower", 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ListFree(First, Last);
        auto recs = MakePoints(c.Count);
        ListSwap(recs[c.A], recs[c.B], First, Last);
        // The records change places, not their contents, so swapping the two pointers in the
        // vector gives the expected walk.
        auto expected = recs;
        std::swap(expected[c.A], expected[c.B]);
        EXPECT_EQ(Walk(), expected);
    }
}

TEST_F(EntityListTest, ReverseAndConcat) {
    auto recs = MakePoints(3);
    ListReverse(First, Last);
    EXPECT_EQ(Walk(), (std::vector<Adresa>{recs[2], recs[1], recs[0]}));

    Adresa bFirst = nullptr;
    Adresa bLast = nullptr;
    ListConcat(First, Last, bFirst, bLast); // empty B leaves A as it is
    EXPECT_EQ(Walk().size(), 3u);

    Adresa aFirst = nullptr;
    Adresa aLast = nullptr;
    // First and Last play the part of B here, and come back null because the records now belong to
    // A.
    ListConcat(aFirst, aLast, First, Last); // empty A takes B's records
    EXPECT_EQ(First, nullptr);
    EXPECT_EQ(Last, nullptr);
    // Brings the records back under First and Last, the ends that Walk reads.
    std::swap(aFirst, First);
    std::swap(aLast, Last);
    EXPECT_EQ(Walk().size(), 3u);

    Adresa c = EntNewPoint(1, {});
    Adresa cFirst = c;
    Adresa cLast = c;
    ListConcat(First, Last, cFirst, cLast);
    EXPECT_EQ(Walk().back(), c);
    EXPECT_EQ(cFirst, nullptr);
}

// Replacing an end has to move First or Last as well as the neighbour's link; the middle record
// ends up with a new neighbour on both sides.
TEST_F(EntityListTest, ReplaceFirstAndLastMovesTheEnds) {
    auto recs = MakePoints(3);
    Adresa newFirst = EntNewPoint(1, {});
    ListReplace(recs[0], newFirst, First, Last);
    Adresa newLast = EntNewPoint(1, {});
    ListReplace(recs[2], newLast, First, Last);
    EXPECT_EQ(Walk(), (std::vector<Adresa>{newFirst, recs[1], newLast}));
}

TEST_F(EntityListTest, GroupFromList) {
    EXPECT_EQ(GroupFromList(false, First, Last), nullptr);

    auto recs = MakePoints(3);
    // The group takes over the records and empties the caller's list. It gets its layer from the
    // first member, and comes back unlinked, so it can then be appended to the very list it was
    // made from.
    Adresa g = GroupFromList(false, First, Last);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(First, nullptr);
    EXPECT_EQ(Last, nullptr);
    TGroupRec* group = AsGroup(g);
    EXPECT_EQ(group->Count, 3);
    EXPECT_EQ(group->Layer, recs[0]->Layer);
    EXPECT_EQ(group->First, recs[0]);
    EXPECT_EQ(group->Last, recs[2]);
    EXPECT_EQ(g->Next, nullptr);
    ListAppend(g, First, Last);
}

// Nested ownership: a group holding a group holding a TrueType text with its outline group.
// Deleting the outer group must free all of them (the sanitizer build reports any leak).
TEST_F(EntityListTest, DeletingNestedGroupsFreesTextOutlines) {
    Adresa of = nullptr;
    Adresa ol = nullptr;
    ListAppend(EntNewPline(1, {0, 0}, {{0, {1, 1}}}), of, ol);
    ParText par;
    par.Justify = JustifyTrueType;
    // The text becomes the owner of this outline group through AdrGroup, which is why the group is
    // not put into any list.
    par.AdrGroup = GroupFromList(false, of, ol);
    Adresa innerFirst = nullptr;
    Adresa innerLast = nullptr;
    ListAppend(EntNewText(2, par), innerFirst, innerLast);
    Adresa inner = GroupFromList(false, innerFirst, innerLast);
    // A list of one made by hand: both ends name the same record, and its links must be null for
    // the walk to stop there.
    Adresa outerFirst = inner;
    Adresa outerLast = inner;
    inner->Next = inner->Prev = nullptr;
    ListAppend(GroupFromList(false, outerFirst, outerLast), First, Last);

    // The clone must have members of its own. If both groups shared them, ListFree below would
    // free the same records twice.
    Adresa copy = EntClone(First);
    ListAppend(copy, First, Last);
    EXPECT_NE(AsGroup(copy)->First, AsGroup(First)->First);

    ListFree(First, Last);
    EXPECT_EQ(First, nullptr);
}

// A drawing with every kind of record: a polyline with an arc, a point, a 3-D polyline, a group
// holding a polyline and a nested group with a TrueType text and its outline group, and a text
// without an outline. Lengths sets how many vertices each polyline gets and varies the numbers.
void AddEveryKind(int lengths, Adresa& first, Adresa& last) {
    const auto pline = [lengths](std::uint8_t layer) {
        std::vector<TVertex> v;
        // With lengths 5 the vertices start (5, 0), (6, 1/3), (7, 2/3), and every second one, from
        // the first on, carries 0.5. The division is done in Extended, so the fractions survive
        // and an inexact copy has something to lose.
        for (int i = 0; i < lengths; ++i) {
            v.push_back({i % 2 == 0 ? 0.5L : 0, {Extended(i + lengths), Extended(i) / 3}});
        }
        return EntNewPline(layer, {Extended(lengths), 1}, v);
    };
    ListAppend(pline(1), first, last);
    ListAppend(EntNewPoint(2, {Extended(lengths), -1}), first, last);
    std::vector<TVertex3D> v3;
    for (int i = 0; i < lengths; ++i) {
        v3.push_back({0, {Extended(i), 1, Extended(-i)}});
    }
    ListAppend(EntNewSpace(3, {0, 0, Extended(lengths)}, v3), first, last);

    Adresa of = nullptr;
    Adresa ol = nullptr;
    ListAppend(pline(4), of, ol);
    ParText par;
    par.Justify = JustifyTrueType;
    par.Text = "Zkouška " + std::to_string(lengths);
    par.JmFontu = "DejaVu Sans";
    par.Vyska = Extended(lengths) / 7;
    par.AdrGroup = GroupFromList(false, of, ol);
    Adresa nf = nullptr;
    Adresa nl = nullptr;
    ListAppend(EntNewText(5, par), nf, nl);
    Adresa gf = nullptr;
    Adresa gl = nullptr;
    ListAppend(pline(6), gf, gl);
    ListAppend(GroupFromList(false, nf, nl), gf, gl);
    ListAppend(GroupFromList(false, gf, gl), first, last);

    ParText shp;
    shp.Text = "A";
    shp.JmFontu = "MF01.SHP";
    ListAppend(EntNewText(7, shp), first, last);
    // Assigned, not or-ed, so the first record loses its FlagNew. Together with SavedFlags 3 on
    // the last one, the ends of the list differ from freshly made records.
    first->Flags = FlagSelected;
    last->SavedFlags = 3;
}

// Every record of a tree by kind.
void CountKinds(Adresa first, std::map<int, int>& out) {
    for (Adresa a = first; a != nullptr; a = a->Next) {
        ++out[a->Kind];
        if (a->Kind == ekGroup) {
            CountKinds(AsGroup(a)->First, out);
        } else if (a->Kind == ekText) {
            CountKinds(AsText(a)->Par.AdrGroup, out);
        }
    }
}

void CollectRecords(Adresa first, std::vector<Adresa>& out) {
    for (Adresa a = first; a != nullptr; a = a->Next) {
        out.push_back(a);
        if (a->Kind == ekGroup) {
            CollectRecords(AsGroup(a)->First, out);
        } else if (a->Kind == ekText) {
            CollectRecords(AsText(a)->Par.AdrGroup, out);
        }
    }
}

// Copies made of an old list's records must be exact copies whatever that list held: the same
// drawing, longer or shorter vertex lists, fewer or more records, other kinds only. The stock
// hands out what it has of each kind and frees the rest (the sanitizer build reports a leak or
// a record freed twice).
TEST_F(EntityListTest, CopiesMadeOfAStockedListAreExactCopies) {
    struct Case {
        const char* Name;
        std::function<void(Adresa&, Adresa&)> Stock;
    };
    const std::vector<Case> cases = {
        {"nothing stocked", [](Adresa&, Adresa&) {}},
        {"the same drawing", [](Adresa& f, Adresa& l) { AddEveryKind(5, f, l); }},
        {"longer vertex lists", [](Adresa& f, Adresa& l) { AddEveryKind(40, f, l); }},
        {"shorter vertex lists", [](Adresa& f, Adresa& l) { AddEveryKind(1, f, l); }},
        {"fewer records",
         [](Adresa& f, Adresa& l) {
             ListAppend(EntNewPline(1, {0, 0}, {{0, {1, 1}}}), f, l);
             ListAppend(EntNewPoint(1, {0, 0}), f, l);
         }},
        {"other kinds only",
         [](Adresa& f, Adresa& l) {
             // The drawing has one point, so one of these four can be used again and the other
             // three are left over.
             for (int i = 0; i < 4; ++i) {
                 ListAppend(EntNewPoint(1, {Extended(i), 0}), f, l);
             }
             ListAppend(EntNewPlaceholder(), f, l);
         }},
        {"more records",
         [](Adresa& f, Adresa& l) {
             for (int n : {2, 9, 3}) {
                 AddEveryKind(n, f, l);
             }
         }},
    };
    AddEveryKind(5, First, Last);
    const std::string drawing = DescribeTree(First);
    std::vector<Adresa> sources;
    CollectRecords(First, sources);
    std::map<int, int> needed;
    CountKinds(First, needed);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Adresa sf = nullptr;
        Adresa sl = nullptr;
        c.Stock(sf, sl);
        std::vector<Adresa> stocked;
        // Collected before the stock is built, because the stock takes the list and leaves sf
        // null. The filter below reads Kind, so it too must run while these records are still
        // alive; later the pointers are only compared.
        CollectRecords(sf, stocked);
        // Records of other kinds are freed at once; their places may be allocated again.
        std::erase_if(stocked, [](Adresa a) { return a->Kind == ekSortPlaceholder; });
        std::map<int, int> inStock;
        CountKinds(sf, inStock);

        Adresa cf = nullptr;
        Adresa cl = nullptr;
        {
            // The inner scope ends the stock's life before the copies are examined, so a record it
            // handed out but still freed would show up in them.
            TRecordStock stock(sf, sl);
            EXPECT_EQ(sf, nullptr);
            EXPECT_EQ(sl, nullptr);
            for (Adresa a = First; a != nullptr; a = a->Next) {
                ListAppend(stock.Clone(a), cf, cl);
            }
        }
        EXPECT_EQ(DescribeTree(cf), drawing);
        EXPECT_EQ(DescribeTree(First), drawing);

        std::vector<Adresa> copies;
        CollectRecords(cf, copies);
        int reused = 0;
        for (Adresa a : copies) {
            // Each address may occur once among the copies and not at all among the sources, so no
            // record is handed out twice or shared with the original.
            EXPECT_EQ(std::count(copies.begin(), copies.end(), a), 1);
            EXPECT_EQ(std::count(sources.begin(), sources.end(), a), 0);
            reused += static_cast<int>(std::count(stocked.begin(), stocked.end(), a));
        }
        int expectedReused = 0;
        for (const auto& [kind, n] : needed) {
            // Indexing adds a zero for a kind that was not stocked. For the stock of one polyline
            // and one point the sum is 1 + 1 = 2; for the same drawing it is all ten.
            expectedReused += std::min(n, inStock[kind]);
        }
        EXPECT_EQ(reused, expectedReused);
        ListFree(cf, cl);
    }
}

TEST_F(EntityListTest, CamOpAddChildsLogsAndSkipsKnownChildren) {
    CamOpAddChilds(0, nullptr);
    EXPECT_EQ(LogMessages().back(), "Err:FAILED Add obj to SubOp (Adr:0)");
    EXPECT_EQ(TOpList.Cam[0].ChilCnt, 0);

    auto recs = MakePoints(2);
    TOpList.Cam[3].Name = "Kontura";
    // Passing the first record adds the ones linked after it too, so both are children after this
    // call, and the next call finds recs[1] already known and leaves the count at 2.
    CamOpAddChilds(3, First);
    CamOpAddChilds(3, recs[1]);
    EXPECT_EQ(TOpList.Cam[3].ChilCnt, 2);
    EXPECT_EQ(TOpList.Cam[3].Childs, recs);
    const auto log = LogMessages();
    EXPECT_EQ(log.back(), "Ops:Child:" + AdrText(recs[1]) + " already exist in OpNum:3, exit");
    EXPECT_EQ(log[1], "Ops:Adding Child to SubOp (SubOpId:3, Adr:" + AdrText(recs[0]) + ")");
    EXPECT_EQ(log[2], "Ops:Adding child (Adr:" + AdrText(recs[0]) + ", OpNum:3, OpName:Kontura)");
}

} // namespace
