/*
 * Follows the Huffman codes of a sequential JPEG's scans to find whether every block's data is
 * there, without computing any samples. The caller hands over segments in file order: the frame
 * must come before its scans, and tables and the restart interval before the scans that use them.
 * Each call stores what later scans need, and Scan then reads the coded bytes through Bits, block
 * by block. The outcome gathers in whole_, which any failure clears and nothing here sets again. A
 * progressive frame's scans are passed over and leave it as it was.
 */
#include "JpegScans.h"

#include <algorithm>

namespace {

// The tables that the format gives as its example (luminance and
// chrominance, DC then AC), as a table segment holds them: decoders use them
// for tables 0 and 1 where a file, as a motion-JPEG frame does, defines none.
constexpr std::uint8_t kStandardTables[] = {
    0x00, 0x00, 0x01, 0x05, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x10, 0x00, 0x02,
    0x01, 0x03, 0x03, 0x02, 0x04, 0x03, 0x05, 0x05, 0x04, 0x04, 0x00, 0x00, 0x01, 0x7D, 0x01, 0x02,
    0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0, 0x24, 0x33,
    0x62, 0x72, 0x82, 0x09, 0x0A, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A,
    0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x53,
    0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x73,
    0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x92,
    0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9,
    0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7,
    0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2, 0xE3, 0xE4,
    0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA,
    0x01, 0x00, 0x03, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x11, 0x00, 0x02,
    0x01, 0x02, 0x04, 0x04, 0x03, 0x04, 0x07, 0x05, 0x04, 0x04, 0x00, 0x01, 0x02, 0x77, 0x00, 0x01,
    0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09, 0x23, 0x33, 0x52, 0xF0, 0x15, 0x62,
    0x72, 0xD1, 0x0A, 0x16, 0x24, 0x34, 0xE1, 0x25, 0xF1, 0x17, 0x18, 0x19, 0x1A, 0x26, 0x27, 0x28,
    0x29, 0x2A, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A,
    0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A,
    0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
    0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
    0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5,
    0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE2, 0xE3,
    0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA,
};

std::uint32_t Be16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] << 8 | p[1]); }

// The bits of coded data, high bit first, with 0xFF 0x00 read as 0xFF. A
// marker ends the bits: asking for more there is running out.
class Bits {
public:
    Bits(const std::uint8_t* data, std::size_t size) : at_(data), end_(data + size) {}

    // The next bit, or −1 when the data has run out.
    int Next() {
        // A new byte is fetched only when the last one is used up. At a marker at_ stays put, so
        // further calls keep returning −1 and Restart can still find the marker.
        if (count_ == 0) {
            if (at_ >= end_) return -1;
            if (at_[0] == 0xFF) {
                if (at_ + 1 >= end_ || at_[1] != 0) return -1;  // a marker
                at_ += 2;
                byte_ = 0xFF;
            } else {
                byte_ = *at_++;
            }
            count_ = 8;
        }
        --count_;
        return (byte_ >> count_) & 1;
    }
    // n bits as a number, or −1.
    long Take(int n) {
        // With n = 0 nothing is read and the result is 0, which is no failure: a DC code of size 0
        // has no bits after it.
        long value = 0;
        for (int i = 0; i < n; ++i) {
            const int bit = Next();
            if (bit < 0) return -1;
            value = value << 1 | bit;
        }
        return value;
    }
    // Past the rest of the interval's data, then the restart marker expected
    // there. Bytes left over before the marker are passed, as decoders pass
    // them (libjpeg-turbo says nothing of a byte it has already buffered).
    bool Restart(int number) {
        // The unread bits of the current byte are padding, since an interval's data ends on a
        // whole byte.
        count_ = 0;
        while (end_ - at_ >= 2 && !(at_[0] == 0xFF && at_[1] != 0)) at_ += at_[0] == 0xFF ? 2 : 1;
        // The marker must carry the expected number, 0 to 7; a different one means that an
        // interval was lost or repeated.
        if (end_ - at_ < 2 || at_[1] != 0xD0 + number) return false;
        at_ += 2;
        return true;
    }

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
    // The byte being read, of which the low count_ bits are still to be given out.
    unsigned byte_ = 0;
    int count_ = 0;
};

}  // namespace

// The example tables go in first, so that a table the file defines replaces the one with its class
// and number.
BaselineScans::BaselineScans() {
    Tables(kStandardTables, sizeof kStandardTables);
}

// Reads the first six bytes before it checks the length, so the caller must supply at least those;
// the marker walk in JpegReader.cpp does.
void BaselineScans::Frame(const std::uint8_t* segment, std::size_t length, bool progressive) {
    progressive_ = progressive;
    height_ = static_cast<int>(Be16(segment + 1));
    width_ = static_cast<int>(Be16(segment + 3));
    // Capped at 4, which also bounds the arrays of four that Scan fills for its components.
    components_ = std::min<int>(segment[5], 4);
    if (length < 6 + 3 * static_cast<std::size_t>(components_)) {
        whole_ = false;
        return;
    }
    for (int c = 0; c < components_; ++c) {
        // Three bytes a component: its id, then the sampling factors in one byte, so 0x21 gives h
        // = 2 and v = 1.
        component_[c] = {segment[6 + 3 * c], segment[7 + 3 * c] >> 4, segment[7 + 3 * c] & 15};
        maxH_ = std::max(maxH_, component_[c].h);
        maxV_ = std::max(maxV_, component_[c].v);
    }
}

// One segment may hold several tables, each a byte of class and number, 16 counts of codes by
// length, then the values.
void BaselineScans::Tables(const std::uint8_t* segment, std::size_t length) {
    std::size_t at = 0;
    while (at < length) {
        if (length - at < 17) {
            whole_ = false;
            return;
        }
        const int tableClass = segment[at] >> 4, id = segment[at] & 15;
        const std::uint8_t* counts = segment + at + 1;
        std::size_t total = 0;
        for (int i = 0; i < 16; ++i) total += counts[i];
        if (tableClass > 1 || id > 3 || total > 256 || total > length - at - 17) {
            whole_ = false;
            return;
        }
        Huffman& table = tableClass == 0 ? dc_[id] : ac_[id];
        // Cleared first, because the loop below may stop early and would otherwise leave lengths
        // of the former table behind.
        table = Huffman{};
        std::copy(segment + at + 17, segment + at + 17 + total, table.values);
        // The canonical codes: each length's codes follow the shorter ones'.
        int code = 0, index = 0;
        // For each length, first is the index of its first value, and minCode and maxCode bound
        // its codes. With one code of 2 bits and five of 3 bits, length 2 has code 0 at index 0,
        // and length 3 has codes 2 to 6 from index 1.
        for (int bits = 1; bits <= 16 && !table.overfull; ++bits) {
            table.first[bits] = index;
            table.minCode[bits] = code;
            code += counts[bits - 1];
            index += counts[bits - 1];
            table.maxCode[bits] = counts[bits - 1] > 0 ? code - 1 : -1;
            // Only marked here: the file is refused when a scan uses such a table, not for merely
            // defining it.
            table.overfull = code > (1 << bits);  // more codes than the length can hold
            code <<= 1;
        }
        table.defined = true;
        at += 17 + total;
    }
}

void BaselineScans::RestartInterval(const std::uint8_t* segment, std::size_t length) {
    if (length < 2) whole_ = false;
    else restartInterval_ = Be16(segment);
}

void BaselineScans::Scan(const std::uint8_t* header, std::size_t length, const std::uint8_t* coded,
                         std::size_t codedLength) {
    // Once damage is found, later scans need no following.
    if (progressive_ || !whole_) return;
    const int count = length >= 1 ? header[0] : 0;
    if (count < 1 || count > components_ || length < 1 + 2 * static_cast<std::size_t>(count)) {
        whole_ = false;
        return;
    }
    struct InScan {
        const Component* component;
        const Huffman* dc;
        const Huffman* ac;
    } scan[4];
    // Each component has two bytes in the header: its id, then its table numbers, so 0x10 means DC
    // table 1 and AC table 0.
    for (int i = 0; i < count; ++i) {
        const int id = header[1 + 2 * i], dc = header[2 + 2 * i] >> 4, ac = header[2 + 2 * i] & 15;
        const Component* found = nullptr;
        for (int c = 0; c < components_; ++c)
            if (component_[c].id == id) found = &component_[c];
        if (found == nullptr || dc > 3 || ac > 3 || !dc_[dc].defined || !ac_[ac].defined || dc_[dc].overfull ||
            ac_[ac].overfull) {
            whole_ = false;
            return;
        }
        scan[i] = {found, &dc_[dc], &ac_[ac]};
    }

    Bits bits(coded, codedLength);
    const auto decode = [&bits](const Huffman& table) -> int {
        int code = 0;
        // The code grows a bit at a time until it is no larger than the greatest code of its
        // length. This works because canonical codes make the start of a longer code exceed every
        // code of the shorter length.
        for (int length = 1; length <= 16; ++length) {
            const int bit = bits.Next();
            if (bit < 0) return -1;
            code = code << 1 | bit;
            // In the example at Tables, the bits 100 make code 4 of length 3, which is value 1 + 4
            // − 2 = 3 of the table. A length without codes has maxCode −1 and is skipped.
            if (table.maxCode[length] >= 0 && code <= table.maxCode[length])
                return table.values[(table.first[length] + code - table.minCode[length]) & 0xFF];
        }
        return -1;  // no code of the table
    };
    const auto block = [&](const InScan& in) {
        const int dc = decode(*in.dc);
        // The DC value is the count of bits that follow. They are read only to see that they are
        // there.
        if (dc < 0 || dc > 16 || bits.Take(dc) < 0) return false;
        // Position 0 was the DC coefficient, so the AC ones run from 1 to 63.
        for (int k = 1; k < 64;) {
            const int rs = decode(*in.ac);
            if (rs < 0) return false;
            const int run = rs >> 4, size = rs & 15;
            if (size == 0) {
                // Size 0 with run 15 stands for sixteen zeros; with another run it ends the block
                // early.
                if (run != 15) break;  // the end of the block
                k += 16;
                continue;
            }
            if (bits.Take(size) < 0) return false;
            // Past the zeros and the coefficient itself: at k = 1, 0x23 means two zeros and a
            // 3-bit value, so k becomes 4.
            k += run + 1;
        }
        return true;
    };

    // One component alone goes block by block over its own grid; several go
    // unit by unit, each unit h × v blocks of each.
    const auto ceilDiv = [](long a, long b) { return (a + b - 1) / b; };
    long units, perUnit[4];
    if (count == 1) {
        const Component& c = *scan[0].component;
        // The component's own size is rounded up to whole blocks, not to whole units: at width 17
        // with h = maxH_ = 2 it is 3 blocks across, where the units of a shared scan would hold 4.
        units = ceilDiv(ceilDiv(static_cast<long>(width_) * c.h, maxH_), 8) *
                ceilDiv(ceilDiv(static_cast<long>(height_) * c.v, maxV_), 8);
        perUnit[0] = 1;
    } else {
        // A unit covers 8 × maxH_ by 8 × maxV_ pixels, and a partly filled one at the right or
        // bottom side is coded in full.
        units = ceilDiv(width_, 8L * maxH_) * ceilDiv(height_, 8L * maxV_);
        for (int i = 0; i < count; ++i) perUnit[i] = static_cast<long>(scan[i].component->h) * scan[i].component->v;
    }
    int restart = 0;
    for (long unit = 0; unit < units; ++unit) {
        // Markers stand only between intervals: 10 units at an interval of 4 have them before
        // units 4 and 8, numbered 0 and 1.
        if (restartInterval_ > 0 && unit > 0 && unit % restartInterval_ == 0) {
            if (!bits.Restart(restart)) {
                whole_ = false;
                return;
            }
            restart = (restart + 1) % 8;
        }
        // Within a unit the components come in the scan header's order, each with all its blocks
        // together.
        for (int i = 0; i < count; ++i)
            for (long b = 0; b < perUnit[i]; ++b)
                if (!block(scan[i])) {
                    whole_ = false;
                    return;
                }
    }
}
