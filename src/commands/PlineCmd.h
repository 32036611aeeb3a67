// The POLYLINE command: one polyline of straight and arc segments drawn vertex by vertex, with
// tangent-arc and tangent-line modes and the removal of the last segment.
#pragma once

void ComPolyline();
