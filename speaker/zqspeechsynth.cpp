#include "zqspeechsynth.h"

#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <QTextToSpeech>

namespace {
struct Synthesiser
{
    QString program;
    QString outputOption;
};

// The file-writing program of the first installed engine that has one.
Synthesiser findSynthesiser()
{
    for (const QString &engine : QTextToSpeech::availableEngines()) {
        QStringList names;
        QString option;
        if (engine == QLatin1String("flite")) {
            names << QStringLiteral("flite");
            option = QStringLiteral("-o");
        } else if (engine == QLatin1String("speechd")) {
            names << QStringLiteral("espeak-ng") << QStringLiteral("espeak");
            option = QStringLiteral("-w");
        }
        for (const QString &name : names) {
            const QString program = QStandardPaths::findExecutable(name);
            if (!program.isEmpty())
                return {program, option};
        }
    }
    return {};
}

bool isWave(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == "RIFF";
}
} // namespace

bool zqspeechsynth::available() { return !findSynthesiser().program.isEmpty(); }

QString zqspeechsynth::speakToFile(const QString &text, const QString &path)
{
    if (text.trimmed().isEmpty() || text.size() > kMaxTextLength || path.isEmpty())
        return QString();
    const Synthesiser synth = findSynthesiser();
    if (synth.program.isEmpty())
        return QString();
    // The text goes through a file, so that no text can be read as an option of the program.
    QTemporaryFile input;
    if (!input.open() || input.write(text.toUtf8()) < 0 || !input.flush())
        return QString();
    QProcess process;
    process.start(synth.program, {QStringLiteral("-f"), input.fileName(), synth.outputOption, path});
    const bool done = process.waitForFinished(kTimeoutMs);
    if (!done)
        process.kill();
    if (!done || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !isWave(path)) {
        qWarning() << "zqspeechsynth::speakToFile failed:" << synth.program << process.exitCode();
        QFile::remove(path);
        return QString();
    }
    return path;
}
