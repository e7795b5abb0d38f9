// Fuzz target: the Persian calendar's day counting and text converters and the pinyin keys, on any input.
// Input: three 32-bit numbers, then a format and a text separated by a newline.
#include "jalalidate.h"
#include "zqpinyin.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int32_t numbers[3] = {0, 0, 0};
    if (size >= sizeof(numbers)) {
        std::memcpy(numbers, data, sizeof(numbers));
        data += sizeof(numbers);
        size -= sizeof(numbers);
    }
    // Every real Persian date of a sane year goes to the Gregorian calendar and back unchanged.
    const int year = numbers[0] % 100000;
    const int month = 1 + int(uint32_t(numbers[1]) % 12);
    const int day = 1 + int(uint32_t(numbers[2]) % uint32_t(JalaliDate(year, month, 1).daysInMonth()));
    int gy = 0, gm = 0, gd = 0, jy = 0, jm = 0, jd = 0;
    jalaliToGregorianYmd(year, month, day, gy, gm, gd);
    gregorianToJalaliYmd(gy, gm, gd, jy, jm, jd);
    if (jy != year || jm != month || jd != day)
        std::abort();
    // Any numbers at all: no crash.
    jalaliToGregorianYmd(numbers[0], numbers[1], numbers[2], gy, gm, gd);
    gregorianToJalaliYmd(numbers[0], numbers[1], numbers[2], jy, jm, jd);
    JalaliDate(numbers[0], numbers[1], numbers[2]).addMonths(numbers[1]).dayOfWeek();
    jalaliNthWeekday(numbers[0], numbers[1], numbers[2], numbers[0]);

    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const int cut = int(input.indexOf(QLatin1Char('\n')));
    const QString format = cut >= 0 ? input.left(cut) : input;
    const QString text = cut >= 0 ? input.mid(cut + 1) : input;
    formatCalendarDateTime(text, format);
    persianTextToGregorian(text, format);
    const QChar key = pinyinInitial(text);
    if (key.unicode() >= 0x80)
        std::abort();
    compareInitialText(text, format);
    return 0;
}
