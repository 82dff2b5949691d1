#pragma once
// The probing wizard's image sizes for the height the control panel leaves
// it: the caps of the card images on pages 0 to 3 and the size of the
// page-4 sequence picture and its caption overlay. Pure arithmetic, in
// pixels.

// What a page's cards may use: the stacked widget's height less the title
// row, the page's extra rows and 30 px, at least 60.
int probeAvailableHeight(int stackHeight, int titleHeight, int extraHeight);
// Cap of a single row of cards (pages 0 and 3; the preparation card also
// keeps its 50 px caption free).
int probeSingleRowCap(int available, bool preparationCard);
// Cap of each row of a two-row card grid (pages 1 and 2).
int probeTwoRowCap(int available);
// Height of the page-4 picture: the animation scaled to `width` at its
// nominal aspect (386 x 216 when none is known), no taller than
// `availableHeight`, at least 40.
int probeSequencePictureHeight(int availableHeight, int width, int nominalWidth, int nominalHeight);
// Width of the caption overlay over a picture `pictureWidth` wide.
int probeCaptionOverlayWidth(int pictureWidth);
