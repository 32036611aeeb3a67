// The entity blocks of the drawing file and of the clipboard text (POINT, PLINE, PLINE3D, TEXT,
// GROUP): one writer and one reader for both, the differences passed in.
#pragma once

#include "model/Entity.h"
#include "model/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TOpListRec;

// One operation link of an entity as the blocks carry it.
struct TBlockLink {
    int Op = 0;
    bool Child = false;
};

// The links of every linked entity of an operation list, in operation order; an entity that is
// both source and toolpath of one operation counts as its source. Built once per save, so that
// a block finds its links without a pass over every operation.
class TLinkIndex {
public:
    explicit TLinkIndex(const TOpListRec& ops);
    const std::vector<TBlockLink>* Find(Adresa a) const;

private:
    std::unordered_map<Adresa, std::vector<TBlockLink>> Links;
};

// Appends the block of a, at indent, with its members at deeper indents. Without links no link
// lines are written (the clipboard's blocks). Kinds without a block add nothing.
void WriteEntityBlock(std::string& out, Adresa a, const std::string& indent,
                      const TLinkIndex* links);

// A link line read, by the operation number the file gives it.
struct TReadLink {
    Adresa Entity = nullptr;
    int Op = 0;
    bool Child = false;
};

// The state of a reading of blocks from lines already in memory (UTF-8).
struct TBlockRead {
    const std::vector<std::string_view>* Lines = nullptr;
    bool Ansi = false; // the lines are in the files' 8-bit code page, not UTF-8
    std::size_t Pos = 0;
    bool TrimBoth = false; // the clipboard trims both ends of a line, the file the start only
    bool ReadLinks = true; // the clipboard's entities join no operation
    // Polylines get their direction as they are built; the file's readers leave it to the
    // direction pass that every caller of theirs runs over the whole drawing afterwards.
    bool FindDirs = true;
    bool Box = false;            // the load box is wanted (IMPORT places by it)
    Osy MinPt{1000000, 1000000}; // the load box
    Osy MaxPt{-1000000, -1000000};
    std::vector<TReadLink> Links;
    bool MissingFont = false;
    int Count = 0;            // blocks read, for the debug log
    bool CutShort = false;    // the lines ended inside a block
    bool BadNumber = false;   // a coordinate that is no number was read as 0 (logged once)
    bool CommaNumber = false; // a coordinate with a decimal comma (logged once)
    bool TooDeep = false;     // groups beyond the nesting limit were flattened (logged once)

    // Working state of the reading: the last line upper-cased, and the layers by their
    // upper-cased names (made at the first layer line).
    std::string Up;
    std::unordered_map<std::string, std::uint8_t> LayerNames;
};

// Groups nested deeper than this are read into the deepest group allowed: every list operation
// walks groups recursively, so a file must not be able to build an unbounded depth.
constexpr int MaxGroupDepth = 200;

// Reads blocks from r.Pos into First/Last until the line endLine (whole line, upper case) or the
// end of the lines; true when endLine was found.
bool ReadEntityBlocks(TBlockRead& r, const std::string& endLine, Adresa& First, Adresa& Last);

// A coordinate of a block line: the number behind letter followed by "=" in the upper-cased
// line, up to the next blank; 0 when the line has no such key.
Extended ReadBlockCoord(TBlockRead& r, const std::string& upperLine, char letter);
