/*
 * Saves, changes and restores the x87 control word through fnstcw and fldcw.
 */
#include "FloatPrecision.h"

namespace {

// Bits 8 and 9 of the control word: 00 24 bits, 10 53 bits, 11 64 bits.
constexpr unsigned short kPrecisionControl = 0x0300;

unsigned short ControlWord() {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

void SetControlWord(unsigned short word) { __asm__ volatile("fldcw %0" : : "m"(word) : "memory"); }

}  // namespace

// The OR leaves the rounding mode and exception masks alone: 0x027F becomes 0x037F.
ExtendedPrecision::ExtendedPrecision() : saved_(ControlWord()) { SetControlWord(saved_ | kPrecisionControl); }

ExtendedPrecision::~ExtendedPrecision() { SetControlWord(saved_); }
