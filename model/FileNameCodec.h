#pragma once

#include <QTextCodec>

// The program's locale codec: UTF-8 whatever the locale says, made to carry file names that are not
// UTF-8. Linux names are bytes: a name written under another encoding has
// bytes that UTF-8 cannot decode, and Qt's own codec turns them into U+FFFD,
// so QFile::decodeName and encodeName no longer give the name back and the
// file cannot be opened. Here each such byte b becomes the lone surrogate
// U+DC00 + b (no UTF-8 text can hold one) and is written back as b, so every
// name round-trips through QString: argv, QFile, QFileInfo and QDir alike.
class FileNameCodec : public QTextCodec
{
public:
    // Makes this codec the locale codec, before the first file name is
    // decoded.
    static void install();

    QByteArray name() const override;
    int mibEnum() const override;

protected:
    QString convertToUnicode(const char* in, int length, ConverterState* state) const override;
    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState* state) const override;
};
