// Debian's python3-ezdxf as the judge of written DXF files (tests/judges/dxf_judge.py): it reads
// and audits the file and reports what it found, for comparison with the drawing.
#pragma once

#include "model/Types.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TJudgedText {
    std::string Layer, Style, Content;
    Osy At; // the alignment point when the text has one, else the insertion point
    Extended Height = 0;
};

struct TJudgedPline {
    std::string Layer;
    bool Closed = false;
    int Vertices = 0;
    std::vector<Extended> Bulges;
};

struct TDxfVerdict {
    bool Available = false; // false: ezdxf cannot be had, the check is to be skipped
    bool Read = false;
    std::string Why; // why it was not read
    int Errors = -1;
    int Fixes = -1;
    std::vector<std::string> Problems;
    std::map<std::pair<std::string, std::string>, int> Counts; // (type, layer) -> entities
    std::optional<std::pair<Osy, Osy>> Extents;                // all entities but texts
    std::vector<TJudgedText> Texts;
    std::vector<TJudgedPline> Plines;
};

TDxfVerdict JudgeDxf(const std::filesystem::path& File);
