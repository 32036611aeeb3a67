// A canvas that only counts what would be painted, for benchmarks of the program's own cost of a
// repaint (the painting itself is Qt's).
#pragma once

#include "platform/Canvas.h"

#include <string>
#include <vector>

class CountingCanvas : public Canvas {
public:
    long long Count = 0;
    void MoveTo(int, int) override { ++Count; }
    void LineTo(int, int) override { ++Count; }
    void Ellipse(int, int, int, int) override { ++Count; }
    void Rectangle(int, int, int, int) override { ++Count; }
    void Polygon(const std::vector<TPoint>&) override { ++Count; }
    void TextOut(int, int, const std::string&) override { ++Count; }
    void FillRect(int, int, int, int) override { ++Count; }
};
