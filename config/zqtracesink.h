#pragma once

#include <QByteArray>

#include <cstdio>

// The process-wide file that device and HTTP trace records are appended to; none by default.
class zqTraceSink
{
public:
    // Takes ownership of an open file, closing the one held before; null clears.
    static void set(std::FILE *file);
    static void clear() { set(nullptr); }
    static bool isSet();
    // Gated by the info switch, like the info stream the records also go to.
    static void setEnabled(bool on);
    static bool enabled();
    static void append(const QByteArray &record);
};

// Stamps a trace record, sends it to the info stream and, while a file is set, to the file.
void zqTraceRecord(const QByteArray &message);
