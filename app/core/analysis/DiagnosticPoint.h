#pragma once

// One sample of a period as the diagnostics see it. Pressures in pascals,
// times in hours from the period's start.
struct DiagnosticPoint
{
    double dtHours;
    // Agarwal's equivalent time (multirate): the draw-down time that would
    // give the same pressure change.
    double dteHours;
    // ln of the multirate superposition time.
    double superposition;
    double pressure;
    // The pressure change from the period's start, positive in a build-up
    // and in a draw-down alike.
    double dp;
    // The Bourdet derivative of dp against ln dte; NaN where none.
    double derivative;
};
