/*
 * Ties target names to the entry points that run them, in one table that FindTarget searches by
 * name. A new entry point can be found by name only once it has a row here.
 */
#include "FuzzEntries.h"
#include "FuzzSupport.h"

namespace Fuzz {

// The table is built on the first call and lives until exit, so the returned reference stays
// valid.
const std::vector<TTarget>& Targets() {
    static const std::vector<TTarget> targets = {
        {"comset", ComSetFile},
        {"toollib", ToolLibraryFile},
        {"tooltype", ToolTypeFile},
        {"shpsource", ShpSource},
        {"shapes", ShapeBytes},
        {"typed", TypedNumbers},
        {"intersect", SegmentIntersections},
        {"closure", PlineClosure},
        {"offset", PlineOffset},
        {"fillet", PlineFillet},
        {"divide", PlineDivide},
        {"trunc", PlineTrunc},
        {"trim", PlineTrim},
        {"dxf", DxfFile},
        {"formica", FormicaFile},
        {"hpgl", HpglFile},
        {"eps", EpsFile},
        {"gcode", GcodeFile},
        {"drill", DrillFile},
        {"mdf", MdfFile},
        {"clip", ClipText},
        {"language", LanguageFile},
    };
    return targets;
}

} // namespace Fuzz
