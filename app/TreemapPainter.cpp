/*
 * Shades a treemap layout into a picture, pixel by pixel. paintTreemap fills the image with the
 * frame colour and then hands each tile to paintTile, which takes the base colour from the tile's
 * branch and kind and its brightness from the slope of the tile's surface. Two scratch vectors
 * belong to paintTreemap and are resized per tile, so that their memory can be reused from one
 * tile to the next.
 */
#include "app/TreemapPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr QRgb kFrameColour = qRgb(48, 48, 48);

// The light: ambient, plus diffuse from a source up and to the upper left.
constexpr double kAmbient = 0.16;
constexpr double kDiffuse = 0.84;
// The light's direction is (-1, -1, 10) divided by its length, the root of 102, so that a dot
// product with it needs dividing only by the normal's own length to give a cosine.
const double kLightLength = std::sqrt(1.0 + 1.0 + 100.0);
const double kLightX = -1.0 / kLightLength;
const double kLightY = -1.0 / kLightLength;
const double kLightZ = 10.0 / kLightLength;

// Edges are rounded, not widths: two tiles that meet at 10.4 both get pixel edge 10, leaving
// neither a gap nor an overlap. The clamp keeps writes inside the image.
int pixelEdge(double at, int limit) {
    return std::clamp(static_cast<int>(std::lround(at)), 0, limit);
}

QRgb tileColour(const TreemapTile& tile) {
    const QRgb base = treemapBranchColour(tile.branch);
    if (tile.kind == TreemapTileKind::Folder)
        return base;
    // A folder's own files and single files: paler, so they stand apart from folders.
    const auto paler = [](int channel) { return channel + (255 - channel) * 2 / 5; };
    // Each channel goes two fifths of its way to 255: (80, 120, 230) becomes (150, 174, 240).
    return qRgb(paler(qRed(base)), paler(qGreen(base)), paler(qBlue(base)));
}

// `columnLight` and `columnNormal` hold, per column of the tile, the
// normal's x part times the light's and squared: the rows need only add theirs.
void paintTile(const TreemapTile& tile, QImage& image, std::vector<double>& columnLight,
               std::vector<double>& columnNormal) {
    const int left = pixelEdge(tile.rect.x, image.width());
    const int right = pixelEdge(tile.rect.x + tile.rect.width, image.width());
    const int top = pixelEdge(tile.rect.y, image.height());
    const int bottom = pixelEdge(tile.rect.y + tile.rect.height, image.height());
    // A tile thinner than a pixel can round to nothing. Leaving here also keeps the width positive
    // for the resize below.
    if (right <= left || bottom <= top)
        return;
    const TreemapSurface& surface = tile.surface;
    columnLight.resize(static_cast<std::size_t>(right - left));
    columnNormal.resize(columnLight.size());
    for (int px = left; px < right; ++px) {
        // The slope is taken at the pixel's centre, in image coordinates and not relative to the
        // tile. The normal is (-dz/dx, -dz/dy, 1).
        const double nx = -(2 * surface.xx * (px + 0.5) + surface.x);
        columnLight[static_cast<std::size_t>(px - left)] = nx * kLightX;
        columnNormal[static_cast<std::size_t>(px - left)] = nx * nx;
    }
    const QRgb colour = tileColour(tile);
    const double red = qRed(colour);
    const double green = qGreen(colour);
    const double blue = qBlue(colour);
    for (int py = top; py < bottom; ++py) {
        const double ny = -(2 * surface.yy * (py + 0.5) + surface.y);
        const double rowLight = ny * kLightY + kLightZ;
        // The 1.0 is the normal's z part squared; it also keeps the root below from ever being
        // zero.
        const double rowNormal = ny * ny + 1.0;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        for (int px = left; px < right; ++px) {
            const std::size_t column = static_cast<std::size_t>(px - left);
            const double cosine = (columnLight[column] + rowLight) / std::sqrt(columnNormal[column] + rowNormal);
            // A slope turned away from the light has a negative cosine and keeps the ambient 0.16
            // alone. A flat spot gets about 0.16 + 0.84 * 0.99 = 0.99.
            const double light = kAmbient + kDiffuse * std::max(0.0, cosine);
            line[px] =
                qRgb(std::min(255, static_cast<int>(red * light)), std::min(255, static_cast<int>(green * light)),
                     std::min(255, static_cast<int>(blue * light)));
        }
    }
}

}  // namespace

QRgb treemapBranchColour(std::uint32_t branch) {
    static constexpr std::array<QRgb, 12> kPalette = {
        qRgb(160, 160, 160), qRgb(80, 120, 230), qRgb(60, 190, 90),  qRgb(230, 90, 80),
        qRgb(230, 200, 60),  qRgb(170, 90, 220), qRgb(60, 200, 210), qRgb(240, 140, 50),
        qRgb(220, 90, 170),  qRgb(140, 190, 60), qRgb(90, 150, 200), qRgb(200, 150, 110),
    };
    if (branch == 0)
        return kPalette[0];
    // Entry 0 is kept for branch 0, so the others cycle through entries 1 to 11: branch 11 takes
    // entry 11, branch 12 entry 1 again.
    return kPalette[1 + (branch - 1) % (kPalette.size() - 1)];
}

QImage paintTreemap(const TreemapLayout& layout, int width, int height) {
    // At least one pixel each way, since a QImage of zero width or height is null.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    if (image.isNull())  // no memory for it: nothing drawn
        return image;
    image.fill(kFrameColour);
    std::vector<double> columnLight;
    std::vector<double> columnNormal;
    for (const TreemapTile& tile : layout.tiles())
        paintTile(tile, image, columnLight, columnNormal);
    return image;
}
