#pragma once
// The style enumerations of pens, brushes and fonts. Their ordinals are stored
// in design, pattern and compiled-log files, so the order is fixed.

#include <cstdint>
#include <initializer_list>

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles; bit n stands for the style of ordinal n, so the bold,
// italic and underline bits read 1, 2 and 4.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles)
    {
        for (TFontStyle s : styles)
            m_bits |= bit(s);
    }

    constexpr bool Contains(TFontStyle s) const { return (m_bits & bit(s)) != 0; }
    constexpr void Include(TFontStyle s) { m_bits |= bit(s); }
    constexpr void Exclude(TFontStyle s) { m_bits &= uint8_t(~bit(s)); }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr uint8_t Bits() const { return m_bits; }
    static constexpr TFontStyles FromBits(uint8_t bits)
    {
        TFontStyles styles;
        styles.m_bits = bits & 0x0F;
        return styles;
    }

    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    static constexpr uint8_t bit(TFontStyle s) { return uint8_t(1u << unsigned(s)); }
    uint8_t m_bits = 0;
};
