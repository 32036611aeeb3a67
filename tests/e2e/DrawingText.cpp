/*
 * Turns a linked list of drawing records into text and place numbers that a test can compare.
 * DrawingLines walks the list through AddList and AddEntity, which call each other to descend into
 * groups, while every coordinate and angle passes through NumberText. TextLines and DrawingPlaces
 * make their own walks with the same numbering, so a place from one finds the same record in the
 * other.
 */
#include "e2e/DrawingText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

constexpr int Decimals = 4;
constexpr const char* Indent = "  ";

std::string PointText(const Osy& p) {
    return "(" + NumberText(p.x) + ", " + NumberText(p.y) + ")";
}

std::string PointText(const Osy3D& p) {
    return "(" + NumberText(p.x) + ", " + NumberText(p.y) + ", " + NumberText(p.z) + ")";
}

// A clockwise flag without the closed one reads as self-crossing, not as an open clockwise line. A
// value outside the four combinations is shown as its number instead of being dropped.
std::string PlineDirText(std::uint8_t dir) {
    switch (dir) {
    case 0:
        return "open";
    case DirClosed:
        return "closed ccw";
    case DirClosed | DirClockwise:
        return "closed cw";
    case DirClockwise:
        return "self-crossing";
    default:
        return "direction " + std::to_string(dir);
    }
}

// A template, so that the type of each vertex's P picks the two- or three-coordinate PointText.
template <class TVert>
void AddVertices(const std::vector<TVert>& vertices, const std::string& indent,
                 std::vector<std::string>& out) {
    for (const TVert& v : vertices) {
        out.push_back(indent + PointText(v.P) + " angle " + NumberText(v.Angle));
    }
}

// Declared ahead because AddEntity calls it for a group's members and it calls AddEntity in turn.
void AddList(Adresa first, const std::string& indent, std::vector<std::string>& out);

void AddEntity(Adresa a, const std::string& indent, std::vector<std::string>& out) {
    const auto head = [&](const char* kind) {
        return indent + kind + " layer " + std::to_string(a->Layer);
    };
    switch (a->Kind) {
    case ekPoint:
        out.push_back(head("POINT") + " " + PointText(AsPoint(a)->P));
        break;
    case ekPline: {
        const TPlineRec* p = AsPline(a);
        out.push_back(head("PLINE") + " " + PlineDirText(p->DirFlags) + " start " +
                      PointText(p->Start));
        AddVertices(p->V, indent + Indent, out);
        break;
    }
    case ekSpace: {
        const TSpaceRec* s = AsSpace(a);
        // Only the closed bit is tested here; other direction bits leave no trace in the line.
        out.push_back(head("SPACE") + ((s->DirFlags & DirClosed) != 0 ? " closed" : " open") +
                      " start " + PointText(s->Start));
        AddVertices(s->V, indent + Indent, out);
        break;
    }
    case ekGroup: {
        const TGroupRec* g = AsGroup(a);
        out.push_back(head("GROUP") + " of " + std::to_string(ListCount(g->First)));
        AddList(g->First, indent + Indent, out);
        break;
    }
    case ekText: {
        const ParText& t = AsText(a)->Par;
        out.push_back(head("TEXT") + " \"" + t.Text + "\" at " + PointText(t.Origin) + " height " +
                      NumberText(t.Vyska) + " font " + t.JmFontu);
        break;
    }
    default:
        out.push_back(head("KIND") + " kind " + std::to_string(a->Kind));
        break;
    }
}

void AddList(Adresa first, const std::string& indent, std::vector<std::string>& out) {
    for (Adresa a = first; a != nullptr; a = a->Next) {
        AddEntity(a, indent, out);
    }
}

} // namespace

// Writes four fixed decimals, then trims: 12.5 becomes "12.5000" and ends as "12.5". The exponent
// form is returned untrimmed.
std::string NumberText(Extended v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, Decimals);
    if (r.ec != std::errc{}) {
        // Too long for the fixed form (a coordinate far out): the exponent form.
        const auto e =
            std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, Decimals);
        return std::string(buf, e.ptr);
    }
    std::string s(buf, r.ptr);
    // The decimal point stops this loop, so 100 goes from "100.0000" to "100." and keeps its own
    // zeros.
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0".
    return s == "-0" ? "0" : s;
}

std::vector<std::string> DrawingLines(Adresa first) {
    std::vector<std::string> out;
    AddList(first, "", out);
    if (out.empty()) {
        out.emplace_back("no entities");
    }
    return out;
}

namespace {

void CollectTexts(Adresa first, const std::string& prefix, std::vector<std::string>& out) {
    int n = 0;
    for (Adresa a = first; a != nullptr; a = a->Next) {
        // The number rises for records of every kind, so a text after two polylines is "3", not
        // "1".
        const std::string place = prefix + std::to_string(++n);
        if (a->Kind == ekText) {
            std::vector<std::string> line;
            AddEntity(a, "", line);
            // A text adds exactly one line, so front() is the whole of it.
            out.push_back(place + ": " + line.front());
        } else if (a->Kind == ekGroup) {
            CollectTexts(AsGroup(a)->First, place + ".", out);
        }
    }
}

void CollectPlaces(Adresa first, const std::string& prefix,
                   std::unordered_map<Adresa, std::string>& places) {
    int n = 0;
    for (Adresa a = first; a != nullptr; a = a->Next) {
        const std::string place = prefix + std::to_string(++n);
        // The key is the record's address, so the map serves only while the records stay where
        // they are.
        places[a] = place;
        if (a->Kind == ekGroup) {
            CollectPlaces(AsGroup(a)->First, place + ".", places);
        }
    }
}

} // namespace

std::vector<std::string> TextLines(Adresa first) {
    std::vector<std::string> out;
    CollectTexts(first, "", out);
    return out;
}

std::unordered_map<Adresa, std::string> DrawingPlaces(Adresa first) {
    std::unordered_map<Adresa, std::string> places;
    CollectPlaces(first, "", places);
    return places;
}
