/*
 * Turns the options that shape a stereogram into the settings of a run. MakerOptionValues says how
 * many values an option takes, TakeMakerOption stores a value, CheckMakerCombination names options
 * that exclude each other, and Run lays what was given over the defaults of RunOptions. Bad input
 * adds a line to problems instead of raising, so several can be reported together. Decimals stay
 * fractions of whole numbers until NearestFloat rounds them, once.
 */
#include "MakerOptions.h"

#include <cctype>
#include <cmath>

#include "OptionValues.h"
#include "Random.h"

namespace {

constexpr int kMaxFractionDigits = 6;

// A decimal as digits / 10^fraction: "72.5" or "72,5" is 725 / 10^1. No
// sign, no exponent, at most six digits after the point.
struct Decimal {
    std::uint64_t digits = 0;
    std::uint64_t scale = 1;  // 10^fraction
};

// Nothing for text that is not such a decimal. A second point falls through to the refusal, as a
// sign or a space does.
std::optional<Decimal> ReadDecimal(const AnsiString& text) {
    Decimal value;
    bool point = false;
    int whole = 0, fraction = 0;
    for (const char c : text) {
        if ((c == '.' || c == ',') && !point) {
            point = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Ten digits before the point, leading zeros included, and six after it keep digits
            // below 10^16, far inside 64 bits.
            if (point ? ++fraction > kMaxFractionDigits : ++whole > 10) return std::nullopt;
            value.digits = value.digits * 10 + static_cast<std::uint64_t>(c - '0');
            if (point) value.scale *= 10;
        } else {
            return std::nullopt;
        }
    }
    // "5." and ".5" pass; an empty text or a lone point does not.
    if (whole == 0 && fraction == 0) return std::nullopt;
    return value;
}

// A decimal from low to high, both included, or nothing.
std::optional<Decimal> DecimalBetween(const AnsiString& text, std::uint64_t low, std::uint64_t high) {
    const std::optional<Decimal> value = ReadDecimal(text);
    // Compared without dividing: "72,5" between 10 and 2400 checks 725 against 100 and 24000. The
    // upper bound also keeps the caller's later multiplication by 100 from overflowing.
    if (!value || value->digits < low * value->scale || value->digits > high * value->scale) return std::nullopt;
    return value;
}

}  // namespace

RunOptions MakerOptions::Run() const {
    RunOptions run;
    if (pixelsPerCm) run.geometry.pixelsPerCm = *pixelsPerCm;
    if (eyeSeparation) run.geometry.eyeSeparation = *eyeSeparation;
    if (viewDistance) run.geometry.viewDistance = *viewDistance;
    if (dots) run.dots = *dots;
    // Has to follow the dots, since a palette overrides them.
    if (palette) run.dots = DotColours::kPalette;
    // Every call draws as a fresh start of the program would.
    run.randomStart = seed.value_or(kRandomStart);
    return run;
}

// Nothing means the option is not one of these, which differs from 0, an option without a value.
std::optional<int> MakerOptionValues(const AnsiString& option) {
    if (option == "--guides-bottom" || option == "--quiet") return 0;
    if (option == "--seed" || option == "--dots" || option == "--palette" || option == "--dpi" ||
        option == "--eye-separation" || option == "--view-distance" || option == "--guide-size")
        return 1;
    return std::nullopt;
}

void TakeMakerOption(const AnsiString& option, const AnsiString& value, MakerOptions& options,
                     std::vector<AnsiString>& problems) {
    // Records the problem and lets the reading go on.
    const auto refuse = [&](const char* wanted) { problems.push_back(BadValue(option, wanted, value)); };
    if (option == "--guides-bottom") {
        options.guidesBottom = true;
    } else if (option == "--quiet") {
        options.quiet = true;
    } else if (option == "--seed") {
        // A refused seed empties the field even if an earlier --seed had filled it; the numeric
        // options below keep their earlier value.
        options.seed = WholeNumberBetween(value, 0, kMaxSeed);
        if (!options.seed) refuse("целое число от 0 до 2147483647");
    } else if (option == "--dots") {
        if (value == "colour")
            options.dots = DotColours::kColour;
        else if (value == "grey")
            options.dots = DotColours::kGrey;
        else if (value == "bw")
            options.dots = DotColours::kBlackWhite;
        else
            refuse("colour, grey или bw");
    } else if (option == "--palette") {
        options.palette = value;
    } else if (option == "--dpi") {
        // Pixels per inch; the run takes pixels per centimetre, X / 2.54.
        if (const std::optional<Decimal> dpi = DecimalBetween(value, 10, 2400))
            options.pixelsPerCm = NearestFloat(dpi->digits * 100, dpi->scale * 254);
        else
            refuse("число от 10 до 2400 (точек на дюйм)");
    } else if (option == "--eye-separation") {
        if (const std::optional<Decimal> cm = DecimalBetween(value, 3, 12))
            options.eyeSeparation = NearestFloat(cm->digits, cm->scale);
        else
            refuse("число от 3 до 12 (см)");
    } else if (option == "--view-distance") {
        if (const std::optional<Decimal> cm = DecimalBetween(value, 5, 200))
            options.viewDistance = NearestFloat(cm->digits, cm->scale);
        else
            refuse("число от 5 до 200 (см)");
    } else if (option == "--guide-size") {
        if (const std::optional<int> size = WholeNumberBetween(value, kMinGuideSize, kMaxGuideSize))
            options.guideSize = *size;
        else
            refuse("целое число от 1 до 64 (пикселей)");
    }
}

// Adds a line for each clash and changes no option. With a texture, --palette and --dots together
// give three lines: the pair, then each by itself.
void CheckMakerCombination(const MakerOptions& options, bool texture, std::vector<AnsiString>& problems) {
    if (options.palette && options.dots)
        problems.push_back("--palette и --dots вместе не имеют смысла: цвета точек берутся из палитры");
    if (texture) {
        if (options.palette) problems.push_back("--palette не нужен с --texture: точек нет, цвета даёт текстура");
        if (options.dots) problems.push_back("--dots не нужен с --texture: точек нет, цвета даёт текстура");
        if (options.seed)
            problems.push_back("--seed не нужен с --texture: случайные точки не рисуются");
    }
}

// The float nearest to the fraction, found in whole numbers so that rounding happens once. The
// numerator must be above zero, or the loop would never gather its bits; the callers' lower limits
// see to that. For 72 dpi it gets 7200 / 254: bits starts at 28 with 88 left over, and 19
// doublings bring it past 2^23.
float NearestFloat(std::uint64_t numerator, std::uint64_t denominator) {
    // The quotient's first 24 bits, one at a time, and what remains of it.
    std::uint64_t bits = numerator / denominator, rest = numerator % denominator;
    int shift = 0;
    while (bits < (1u << 23)) {
        rest <<= 1;
        bits <<= 1;
        // Long division in base two: the remainder, doubled, yields the next bit.
        if (rest >= denominator) {
            rest -= denominator;
            bits |= 1;
        }
        ++shift;
    }
    // Rounds to nearest, a tie to the even neighbour. A carry up to 2^24 still fits a float
    // exactly.
    if (2 * rest > denominator || (2 * rest == denominator && (bits & 1) != 0)) ++bits;
    // Scaling by a power of two adds no second rounding.
    return std::ldexp(static_cast<float>(bits), -shift);
}
