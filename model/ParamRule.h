#pragma once

// What the editor may do with one parameter cell of a step; the numbers
// matter for numeric columns only.
struct ParamRule
{
    bool enabled = false;
    int maximum = 0;
    int minimum = 0;
    int step = 0;
};
