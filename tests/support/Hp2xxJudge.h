// Debian's hp2xx as the judge of written plotter files: it reads a file at true size (40 steps
// per millimetre, `hp2xx -m eps -t`), and the pen-down strokes of its EPS picture are read back
// per pen for comparison with the drawing.
#pragma once

#include "model/Types.h"

#include <filesystem>
#include <string>
#include <vector>

struct THpglStroke {
    int Pen = 0;
    // In millimetres, the picture's lower-left corner (of all pen-down strokes) at (0, 0);
    // repeated points dropped, so a dot has one point.
    std::vector<Osy> Points;
};

struct THp2xxVerdict {
    bool Available = false; // false: hp2xx cannot be had, the check is to be skipped
    int ExitCode = -1;
    std::vector<std::string> ErrorLines; // what hp2xx reported as errors or unexpected events
    std::vector<THpglStroke> Strokes;    // in the order drawn
};

// Runs hp2xx on the file, its picture and report written into Scratch.
THp2xxVerdict JudgeHpgl(const std::filesystem::path& File, const std::filesystem::path& Scratch);
