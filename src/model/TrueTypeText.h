// TrueType text outlines: the glyphs of a text turned into closed polylines of lines and arcs,
// gathered in an outline group in the text's own frame.
#pragma once

#include "model/Entity.h"
#include "model/TextParams.h"
#include "model/Types.h"

#include <cstdint>
#include <memory>
#include <string>

struct FT_FaceRec_;

namespace TrueTypeText {

// Glyph space: the font's cell (ascent plus descent) is this many units high, x along the base
// line from the character's origin, y up.
constexpr Extended CellUnits = 1000;
// Largest distance in glyph units between a glyph's curves and the arcs that replace them.
constexpr Extended OutlineTol = 0.5L;
// The layer the outline polylines are made on, before they take the text's layer.
constexpr std::uint8_t OutlineLayer = 16;

// An installed font chosen by family and style (fontconfig, which also offers the metric
// twins of names such as Arial), opened for its outlines (FreeType). A family that is not
// installed gets the font fontconfig offers in its place; a style the family has no face for
// is made from the face offered (bold strokes widened, italic leant), so that it never comes
// out plain.
class TTrueTypeFont {
public:
    TTrueTypeFont(const std::string& Family, bool Bold, bool Italic);
    ~TTrueTypeFont();
    TTrueTypeFont(const TTrueTypeFont&) = delete;
    TTrueTypeFont& operator=(const TTrueTypeFont&) = delete;

    // False when no scalable font could be opened (logged).
    bool Valid() const { return Face != nullptr; }
    // What was opened, as the font names itself.
    std::string FamilyName() const;
    std::string StyleName() const;

    bool HasGlyph(char32_t Code) const;
    // Kerning between two characters in glyph units, 0 when the font has no pair for them.
    Extended Kerning(char32_t Prev, char32_t Code) const;
    // The font's own capital height in glyph units, 0 when it does not state one.
    Extended CapHeight() const;
    Extended EmSize() const;

    FT_FaceRec_* Handle() const { return Face.get(); }
    // Glyph units per font unit.
    Extended UnitScale() const { return Scale; }
    // The style asked for is made from a face without it.
    bool SyntheticBold() const { return MakeBold; }
    bool SyntheticItalic() const { return MakeItalic; }

private:
    struct TCloser {
        void operator()(FT_FaceRec_* f) const;
    };
    std::unique_ptr<FT_FaceRec_, TCloser> Face;
    Extended Scale = 0;
    bool MakeBold = false;
    bool MakeItalic = false;
};

// Appends the closed polylines of the character's outline (one per contour, made on
// OutlineLayer, curves within Tol) to First/Last; returns the character's advance in glyph
// units. A glyph whose outline cannot be read stops there: its unfinished contour is dropped,
// the polylines made so far stay and the advance is 0.
Extended GlyphToPlines(const TTrueTypeFont& Font, char32_t Code, Extended Tol, Adresa& First,
                       Adresa& Last);

// A new outline group, linked into no list and not drawn, holding the polylines of every
// character of the UTF-8 Text laid out along the base line from x = 0: Spacing glyph units
// before each character, the first one included, and the font's kerning between neighbours.
// Null when no character has an outline.
Adresa TextToOutlines(const TTrueTypeFont& Font, const std::string& Text, Extended Tol,
                      Extended Spacing);

// The outline group of the TrueType text Par (font JmFontu, bold and italic from Justify) in
// the text's own frame: base line on y = 0, capital height Vyska (measured on the letter E, or
// the font's own capital height or em size when it has no E), extra spacing of Zkos percent of
// that height before each character, x stretched by WidthFactor; its polylines on Layer. Null
// when no character has an outline or no font could be opened. Placing it is the caller's.
Adresa OutlineGroup(const ParText& Par, std::uint8_t Layer);

} // namespace TrueTypeText
