#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/number_text/number_text.h"
#include "export/number_text/text_line.h"
#include "export/run/null_value.h"
#include "export/run/stamp.h"

namespace tallowmere {

// Writes the ten header lines of a ZMAP point file, one Write each, ending in a line feed.
template <class Stream>
void WriteZmapXyzHeader(Stream& out, const std::string& layer_name, const std::string& date_text,
                        const std::string& time_text) {
    const std::string lines[] = {
        "!",
        "!     FILE NAME :  " + layer_name,
        "!     FORMATTED FILE CREATION DATE:  " + date_text,
        "!     FORMATTED FILE CREATION TIME:   " + time_text,
        "!",
        "@" + ZmapHeaderName(layer_name) + " HEADER                    ,      DATA,      80,       1",
        " X (EASTING)         , 1, 1, 1,  1, 15, 5,  0.1000000E+31,            , 15, 5, 0",
        " Y (NORTHING)        , 2, 2, 1, 16, 30, 5,  0.1000000E+31,            , 15, 5, 0",
        " Z VALUE             , 3, 3, 1, 31, 45, 5,  0.1000000E+31,            , 15, 5, 0",
        "@",
    };
    for (const std::string& line : lines) out.Write(line + '\n');
}

// Writes one line per cell: the easting and northing of the cell's centre and its value.
template <class Stream>
class ZmapXyzLineWriter {
public:
    // `xmin`, `ymin` are the grid's lower-left corner.
    ZmapXyzLineWriter(Stream& out, NullTest null, double xmin, double ymin, double cell_width, double cell_height)
        : out_(out),
          null_(null),
          cell_width_(cell_width),
          cell_height_(cell_height),
          east_offset_(cell_width * 0.5 + xmin),
          north_offset_(cell_height * 0.5 + ymin) {}

    // The cell at column `column` (from the west edge) and row `row` (from the north edge) of a
    // grid `rows` rows high. A column's cells share one easting and a row's one northing, so each
    // text is made once and written again for the cells that share it.
    void Cell(double value, std::int32_t column, std::int32_t row, std::int32_t rows) {
        // The line begins with the easting and its blank, and keeps them from one cell of a
        // column to the next.
        if (column != easting_column_) {
            line_.Clear();
            AppendZmapValueText(line_, column * cell_width_ + east_offset_, kFileDecimalSeparator);
            line_.Append(' ');
            easting_size_ = line_.Size();
            easting_column_ = column;
        }
        if (rows != northing_rows_) {
            northings_.assign(static_cast<std::size_t>(rows), std::string());
            northing_rows_ = rows;
        }
        std::string& northing = northings_[static_cast<std::size_t>(row)];
        if (northing.empty()) {
            AppendZmapValueText(northing, (rows - 1 - row) * cell_height_ + north_offset_, kFileDecimalSeparator);
            northing += ' ';
        }

        line_.Truncate(easting_size_);
        line_.Append(northing);
        if (null_.IsNull(value)) {
            line_.Append(kZmapNullText);
        } else {
            AppendZmapValueText(line_, value, kFileDecimalSeparator);
        }
        line_.Append('\n');
        out_.Write(line_.View());
    }

private:
    Stream& out_;
    NullTest null_;
    double cell_width_;
    double cell_height_;
    double east_offset_;
    double north_offset_;
    std::int32_t easting_column_ = -1;
    std::size_t easting_size_ = 0;  // of the easting and its blank at the line's start
    std::int32_t northing_rows_ = 0;
    std::vector<std::string> northings_;  // by row, each with its blank, made when first needed
    TextLine line_;
};

}  // namespace tallowmere
