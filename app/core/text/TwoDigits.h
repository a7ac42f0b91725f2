#pragma once

// Writes value's last two decimal digits at out and returns the position
// after them: the fields of the exports' sample times, millions of them.
inline char* writeTwoDigits(char* out, int value)
{
    out[0] = char('0' + value / 10 % 10);
    out[1] = char('0' + value % 10);
    return out + 2;
}

// "hh:mm:ss", and the position after it.
inline char* writeClockTime(char* out, int hour, int minute, int second)
{
    out = writeTwoDigits(out, hour);
    *out++ = ':';
    out = writeTwoDigits(out, minute);
    *out++ = ':';
    return writeTwoDigits(out, second);
}
