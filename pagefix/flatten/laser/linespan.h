#pragma once

#include <cstdint>

// Where one laser line crosses the page: its row lies between the page sides
// startX and endX. Four of them describe a capture, the top line first.
struct LineSpan
{
    bool found = false;      // the line is usable
    bool insidePage = false; // its row lies between the upper and the lower page corners
    int32_t startX = 0;      // column where the line meets the left page side
    int32_t endX = 0;        // column where it meets the right page side
    bool gappy = false;      // its gaps add up to more than 200 columns
};
