#pragma once
// Text encodings of the files the program meets.
//
// Files of the Windows era were written in the machine's 8-bit "ANSI" code page;
// newer ones in UTF-8, sometimes with a byte-order mark, and a few in UTF-16.
// Reading: a byte-order mark decides; without one, bytes that form valid UTF-8
// are UTF-8 and anything else is Windows-1252 (the Western code page, which
// decodes every byte, so nothing read is ever lost). Writing: our own files are
// UTF-8; Windows-1252 and the other code pages are there for formats that need
// them, with '?' for characters the code page cannot hold.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

enum class TextEncoding {
    Utf8,
    Windows1252,
    Utf16LE,
    Utf16BE,
};

// A byte-order mark at the start of some bytes.
struct ByteOrderMark {
    bool found = false;
    TextEncoding encoding = TextEncoding::Utf8;
    int length = 0;  // bytes to skip: 3 for UTF-8, 2 for UTF-16
};
ByteOrderMark DetectByteOrderMark(QByteArrayView bytes);

// Text decoded together with what was found, so that a file can be written
// back in the encoding it was read in.
struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    bool hadByteOrderMark = false;
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(QByteArrayView bytes);

// UTF-8 bytes from inside a file (a value, a cell) as they stand: a leading
// U+FEFF belongs to the text, where QString::fromUtf8 would take it for a
// byte-order mark and drop it.
QString Utf8Text(QByteArrayView bytes);

// "ANSI" bytes: UTF-8 when valid, else Windows-1252.
QString DecodeAnsi(QByteArrayView bytes);
// A byte-order mark selects UTF-8 or UTF-16 (and is dropped); without one the
// bytes are decoded as "ANSI".
DecodedText DecodeText(QByteArrayView bytes);

QString DecodeWindows1252(QByteArrayView bytes);
QString DecodeUtf16(QByteArrayView bytes, bool bigEndian);  // an odd last byte gives U+FFFD

// Lossy: a character Windows-1252 cannot hold becomes '?'.
QByteArray EncodeWindows1252(const QString &text);
// The bytes of a text in an encoding, optionally led by its byte-order mark
// (Windows-1252 has none).
QByteArray EncodeText(const QString &text, TextEncoding encoding, bool withByteOrderMark = false);

// Windows code pages by number (1250-1258, 874, 437, 850, 852, 866, 932, 936,
// 949, 950, 1200/1201 UTF-16, 20127 US-ASCII, 28591-28599 ISO 8859, 65001
// UTF-8...). Decoding turns bytes that are invalid in the code page into
// U+FFFD; encoding turns characters it cannot hold into '?'. An unknown code
// page raises Exception.
bool IsCodePageSupported(int codePage);
QString DecodeCodePage(QByteArrayView bytes, int codePage);
QByteArray EncodeCodePage(const QString &text, int codePage);
// The code page of a character-set label as found in XML declarations and
// similar headers ("windows-1252", "ISO-8859-2", "Shift_JIS", "utf-8"...,
// ignoring case); 0 when the label is unknown.
int CodePageFromName(QByteArrayView label);

// Lines of a text ended by CR LF, LF or CR; a line end after the last line
// gives no extra empty line ("a\r\nb\r\n" and "a\nb" are both two lines).
QStringList SplitLines(const QString &text);
// Every line followed by the line end, the last included.
QString JoinLines(const QStringList &lines, const QString &lineEnd = QStringLiteral("\r\n"));

// A whole text file, decoded as DecodeText does; raises Exception when the file
// cannot be read.
DecodedText ReadTextFileDetect(const QString &path);
QString ReadTextFile(const QString &path);
QStringList ReadTextFileLines(const QString &path);
