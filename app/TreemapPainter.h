#pragma once
// Paints a treemap layout into an image: each tile's cushion lit from the
// upper left (van Wijk and van de Wetering, 1999), in its branch's colour;
// the frames between the levels are what no tile covers. Each pixel is
// written once, straight into the image's lines.

#include <QImage>
#include <QRgb>

#include "run/TreemapLayout.h"

// The colour of the tiles below the root's child `branch` (0: the root's own).
QRgb treemapBranchColour(std::uint32_t branch);

// An image of `width` x `height` (the layout's) with the layout painted in it.
QImage paintTreemap(const TreemapLayout& layout, int width, int height);
