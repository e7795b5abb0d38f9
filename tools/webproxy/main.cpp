// zqwebproxy: the client's local web proxy. Started by the client only; see cloud/zqwebproxyframe.h.

#include "zqwebproxyframe.h"
#include "zqwebproxyparse.h"
#include "zqwebproxyserver.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

// The start line, read byte by byte so that nothing after it is taken from the input.
bool readStartLine(QByteArray &line)
{
    char c = 0;
    while (line.size() <= zqwebproxy::kMaxStartLine) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n <= 0)
            return false;
        if (c == '\n')
            return true;
        line.append(c);
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QByteArray line;
    zqwebproxyserver::settings settings;
    QString why;
    if (!readStartLine(line) || !zqwebproxyparse::parseSettings(line, settings, why)) {
        std::fprintf(stderr, "zqwebproxy: no usable start line: %s\n", qUtf8Printable(why));
        return 2;
    }
    line.fill('\0');
    zqwebproxyserver server(settings);
    if (!server.listen()) {
        std::fprintf(stderr, "zqwebproxy: cannot listen on 127.0.0.1\n");
        return 3;
    }
    std::printf("%s%u\n", zqwebproxy::kPortLine, unsigned(server.port()));
    std::fflush(stdout);

    // The client keeps the input open while it runs: its end (or the client's) ends the proxy.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return app.exec();
}
