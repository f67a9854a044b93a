#pragma once

#include "imagetoolkit.h"

// Row of each of the four laser lines per column of its span; -1 where no row
// is known. Reads outside the table give -1 and writes there are dropped, so
// a span longer than the table can never reach past it.
class LineTable
{
public:
    explicit LineTable(int width)
        : m_width(width > 0 ? width : 0), m_rows(ImageToolkit::alloc2DFilled<int>(4, m_width, -1))
    {}
    ~LineTable() { ImageToolkit::free2D(4, m_width, m_rows); }
    LineTable(const LineTable &) = delete;
    LineTable &operator=(const LineTable &) = delete;

    int width() const { return m_width; }
    int at(int line, int t) const
    {
        return line >= 0 && line < 4 && t >= 0 && t < m_width ? m_rows[line][t] : -1;
    }
    void set(int line, int t, int value)
    {
        if (line >= 0 && line < 4 && t >= 0 && t < m_width)
            m_rows[line][t] = value;
    }

private:
    int m_width;
    int **m_rows;
};
