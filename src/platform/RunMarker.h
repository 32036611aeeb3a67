// A file that stands in a folder while the program runs there. Found at start with no running
// program holding it, it tells that the last run ended without its close: a crash, a kill, a
// power loss.
#pragma once

#include <filesystem>

class TRunMarker {
public:
    TRunMarker() = default;
    TRunMarker(const TRunMarker&) = delete;
    TRunMarker& operator=(const TRunMarker&) = delete;
    ~TRunMarker(); // drops the hold and leaves the file, as any end but Release does

    // Holds the marker file for this run. False when another running program holds it (or it
    // cannot be made): this run then has no say on the last one.
    bool Take(const std::filesystem::path& File);
    // After Take: the marker was there, left by a run that did not end normally.
    bool LeftByLastRun() const { return Left; }
    // The normal end: the marker goes, and the next run finds none.
    void Release();

private:
    int Fd = -1;
    bool Left = false;
    std::filesystem::path Held;
};
