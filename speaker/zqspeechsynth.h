#pragma once

#include <QString>

// Speaks a text into a wave file with an engine that Qt's speech module reports as installed. Qt 5's speech
// API only speaks aloud, so the file comes from that engine's own synthesiser program. GUI thread; blocks
// for at most kTimeoutMs.
class zqspeechsynth
{
public:
    static constexpr int kTimeoutMs = 10000;
    // Longer texts are refused rather than spoken for minutes.
    static constexpr int kMaxTextLength = 2000;

    // True when an installed engine can write files.
    static bool available();
    // The path when the file was written and holds a wave header; empty otherwise (no partial file is left).
    static QString speakToFile(const QString &text, const QString &path);
};
