/*
 * Translates between bytes and UTF-16 without losing bytes that are not valid UTF-8. Decoding
 * takes the longest step it can, a whole valid sequence, or else escapes a single byte as a lone
 * low surrogate; encoding reverses both. When the caller passes a converter state, a character cut
 * at the end of one piece is kept there and put in front of the next.
 */
#include "model/FileNameCodec.h"

namespace {

constexpr ushort EscapeBase = 0xDC00;
// MIB numbers from 2000 up are free for private codecs.
constexpr int PrivateMib = 2106;

// The length of the valid UTF-8 sequence at in, 0 when it is not one
// (overlong forms, surrogates and values above U+10FFFF are not).
int sequenceLength(const uchar* in, int left, uint* code)
{
    // The lead byte gives the length, the first payload bits and the least code that needs this
    // length.
    const uchar lead = in[0];
    int length = 0;
    uint value = 0;
    uint least = 0;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // Tested before the loop, which would otherwise read past the end.
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((in[i] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC builds 0x2, 0x82, then 0x20AC.
        value = (value << 6) | (in[i] & 0x3F);
    }
    // C0 AF decodes to 0x2F, below the 0x80 a two-byte form must reach, so it is refused as
    // overlong. Refusing surrogates keeps encoded ones from being confused with the escapes.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *code = value;
    return length;
}

// Whether the bytes at in, all that is left, are the start of a longer
// sequence: a lead byte and only continuation bytes, fewer than it needs.
bool startsSequence(const uchar* in, int left)
{
    int length = 0;
    if ((in[0] & 0xE0) == 0xC0)
        length = 2;
    else if ((in[0] & 0xF0) == 0xE0)
        length = 3;
    else if ((in[0] & 0xF8) == 0xF0)
        length = 4;
    // A byte that is no lead leaves length at 0, so this also returns false for it. E2 82 with
    // nothing after it passes, as two bytes are fewer than three.
    if (left >= length)
        return false;
    for (int i = 1; i < left; ++i) {
        if ((in[i] & 0xC0) != 0x80)
            return false;
    }
    return true;
}

// The inverse of sequenceLength: the ranges match its least values, so it writes the shortest
// form. Surrogates must be handled by the caller.
void appendUtf8(QByteArray& out, uint code)
{
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

} // namespace

void FileNameCodec::install()
{
    // Qt keeps every codec made for the life of the process: one is enough.
    QTextCodec* codec = QTextCodec::codecForMib(PrivateMib);
    QTextCodec::setCodecForLocale(codec ? codec : new FileNameCodec);
}

QByteArray FileNameCodec::name() const
{
    return QByteArrayLiteral("UTF-8 file names");
}

int FileNameCodec::mibEnum() const
{
    // install() finds an already registered codec by this number.
    return PrivateMib;
}

QString FileNameCodec::convertToUnicode(const char* in, int length, ConverterState* state) const
{
    // A stream read in pieces may cut a sequence: its start waits for the
    // next piece in the state.
    QByteArray bytes;
    // The held bytes go in front of the new piece, and the count is cleared so that they are not
    // used twice.
    if (state && state->remainingChars > 0) {
        for (int i = 0; i < state->remainingChars; ++i)
            bytes.append(char(state->state_data[i]));
        state->remainingChars = 0;
    }
    bytes.append(in, length);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const int size = bytes.size();
    QString out;
    out.reserve(size);
    for (int i = 0; i < size;) {
        uint code = 0;
        const int used = sequenceLength(data + i, size - i, &code);
        // At most three bytes are held, since the longest sequence has four. Without a state there
        // is no next piece, and a cut sequence is escaped byte by byte below.
        if (used == 0 && state && startsSequence(data + i, size - i)) {
            state->remainingChars = size - i;
            for (int k = 0; k < size - i; ++k)
                state->state_data[k] = data[i + k];
            break;
        }
        if (used == 0) {
            // Only bytes from 0x80 up get here, as ASCII always decodes: E9 becomes U+DCE9. Just
            // one byte is skipped, so the next is judged afresh and E9 41 still yields the letter
            // A.
            out.append(QChar(ushort(EscapeBase + data[i])));
            ++i;
            continue;
        }
        // Codes above U+FFFF do not fit one QChar and take a surrogate pair.
        if (code >= 0x10000) {
            out.append(QChar::highSurrogate(code));
            out.append(QChar::lowSurrogate(code));
        } else {
            out.append(QChar(ushort(code)));
        }
        i += used;
    }
    return out;
}

QByteArray FileNameCodec::convertFromUnicode(const QChar* in, int length, ConverterState* state) const
{
    QByteArray out;
    // Enough for the worst case: one UTF-16 unit gives at most three bytes, and a pair gives four.
    out.reserve(length * 3);
    QString pending;
    if (state && state->remainingChars > 0) {
        pending.append(QChar(ushort(state->state_data[0])));
        state->remainingChars = 0;
    }
    pending.append(in, length);
    for (int i = 0; i < pending.size(); ++i) {
        const QChar c = pending.at(i);
        // Pairs must be recognised before escapes, because the low half of a real pair can lie in
        // the escape range. The index then steps over that half.
        if (c.isHighSurrogate()) {
            if (i + 1 < pending.size() && pending.at(i + 1).isLowSurrogate()) {
                appendUtf8(out, QChar::surrogateToUcs4(c, pending.at(i + 1)));
                ++i;
            } else if (i + 1 == pending.size() && state) {
                // A high surrogate at the very end may be half of a pair, so it waits for the next
                // piece; without a state it becomes a question mark.
                state->remainingChars = 1;
                state->state_data[0] = c.unicode();
            } else {
                out.append('?');
            }
        } else if (c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF) {
            // Restores the original byte, U+DCE9 to E9. The range starts at 0x80 because decoding
            // never escapes a lower byte.
            out.append(char(c.unicode() - EscapeBase));
        } else if (c.isLowSurrogate()) {
            // A lone low surrogate outside the escape range stands for no byte and has no UTF-8
            // form.
            out.append('?');
        } else {
            appendUtf8(out, c.unicode());
        }
    }
    return out;
}
