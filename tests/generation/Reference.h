#pragma once
// The generators' algorithm read as plainly as possible, independent of the
// program's code: its own random state, a pixel grid [x][y] filled row by row
// and written out at the end. Tests compare the program against it.
#include <cstdint>
#include <functional>
#include <vector>

struct ReferenceGenerator {
    std::uint64_t state = 22695478;
    int width, height;
    std::function<int(int, int)> separation;  // of pixel (x, y)

    int Below(int n) {
        state = state * 0x0000015A00004E35ull + 1;
        return static_cast<int>((state >> 32) & 0x7FFFFFFF) % n;
    }

    // Rows of 3 × width bytes, blue, green, red, top row first.
    std::vector<std::vector<std::uint8_t>> Output(const std::vector<std::vector<std::uint32_t>>& grid) {
        std::vector<std::vector<std::uint8_t>> rows(height, std::vector<std::uint8_t>(3 * width));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t c = grid[x][y];
                rows[y][3 * x] = static_cast<std::uint8_t>(c >> 16);
                rows[y][3 * x + 1] = static_cast<std::uint8_t>(c >> 8);
                rows[y][3 * x + 2] = static_cast<std::uint8_t>(c);
            }
        return rows;
    }

    std::vector<std::vector<std::uint8_t>> RandomDot() {
        std::vector<std::vector<std::uint32_t>> grid(width, std::vector<std::uint32_t>(height));
        std::vector<std::uint32_t> colour(width);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) colour[x] = static_cast<std::uint32_t>(Below(65025) + 100);
            int unused = 0;
            std::vector<int> same = Link(y, &unused);
            for (int x = width - 1; x >= 0; --x) grid[x][y] = same[x] == x ? colour[x] : grid[same[x]][y];
        }
        return Output(grid);
    }

    std::vector<std::vector<std::uint8_t>> Textured(const std::function<std::uint32_t(int, int)>& texture) {
        std::vector<std::vector<std::uint32_t>> grid(width, std::vector<std::uint32_t>(height));
        int period = -10000000, lastLinked = -9;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) Below(65025);
            std::vector<int> same = Link(y, &period);
            for (int x = width - 1; x >= 0; --x) {
                if (same[x] != x) {
                    grid[x][y] = grid[same[x]][y];
                    lastLinked = x;
                } else if (x + 1 == lastLinked) {
                    grid[x][y] = grid[x + 1][y];
                } else {
                    grid[x][y] = texture(x % period, y);
                }
            }
        }
        return Output(grid);
    }

private:
    // The row's link table, built as the algorithm says; every separation
    // met raises *maxSeparation.
    std::vector<int> Link(int y, int* maxSeparation) {
        std::vector<int> same(width);
        for (int x = 0; x < width; ++x) same[x] = x;
        for (int x = 0; x < width; ++x) {
            int s = separation(x, y);
            if (s > *maxSeparation) *maxSeparation = s;
            int left = x - s / 2, right = left + s;
            if (left < 0 || right >= width) continue;
            int k = same[left];
            while (k != left && k != right) {
                if (k < right) {
                    left = k;
                } else {
                    left = right;
                    right = k;
                }
                k = same[left];
            }
            same[left] = right;
        }
        return same;
    }
};
