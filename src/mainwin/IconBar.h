// The icon toolbar's sets: the eight set buttons, their image words, and for each set the item
// buttons with their image words and the menu items whose actions they run.
#pragma once

#include <array>
#include <string>
#include <vector>

constexpr int IconSetCount = 8;
constexpr int IconItemButtons = 19;
constexpr int IconViewSet = 1;
constexpr int IconInfoSet = 2;

struct TIconItem {
    const char* Word;     // the image name after the set's item word
    const char* MenuItem; // the menu item whose caption is the hint and whose action it runs
};

struct TIconSet {
    const char* Button;   // the set button's object name
    const char* Word;     // the set button's image
    const char* ItemWord; // the first part of its items' image names
    std::vector<TIconItem> Items;
};

const std::array<TIconSet, IconSetCount>& IconSets();
// The image file of a name ("fileexportsel"), in the program folder's Img folder.
std::string IconFileName(const std::string& name);
// The view set's grid, ortho, snap and angle-snap items are toggles (1-based button numbers).
bool IconIsToggle(int set, int button);
// A pressed item cancels a running command first, except the view set's toggles and the Info set.
bool IconCancelsCommand(int set, int button);
