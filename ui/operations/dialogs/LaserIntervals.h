#pragma once
// The laser dialogs' two ways of giving the spacing of engraved lines: a
// line interval in millimetres and dots (lines) per inch.

// Dots per inch of a line interval: the whole part of 25.4 / interval, held
// to [minimum, maximum]; an interval of 0 or less gives the minimum.
int dotsPerInch(double interval, int minimum, int maximum);

// The line interval of `dots` per inch (25.4 / dots); 0 for no dots.
double lineIntervalOf(int dots);
