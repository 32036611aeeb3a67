// The SHP shape fonts: the table of loaded fonts, the reader of the SHP source format and the
// built-in font MF01.SHP.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int FontSlotCount = 64;
constexpr int ShapeCodeCount = 256;
// Characters of a slot name (the file name in capitals).
constexpr std::size_t FontNameMax = 37;
// A shape read from a file gets this many bytes beyond its declared count, for files whose
// counts are a little short.
constexpr std::size_t ShapeSpareBytes = 16;
constexpr const char* InternalFontName = "MF01.SHP";

// One loaded font. A code has a shape when its ShapeLen is not 0; the interpreter may read the
// whole buffer Shape[code], which can be longer than ShapeLen.
struct TFontSlot {
    std::string Name; // empty: the slot is free
    std::array<std::uint16_t, ShapeCodeCount> ShapeLen{};
    std::array<std::vector<std::uint8_t>, ShapeCodeCount> Shape;

    bool HasShape(int Code) const {
        return Code >= 0 && Code < ShapeCodeCount && ShapeLen[Code] != 0 && !Shape[Code].empty();
    }
};

// Loads the SHP file Cesta/Jmeno into the first free slot, or into the slot that already holds
// that name in capitals (its shapes are then replaced code by code). Nothing happens when all
// slots are in use. A file that cannot be read, or whose shapes overflow their buffers or carry
// a header that is no number, is logged and not loaded; the table stays as it was.
void LoadFont(const std::string& Cesta, const std::string& Jmeno);
// Puts the built-in font into the first free slot under InternalFontName.
void LoadInternalFont();
// Empties every slot.
void FontFreeMem();

// The slot whose name equals Name with its ASCII letters in capitals; null when none.
const TFontSlot* FindFont(const std::string& Name);
// Slot i (0..FontSlotCount-1) of the table, for the lists of loaded fonts.
const TFontSlot& FontSlot(int i);

// The character codes of a UTF-8 text in the fonts' code page (Windows-1250); a character the
// code page cannot hold becomes "?", the diameter signs become the code of the diameter shape.
std::string ShapeCodes(const std::string& Utf8);

// The built-in font in SHP source form (generated into IntFontData.cpp).
std::string_view InternalFontSource();
