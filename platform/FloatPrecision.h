#pragma once
// The x87 unit's precision control, which decides how long double arithmetic
// rounds. It is per thread, and a thread that the system starts may run at
// 53 bits (Windows starts its threads so): the depth and separation
// arithmetic needs the 64-bit significand of the extended format.

// Sets the calling thread to 64-bit precision while it lives, then gives the
// thread back the control word it had.
class ExtendedPrecision {
public:
    ExtendedPrecision();
    ~ExtendedPrecision();
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

private:
    unsigned short saved_;
};
