// The badge atlas: every model's name sits in the middle of its badge, as the others do.

#include "faceplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The rows of a badge's lettering, measured in the rendered atlas (pixel rows, y down).
struct Rows {
    double top, bottom; // the first row's top edge, the last row's bottom edge
    double centre() const { return (top + bottom) / 2; }
};

double luminance(std::uint32_t argb) {
    const double alpha = (argb >> 24) & 0xff;
    if (alpha == 0) {
        return 0;
    }
    const double r = ((argb >> 16) & 0xff) / alpha;
    const double g = ((argb >> 8) & 0xff) / alpha;
    const double b = (argb & 0xff) / alpha;
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

// The band the capitals fill: the rows where the brass lettering covers at least a quarter of
// what its fullest row covers. A tail below the line (the Q's) or a round letter's overshoot
// covers a few columns only and stays out, so the band runs from the cap line to the
// baseline whatever the letters.
Rows letteringRows(const artwork::Canvas& canvas, const artwork::Badge& badge) {
    cairo_surface_flush(canvas.surface);
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface);
    const int stride = cairo_image_surface_get_stride(canvas.surface);
    // Inside the inner rim (19 points in) and clear of the diamonds (62 ± 8 points in).
    const int x0 = static_cast<int>(badge.x + 80), x1 = static_cast<int>(badge.x + 594);
    const int y0 = static_cast<int>(badge.y + 24), y1 = static_cast<int>(badge.y + 129);
    std::vector<int> coverage;
    for (int y = y0; y < y1; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        coverage.push_back(static_cast<int>(std::count_if(
            row + x0, row + x1, [](std::uint32_t p) { return luminance(p) > 0.35; })));
    }
    const int fullest = *std::max_element(coverage.begin(), coverage.end());
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(coverage.size()); ++i) {
        if (fullest > 0 && coverage[i] * 4 >= fullest) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    return {double(y0 + first), double(y0 + last + 1)};
}

TEST(BadgeAtlas, EveryNameSitsInTheMiddleOfItsBadge) {
    artwork::Canvas canvas(artwork::atlasWidth, artwork::atlasHeight, 1);
    artwork::badgeAtlas(canvas);
    for (const artwork::Badge& badge : artwork::badges) {
        const Rows rows = letteringRows(canvas, badge);
        const double middle = badge.y + artwork::badgeHeight / 2;
        EXPECT_GT(rows.bottom - rows.top, 40) << badge.name; // the capitals were found
        EXPECT_NEAR(rows.centre(), middle, 0.75) << badge.name;
    }
}

} // namespace
