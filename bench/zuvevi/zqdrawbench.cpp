// Timed tool: the two ways to put a decoded picture on screen, measured on this machine.
// A QOpenGLWidget uploading each picture as a texture against a QPainter blit of a picture already
// scaled by the player. Needs a display with OpenGL: xvfb-run -a zqdrawbench
#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QPainter>

#include <cstdio>
#include <ctime>

namespace {

constexpr int kFrames = 200;

double cpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QImage picture(int i, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((i * 7) % 360, 200, 200));
    return image;
}

class GlView : public QOpenGLWidget
{
public:
    QImage frame;

protected:
    void paintGL() override
    {
        // Qt's OpenGL paint engine uploads the picture as a texture and draws it scaled.
        QPainter p(this);
        if (!frame.isNull())
            p.drawImage(rect(), frame);
    }
};

class BlitView : public QWidget
{
public:
    QImage frame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (frame.size() == size())
            p.drawImage(0, 0, frame);
        else
            p.drawImage(rect(), frame);
    }
};

template <typename View>
void measure(const char *name, View &view, const QSize &pictureSize)
{
    view.resize(960, 540);
    view.show();
    QCoreApplication::processEvents();
    std::vector<QImage> frames;
    for (int i = 0; i < 8; ++i)
        frames.push_back(picture(i, pictureSize));
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuSeconds();
    for (int i = 0; i < kFrames; ++i) {
        view.frame = frames[size_t(i % 8)];
        view.repaint();
        QCoreApplication::processEvents();
    }
    const double seconds = wall.nsecsElapsed() / 1e9;
    std::printf("%-44s %6.2f ms per frame, %6.2f ms CPU per frame\n", name, seconds * 1000 / kFrames,
                (cpuSeconds() - cpu0) * 1000 / kFrames);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    {
        GlView gl;
        measure("QOpenGLWidget, 1920x1080 texture per frame", gl, QSize(1920, 1080));
    }
    {
        BlitView blit;
        measure("QPainter blit, picture scaled by the player", blit, QSize(960, 540));
    }
    {
        BlitView blit;
        measure("QPainter, 1920x1080 scaled while painting", blit, QSize(1920, 1080));
    }
    return 0;
}
