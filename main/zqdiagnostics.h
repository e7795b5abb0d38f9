#pragma once

#include <QtGlobal>

class QString;

// Qt message handler: stamps each message and writes it to standard error; debug, info and warning
// pass only when their level is on, critical and fatal always.
void installMessageHandler();
void setLogLevels(bool debug, bool info, bool warning);
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);
// The text the handler writes for a message, empty when its level is off.
QByteArray formatLogMessage(QtMsgType type, const QMessageLogContext &context, const QString &text);

// Writes a crash report on fatal signals into the per-user crash folder.
class MiniDumper
{
public:
    explicit MiniDumper(bool reportFailures);
    ~MiniDumper();

    static QString reportDir();
    static void setDumpEnabled(bool enabled);

private:
    bool m_reportFailures;
};
