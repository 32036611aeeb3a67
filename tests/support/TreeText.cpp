/*
 * Turns a list of records into text, so that two drawings can be compared as strings. DescribeTree
 * finds the end of the list, DescribeList follows Next and checks the links, and DescribeRecord
 * writes one record according to its kind. Groups and text outlines lead back into DescribeList
 * one level deeper, and the depth shows as indentation.
 */
#include "support/TreeText.h"

#include <cstdio>

namespace {

void Put(std::string& out, Extended x) {
    char buf[64];
    // Hexadecimal output keeps the whole value, so numbers that differ only in the last bit give
    // different text, which a rounded decimal form could hide.
    std::snprintf(buf, sizeof buf, " %La", x);
    out += buf;
}

void Put(std::string& out, const Osy& p) {
    Put(out, p.x);
    Put(out, p.y);
}

void Put(std::string& out, const Osy3D& p) {
    Put(out, p.x);
    Put(out, p.y);
    Put(out, p.z);
}

void Put(std::string& out, int n) {
    out += ' ' + std::to_string(n);
}

// A polyline or a 3-D polyline: direction state, start and every vertex.
template <class Rec>
void PutPath(std::string& out, const Rec& r) {
    Put(out, r.DirFlags);
    Put(out, r.Start);
    Put(out, static_cast<int>(r.V.size()));
    for (const auto& v : r.V) {
        Put(out, v.Angle);
        Put(out, v.P);
    }
}

// Declared ahead because groups and text outlines call back into it.
void DescribeList(std::string& out, Adresa first, Adresa last, int depth);

void DescribeText(std::string& out, const ParText& t, int depth) {
    Put(out, t.Base);
    Put(out, t.Vyska);
    Put(out, t.WidthFactor);
    Put(out, t.Rotate);
    Put(out, t.Zkos);
    Put(out, t.MirrorY ? 1 : 0);
    Put(out, t.Origin);
    Put(out, t.Justify);
    for (const Osy& p : {t.WinMin, t.WinMax, t.EnvP1, t.EnvP2, t.EnvP3, t.EnvP4}) {
        Put(out, p);
    }
    // The brackets make an empty string or a space at either end visible.
    out += " [" + t.JmFontu + "] [" + t.Text + "]";
    Put(out, t.MeziRadky);
    out += '\n';
    if (t.AdrGroup != nullptr) {
        out += std::string(static_cast<std::size_t>(depth), ' ') + "outline\n";
        // An outline has to stand alone: DescribeList follows Next, so a linked one would bring
        // its neighbours into the text.
        if (t.AdrGroup->Next != nullptr || t.AdrGroup->Prev != nullptr) {
            out += "outline linked into a list\n";
        }
        // The outline is walked as a list of one record, hence the same pointer as first and last.
        DescribeList(out, t.AdrGroup, t.AdrGroup, depth + 1);
    }
}

void DescribeRecord(std::string& out, Adresa a, int depth) {
    out += std::string(static_cast<std::size_t>(depth), ' ');
    Put(out, a->Kind);
    Put(out, a->Layer);
    Put(out, a->Flags);
    Put(out, a->SavedFlags);
    switch (a->Kind) {
    case ekPoint:
        Put(out, AsPoint(a)->BodyFlags);
        Put(out, AsPoint(a)->P);
        break;
    case ekPline:
        PutPath(out, *AsPline(a));
        break;
    case ekSpace:
        PutPath(out, *AsSpace(a));
        break;
    case ekGroup:
        // The stored count, not one taken from the members, so a count that went wrong in a copy
        // shows up as a difference.
        Put(out, AsGroup(a)->Count);
        out += '\n';
        DescribeList(out, AsGroup(a)->First, AsGroup(a)->Last, depth + 1);
        // Returns instead of breaking, since the member lines have ended themselves and the
        // newline below would add a blank one.
        return;
    case ekText:
        DescribeText(out, AsText(a)->Par, depth);
        return;
    default:
        break;
    }
    out += '\n';
}

void DescribeList(std::string& out, Adresa first, Adresa last, int depth) {
    Adresa prev = nullptr;
    for (Adresa a = first; a != nullptr; prev = a, a = a->Next) {
        // As prev starts as null, the first record must have no Prev either.
        if (a->Prev != prev) {
            out += "broken Prev link\n";
        }
        DescribeRecord(out, a, depth);
    }
    if (prev != last) {
        out += "Last is not the last record\n";
    }
}

} // namespace

std::string DescribeTree(Adresa first) {
    // Found by following Next, so the check of Last cannot fail at the top level; it matters for
    // groups, which store their own Last. A null first gives an empty text.
    Adresa last = first;
    while (last != nullptr && last->Next != nullptr) {
        last = last->Next;
    }
    std::string out;
    DescribeList(out, first, last, 0);
    return out;
}
