#pragma once
// The depth and separation as the x87 unit computes them in long double, its
// 80-bit extended format: what the program's integer arithmetic must equal.
// For the proofs only, on x86-64, each on a thread at 64-bit precision (Linux
// starts its threads so; Windows at 53 bits: At64Bits sets it).
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64, "the x87 reference needs the 80-bit extended format");

namespace x87 {

// Bits 8 and 9 of the control word: 10 rounds at 53 bits, 11 at 64.
inline unsigned short PrecisionControl() {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word & 0x0300;
}
constexpr unsigned short k53Bits = 0x0200, k64Bits = 0x0300;

inline void SetPrecisionControl(unsigned short bits) {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    word = static_cast<unsigned short>((word & ~0x0300) | bits);
    __asm__ volatile("fldcw %0" : : "m"(word));
}

// The calling thread at 64-bit precision while it lives.
struct At64Bits {
    unsigned short before = PrecisionControl();
    At64Bits() { SetPrecisionControl(k64Bits); }
    ~At64Bits() { SetPrecisionControl(before); }
    At64Bits(const At64Bits&) = delete;
    At64Bits& operator=(const At64Bits&) = delete;
};

// The quotient of the colour value v, stored as a double.
inline double Quotient(int v) { return static_cast<double>(static_cast<long double>(v) / 16777215.0L); }

inline int Depth(double quotient, int quality) {
    return static_cast<int>(static_cast<long double>(quality) * quotient + 200);
}

inline int ColorDepth(int v, int quality) { return Depth(Quotient(v), quality); }

inline int Separation(float pixelsPerCm, float eyeSeparation, float viewDistance, int z) {
    const long double a = static_cast<long double>(pixelsPerCm) * eyeSeparation;
    const long double n = a * z;
    const long double m = z + static_cast<long double>(pixelsPerCm) * viewDistance;
    const float q = static_cast<float>(n / m);
    return static_cast<int>(static_cast<long double>(q) + 0.5L);
}

}  // namespace x87
