#pragma once

#include <QObject>

class QProcess;

// The local P2P helper process, driven over HTTP on the loopback interface.
class zqdoublecheckpross : public QObject
{
    Q_OBJECT
public:
    zqdoublecheckpross();
    ~zqdoublecheckpross() override;

    // Starts the helper beside the executable; a missing helper is logged and skipped.
    void StartPross();
    // Disconnects the helper's signals and stops it.
    void ExitCurP2pPross();
    bool isRunning() const;

    static QString helperProgram();

private:
    QProcess *m_process = nullptr;
};

// Local port of the P2P helper.
int getLocalP2pPort();
// Stops the web-proxy helper.
void stopWebProxyHelper();
