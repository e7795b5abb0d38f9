#pragma once

#include <QChar>
#include <QString>

// The initial letter of the pinyin reading of a string's first character, from its GB2312 row and cell:
// 'A' .. 'Z', or '#' for a character without one. A string that starts with an ASCII character gives that
// character. Every string gets a key.
QChar pinyinInitial(const QString &text);

// Each text containing a CJK ideograph is replaced by the one-letter key of its first character; the two
// are then compared case-insensitively. True when left sorts before right.
bool compareInitialText(const QString &left, const QString &right);
